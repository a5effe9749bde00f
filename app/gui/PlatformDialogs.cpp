#include "app/gui/PlatformDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

void fillInPlatformDialogs(QWidget& parent, WindowDialogs& dialogs) {
    QWidget* window = &parent;
    if (!dialogs.message)
        dialogs.message = [window](const QString& text) {
            QMessageBox::critical(window, window->windowTitle(), text);
        };
    if (!dialogs.information)
        dialogs.information = [window](const QString& text) {
            QMessageBox::information(window, window->windowTitle(), text);
        };
    if (!dialogs.openFileNames)
        dialogs.openFileNames = [window](const QString& title, const QString& dir, const QString& filter) {
            return QFileDialog::getOpenFileNames(window, title, dir, filter);
        };
    if (!dialogs.chooseFolder)
        dialogs.chooseFolder = [window](const QString& title) {
            return QFileDialog::getExistingDirectory(window, title);
        };
    if (!dialogs.saveFileName)
        dialogs.saveFileName = [window](const QString& title, const QString& dir, const QString& filter) {
            QFileDialog dialog(window, title, dir, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setDefaultSuffix("txt"); // "report" is saved as "report.txt"
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
}
