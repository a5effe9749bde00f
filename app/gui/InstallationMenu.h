#pragma once

#include "app/gui/WindowParts.h"
#include "app/startup/Discovery.h"

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;

// The Info menu's installations of the simulator, where Condor 3 is installed: one entry per
// generation found ("Condor 3 — D:\Condor3"), the one shown ticked; choosing another shows it.
class InstallationMenu : public QObject {
    Q_OBJECT
  public:
    InstallationMenu(WindowParts parts, std::function<void(voltisk::Generation)> switchTo);

    // The entries for what the start-up found, anew.
    void show(const std::vector<voltisk::FoundInstallation>& found, voltisk::Generation shown);
    // The entries there are now, for what must wait while an action runs.
    std::vector<QAction*> entries() const { return m_entries; }

    void MenuSimulatorClick(voltisk::Generation generation);

  private:
    WindowParts m_parts;
    std::function<void(voltisk::Generation)> m_switchTo;
    QActionGroup* m_group = nullptr; // holds the entries: one ticked at a time
    std::vector<QAction*> m_entries;
    QAction* m_separator = nullptr;
};
