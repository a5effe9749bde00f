#pragma once

#include "app/gui/WindowParts.h"
#include "app/startup/StartUp.h"

#include <QObject>

class QWidget;

// The first page: where the simulator and the pilot's data were found, their indicators, and
// the buttons that open those folders, put their shortcuts on the desktop and lead to the shop.
class FactsPage : public QObject {
    Q_OBJECT
  public:
    explicit FactsPage(WindowParts parts);

    // The facts of the installation found; the initial captions where nothing was.
    void show(const voltisk::InstallationFacts& facts);
    // What each tick or cross says to a screen reader, in the interface's language.
    void describeIndicators();
    // The simulator's logo of the generation shown.
    void showGeneration(const voltisk::SimulatorProfile& profile);

    void SpeedButton4Click(); // the installation's folder
    void SpeedButton5Click(); // the pilot's folder
    void SpeedButton6Click(); // a desktop shortcut to the installation
    void SpeedButton7Click(); // a desktop shortcut to the pilot's folder
    void LinkBuyPlanesClick();
    void ClassesEContextMenu(); // a right click on the page: the installation's folder

  private:
    void setIndicator(QWidget* indicator, bool valid);
    void describeIndicator(QWidget* indicator);
    void createShortcut(bool forInstallDir);

    WindowParts m_parts;
};
