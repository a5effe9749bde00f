/*
 * Turns the page's switches and folder field into one registry export, run as an action. Paths
 * pass through the host in both directions, and the conversions ask for the current host at each
 * call. Only the chooser's root is set once per host, so followHost has to run again when the host
 * changes.
 */
#include "app/gui/RegistryPage.h"

#include "host/Host.h"

#include "app/gui/DirectoryEdit.h"
#include "app/gui/QtText.h"
#include "app/gui/Switch.h"
#include "registry/RegistryExport.h"
#include "ui_TMain.h"

using namespace voltisk;

RegistryPage::RegistryPage(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    static_cast<Switch*>(m_parts.ui.Regsw)->setAlwaysBold(true);
    m_parts.ui.RenReg->setCheckState(Qt::Checked);
    auto* dir = static_cast<DirectoryEdit*>(m_parts.ui.DirExportReg);
    dir->setPathConversion([this](QString w) { return q(m_parts.host().toNativePath(s(w))); },
                           [this](QString n) { return q(m_parts.host().fromNativePath(s(n))); });
    followHost();
}

void RegistryPage::followHost() {
    static_cast<DirectoryEdit*>(m_parts.ui.DirExportReg)
        ->setRootDirectory(q(m_parts.host().toNativePath("c:\\")));
}

void RegistryPage::showDocumentsFolder(const std::string& folder) {
    if (folder.empty()) return;
    auto* field = static_cast<DirectoryEdit*>(m_parts.ui.DirExportReg);
    // a folder the pilot chose stays; the one set by default follows the installation
    if (field->text().isEmpty() || field->text() == m_defaultFolder) field->setText(q(folder));
    // Kept for the next call's comparison: a field still holding the folder set here is replaced
    // when another is found, while a typed one no longer matches and stays.
    m_defaultFolder = q(folder);
}

void RegistryPage::RegswChange() {
    const bool on = m_parts.ui.Regsw->isChecked();
    for (QAbstractButton* sw : {m_parts.ui.Regsw1, m_parts.ui.Regsw2, m_parts.ui.Regsw3})
        sw->setChecked(on);
}

void RegistryPage::BitBtn2Click() {
    Ui::TMain& ui = m_parts.ui;
    RegistryExportRequest request;
    request.classesRoot = ui.Regsw1->isChecked();
    request.currentUser = ui.Regsw2->isChecked();
    request.localMachine = ui.Regsw3->isChecked();
    const Qt::CheckState state = ui.RenReg->checkState();
    request.suffix = state == Qt::Checked            ? CheckState::Checked
                     : state == Qt::PartiallyChecked ? CheckState::Grayed
                                                     : CheckState::Unchecked;
    request.directory = s(static_cast<DirectoryEdit*>(ui.DirExportReg)->text());
    // The request and the session go in as copies, so a switch moved while the export runs doesn't
    // change it. Inside, ui is the action's Interaction, not the form.
    m_parts.startAction([request, session = m_parts.session](Host& host, Report& report, Interaction& ui) {
        exportRegistry(host, session, report, ui, request);
    });
}
