#pragma once

#include "app/gui/WindowParts.h"
#include "app/startup/Discovery.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class QMimeData;

// Flight plans checked against the installation: chosen from the menu, dropped onto the
// window, or the last pilot's retained plan, one click away beside the pilot's name.
class FlightPlanChecks : public QObject {
    Q_OBJECT
  public:
    explicit FlightPlanChecks(WindowParts parts);

    // Finds the last pilot's retained plans; the button beside the pilot shows when there is one.
    void findLastPilotPlans();
    // The installations the start-up found: a plan made for another generation installed here is
    // checked against it.
    void setInstallations(std::vector<voltisk::FoundInstallation> found) {
        m_installations = std::move(found);
    }
    // Whether a drag carries a flight plan the window would take now.
    bool takesDrop(const QMimeData& dragged) const;
    // Checks the flight plans dropped; whether there was one.
    bool drop(const QMimeData& dropped);

    // Checks each flight plan (paths as the system names them) against the installation, on the
    // worker, into the report pane, which comes to the front.
    void checkFlightPlans(const QStringList& files);
    void checkFlightPlanPaths(const std::vector<std::string>& paths);

    void MenuFlightPlanClick();
    void PilotPlanClick();

  private:
    WindowParts m_parts;
    std::vector<std::string> m_lastPilotPlans; // the last pilot's retained plans, found at start
    std::vector<voltisk::FoundInstallation> m_installations;
};
