#include "app/gui/ReportPage.h"

#include "app/gui/WindowTexts.h"
#include "app/summary/ForumSummary.h"

#include "host/Host.h"

#include "app/gui/Pictures.h"
#include "app/gui/QtText.h"
#include "app/gui/ReportPane.h"
#include "app/gui/ReportView.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QClipboard>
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
    m_parts.ui.SummarySpeed->setIcon(pictures::icon("tab-note"));
    m_parts.report.onModeChange([this](bool) { showReportMode(); });
    m_parts.report.onEditingRefused([this](int line, int length) {
        showReportMode(say(WindowText::LineTooLongToEdit, m_parts.session.french(), line + 1, length));
    });
}

void ReportPage::showReportMode(const std::string& refusal) {
    const bool editing = m_parts.report.editing();
    const bool fr = m_parts.session.french();
    const QString text = !refusal.empty()             ? q(refusal)
                         : editing                    ? sayQ(WindowText::Editing, fr)
                         : m_parts.report.preparing() ? sayQ(WindowText::PreparingToEdit, fr)
                                                      : sayQ(WindowText::ReadOnly, fr);
    m_parts.ui.ReportMode->setText(text);
    ReportView* view = m_parts.ui.MemoReport;
    view->setAccessibleDescription(text);
    view->setMenuTexts(sayQ(WindowText::Copy, fr), sayQ(WindowText::SelectAll, fr));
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

void ReportPage::SummarySpeedClick() {
    // summed up on the worker from copies, its lines into the pane as they come; the clipboard
    // gets them alone once all are there
    struct Found {
        Session session;
        StartUpOutcome discovery;
        std::string text;
    };
    auto found = std::make_shared<Found>(Found{m_parts.session, m_startUp, {}});
    m_parts.startAction(
        [found](Host& host, Report& report, Interaction& ui) {
            const ForumSummary summary = summarizeForForum(host, found->session, found->discovery, ui);
            for (const std::string& line : forumSummaryLines(summary, found->session, host)) {
                report.appendLine(line);
                found->text += line + "\n";
            }
        },
        [found] { QApplication::clipboard()->setText(q(found->text)); });
}

void ReportPage::SaveSpeedClick() {
    if (m_parts.actionRunning()) return;
    const QString filter = m_parts.window.property("saveFilter")
                               .toString()
                               .replace("|*.txt|", " (*.txt);;")
                               .replace(QRegularExpression("\\|(\\*\\.\\*)$"), " (\\1)");
    const QString name =
        m_parts.dialogs.saveFileName(sayQ(WindowText::SaveTheReport, m_parts.session.french()),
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
