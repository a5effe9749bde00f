#include "app/gui/ReportPage.h"

#include "host/Host.h"

#include "app/gui/Pictures.h"
#include "app/gui/QtText.h"
#include "app/gui/ReportPane.h"
#include "app/gui/ReportView.h"
#include "ui_TMain.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <optional>

using namespace voltisk;

ReportPage::ReportPage(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    m_parts.ui.MemoReport->setFont(QFont("Segoe UI", 9));
    m_parts.ui.EffSpeed->setIcon(pictures::icon("broom"));
    m_parts.ui.SaveSpeed->setIcon(pictures::icon("folder-arrow"));
    m_parts.ui.PPSpeed->setIcon(pictures::icon("documents"));
    m_parts.report.onModeChange([this](bool) { showReportMode(); });
    m_parts.report.onEditingRefused([this](int line, int length) {
        const std::string n = std::to_string(line + 1), l = std::to_string(length);
        showReportMode(m_parts.session.french()
                           ? "Lecture seule : la ligne " + n + " a " + l +
                                 " caractères, trop pour la modifier ici (le rapport s'enregistre tel quel)"
                           : "Read-only: line " + n + " has " + l +
                                 " characters, too many to edit it here (the report saves as it is)");
    });
}

void ReportPage::showReportMode(const std::string& refusal) {
    const bool editing = m_parts.report.editing();
    const QString text =
        !refusal.empty() ? q(refusal)
        : editing        ? q(m_parts.session.pick("Modification : Échap pour revenir à la lecture",
                                                  "Editing: Esc to go back to reading"))
        : m_parts.report.preparing()
            ? q(m_parts.session.pick("Préparation de la modification… (Échap pour y renoncer)",
                                     "Preparing to edit… (Esc to give up)"))
            : q(m_parts.session.pick("Lecture seule : F2 pour modifier", "Read-only: F2 to edit"));
    m_parts.ui.ReportMode->setText(text);
    ReportView* view = m_parts.ui.MemoReport;
    view->setAccessibleDescription(text);
    view->setMenuTexts(q(m_parts.session.pick("Copier", "Copy")),
                       q(m_parts.session.pick("Tout sélectionner", "Select all")));
    // the editor over it is the same pane to a screen reader
    QPlainTextEdit* editor = m_parts.report.editor();
    editor->setAccessibleName(view->accessibleName());
    editor->setAccessibleDescription(text);
}

void ReportPage::EffSpeedClick() {
    m_parts.report.clear();
}

void ReportPage::PPSpeedClick() {
    m_parts.report.copyAll();
}

void ReportPage::SaveSpeedClick() {
    if (m_parts.actionRunning()) return;
    const QString filter = m_parts.window.property("saveFilter")
                               .toString()
                               .replace("|*.txt|", " (*.txt);;")
                               .replace(QRegularExpression("\\|(\\*\\.\\*)$"), " (\\1)");
    const QString name =
        m_parts.dialogs.saveFileName(q(m_parts.session.pick("Sauvegarder le rapport", "Save the report")),
                                     q(m_parts.host().toNativePath(m_parts.session.UserDir)), filter);
    if (name.isEmpty()) return;
    const QString text = m_parts.report.text();
    // Written beside the target, which is replaced only when every byte was written (a full
    // disk must not leave a cut report in place of an earlier file).
    const std::string windowsName = m_parts.host().fromNativePath(s(name));
    // why a write failed is said by the host where it failed, on the worker's thread, and handed
    // over as text
    auto reason = std::make_shared<std::optional<std::string>>();
    m_parts.startAction(
        [windowsName, text = s(text), reason](Host& host, Report&, Interaction&) {
            if (windowsName.empty()) {
                *reason = "cannot be written";
                return;
            }
            const Expected<void> saved = host.replaceFile(windowsName, text);
            if (!saved) *reason = saved.failure().reason;
        },
        [this, name, reason] {
            if (!*reason) return;
            m_parts.dialogs.message(QString("%1: %2").arg(name, QString::fromStdString(**reason)));
        });
}
