/*
 * Brings the ways of choosing flight plans together in one action on the worker. Menu and drop
 * deliver native file names, which checkFlightPlans() converts to the host's paths; the pilot's
 * button already has such paths and goes straight to checkFlightPlanPaths(). Requests made while
 * an action runs are dropped, not queued. findLastPilotPlans() must have run before the pilot's
 * button has anything to check.
 */
#include "app/gui/FlightPlanChecks.h"

#include "app/gui/WindowTexts.h"

#include "host/Host.h"

#include "app/flightplans/FlightPlan.h"
#include "app/gui/QtText.h"
#include "app/startup/StartUp.h"
#include "host/text/Text.h"
#include "ui_TMain.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

using namespace voltisk;

namespace {
bool isFlightPlanFile(const QUrl& url) {
    return url.isLocalFile() && url.toLocalFile().endsWith(".fpl", Qt::CaseInsensitive);
}
} // namespace

FlightPlanChecks::FlightPlanChecks(WindowParts parts) : QObject(&parts.window), m_parts(parts) {}

void FlightPlanChecks::findLastPilotPlans() {
    // the plan the simulator starts from, one click away beside its pilot
    m_lastPilotPlans = lastPilotPlans(m_parts.host(), m_parts.session);
    // The tooltip names only the first plan, but a click checks the whole list.
    QPushButton* button = m_parts.ui.PilotPlan;
    button->setVisible(!m_lastPilotPlans.empty());
    if (!m_lastPilotPlans.empty())
        button->setToolTip(
            sayQ(WindowText::FreeFlightStartsFrom, m_parts.session.french(), m_lastPilotPlans.front()));
}

// One flight plan among the dragged files is enough; drop() leaves out the others.
bool FlightPlanChecks::takesDrop(const QMimeData& dragged) const {
    const QList<QUrl> urls = dragged.urls();
    return !m_parts.actionRunning() && std::any_of(urls.begin(), urls.end(), isFlightPlanFile);
}

bool FlightPlanChecks::drop(const QMimeData& dropped) {
    QStringList files;
    for (const QUrl& url : dropped.urls())
        if (isFlightPlanFile(url)) files << url.toLocalFile();
    if (files.isEmpty()) return false;
    checkFlightPlans(files);
    return true;
}

void FlightPlanChecks::MenuFlightPlanClick() {
    if (m_parts.actionRunning()) return;
    // the user's own plans, where the simulator saves them (the system's dialog may tell case
    // apart: the upper-case extension is named too)
    const Session& session = m_parts.session;
    const std::string plans = session.UserDir + "\\FlightPlans";
    // A pilot without a FlightPlans folder yet starts in the data folder itself.
    const std::string start = m_parts.host().directoryExists(plans) ? plans : session.UserDir;
    const QStringList files = m_parts.dialogs.openFileNames(
        sayQ(WindowText::CheckAFlightPlan, session.french()), q(m_parts.host().toNativePath(start)),
        sayQ(WindowText::FlightPlanFilter, session.french()));
    if (!files.isEmpty()) checkFlightPlans(files);
}

void FlightPlanChecks::PilotPlanClick() {
    checkFlightPlanPaths(m_lastPilotPlans);
}

void FlightPlanChecks::checkFlightPlans(const QStringList& files) {
    // Checked before the loop because converting paths needs the host, which a running action
    // holds.
    if (m_parts.actionRunning()) return;
    std::vector<std::string> paths;
    for (const QString& file : files) {
        const std::string path = m_parts.host().fromNativePath(s(QDir::toNativeSeparators(file)));
        // An empty result means the file has no path on the host's drives; it is reported and the
        // remaining files are still checked.
        if (path.empty())
            m_parts.dialogs.message(sayQ(WindowText::OnNoDrive, m_parts.session.french(), s(file)));
        else
            paths.push_back(path);
    }
    checkFlightPlanPaths(paths);
}

void FlightPlanChecks::checkFlightPlanPaths(const std::vector<std::string>& paths) {
    if (m_parts.actionRunning() || paths.empty()) return;
    // Everything is captured by value: the action runs on the worker's thread, where the members
    // could change or the caller's `paths` be gone.
    m_parts.startAction([paths, session = m_parts.session,
                         installations = m_installations](Host& host, Report& report, Interaction& ui) {
        ui.showReportPage();
        VerifiedLandscapes verified; // plans on one landscape verify it once
        // Built once before the loop and shared by all the plans, like `verified`.
        OtherInstallations others = otherInstallations(otherGenerationSessions(host, session, installations));
        int index = 0;
        for (const std::string& path : paths) {
            // Incremented first, so three plans count as 1, 2 and 3 of 3.
            ui.progressItem(++index, static_cast<int>(paths.size()), fileNamePart(path),
                            ProgressItemKind::FlightPlan);
            checkFlightPlan(host, session, report, ui, path, &verified, &others);
        }
    });
}
