#pragma once

#include "app/gui/WindowParts.h"

#include <QObject>

// The banner across the window's top: the picture, its sky and mountains continued as far as
// the window is wide, and a click on it that opens the community's page.
class Banner : public QObject {
    Q_OBJECT
  public:
    explicit Banner(WindowParts parts);

    // The banner of the generation shown.
    void showGeneration(const voltisk::SimulatorProfile& profile);

    void Image10Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The banner as wide as its label: the picture, then its sky and mountains continued.
    void extend();

    WindowParts m_parts;
    std::string m_picture = "banner";
};
