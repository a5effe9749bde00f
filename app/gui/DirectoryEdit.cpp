/*
 * Pairs a line edit that holds the path with a button that opens a folder dialog. browse()
 * converts the field's text to a native path to start from and converts the choice back before
 * storing it. Without the conversion functions the dialog starts at the root directory whatever
 * the field says, and the choice is stored as the dialog gave it.
 */
#include "app/gui/DirectoryEdit.h"

#include "app/gui/PlatformDialogs.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);
    m_edit->setObjectName("DirExportRegEdit");
    m_browse->setObjectName("DirExportRegBrowse");
    m_browse->setText("...");
    m_browse->setCursor(Qt::PointingHandCursor);
    connect(m_browse, &QToolButton::clicked, this, &DirectoryEdit::browse);
}

QString DirectoryEdit::text() const {
    return m_edit->text();
}

void DirectoryEdit::setText(const QString& text) {
    // Setting equal text again would still move the cursor to the end and clear the undo history.
    if (m_edit->text() != text) m_edit->setText(text);
}

void DirectoryEdit::setPrompt(const QString& prompt) {
    m_edit->setPlaceholderText(prompt);
}

QString DirectoryEdit::prompt() const {
    return m_edit->placeholderText();
}

void DirectoryEdit::setPathConversion(std::function<QString(QString)> toNative,
                                      std::function<QString(QString)> fromNative) {
    m_toNative = std::move(toNative);
    m_fromNative = std::move(fromNative);
}

void DirectoryEdit::browse() {
    QString start = m_root;
    if (m_toNative) {
        QString current = m_toNative(m_edit->text());
        // An empty conversion keeps the root directory as the start.
        if (!current.isEmpty()) start = current;
    }
    // the system's folder dialog where there is one (Windows), Qt's own elsewhere
    QFileDialog dialog(this, QString(), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return;
    // A choice that converts to an empty path leaves the field as it was.
    QString windows = m_fromNative ? m_fromNative(chosen) : chosen;
    if (!windows.isEmpty()) setText(windows);
}
