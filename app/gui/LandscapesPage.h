#pragma once

#include "app/gui/WindowParts.h"

#include <QObject>

// The landscapes page: the catalogue of the installed landscapes beside the community's
// reference list, their verification at the chosen level, and the reference list's status in
// the status bar.
class LandscapesPage : public QObject {
    Q_OBJECT
  public:
    explicit LandscapesPage(WindowParts parts);

    // The reference list's date and size, or that none is loaded.
    void showReferenceStatus();
    // A landscape at another version than the reference list's: its reference cell in the
    // warning colour, the reason as its tool tip and as what a screen reader says of it.
    void markOutdatedLandscapes();
    void tickAllLandscapes(Qt::CheckState state);
    // Empties the list (another prefix or generation).
    void clear();

    void LoadClick();         // "Explorer": the catalogue
    void SpeedButton2Click(); // the reference list, downloaded
    void VerifClick();        // the ticked landscapes, verified
    void LevelDetailClick(int index);
    void CheckContentsToggle(bool on);
    void Link2CondorUpdaterClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowParts m_parts;
};
