#include "app/gui/PlatformDialogs.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>

#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// Whether this Windows program runs under Wine, whose own dialogs speak Wine's language and
// cut their columns: Qt's then, in the interface's.
bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
} // namespace

void prepareFileDialog(QFileDialog& dialog, bool hidden) {
    if (underWine()) dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (hidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
    // Qt's own dialog (a system's dialog has no such view and sizes itself): the columns
    // take what their cells need ("512 bytes", a date), the names the rest, within the screen
    if (auto* view = dialog.findChild<QTreeView*>("treeView")) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QFontMetrics metrics = dialog.fontMetrics();
    QSize wanted(metrics.averageCharWidth() * 140, metrics.height() * 28);
    if (const QScreen* screen = dialog.screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(wanted.expandedTo(dialog.sizeHint()));
    // the places beside the list ("/", the home folder) need little room: the files the rest
    if (auto* splitter = dialog.findChild<QSplitter*>("splitter"); splitter && splitter->count() == 2)
        splitter->setSizes({metrics.averageCharWidth() * 16, wanted.width()});
}

bool speakQtIn(bool french) {
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (!french) return true;
#ifdef _WIN32
    // a resource of a static library is there once it is asked for
    static const bool carried = [] {
        Q_INIT_RESOURCE(qt_translations);
        return true;
    }();
    (void)carried;
#endif
    auto translator = std::make_unique<QTranslator>();
    // the system's Qt first; the copy the Windows build carries in its resources
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")})
        if (translator->load(QLocale(QLocale::French, QLocale::France), "qtbase", "_", folder)) {
            installed = translator.release();
            QCoreApplication::installTranslator(installed);
            return true;
        }
    return false;
}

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
            QFileDialog dialog(window, title, dir, filter);
            dialog.setFileMode(QFileDialog::ExistingFiles);
            prepareFileDialog(dialog);
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
        };
    if (!dialogs.chooseFolder)
        dialogs.chooseFolder = [window](const QString& title) {
            // Wine prefixes are hidden folders: ~/.wine, ~/.local/share/…
            QFileDialog dialog(window, title, QDir::homePath());
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            prepareFileDialog(dialog, true);
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!dialogs.saveFileName)
        dialogs.saveFileName = [window](const QString& title, const QString& dir, const QString& filter) {
            QFileDialog dialog(window, title, dir, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setDefaultSuffix("txt"); // "report" is saved as "report.txt"
            prepareFileDialog(dialog);
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
}
