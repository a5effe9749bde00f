#pragma once

#include "app/gui/WindowParts.h"
#include "landscapes/Catalogue.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The landscapes page: the catalogue of the installed landscapes beside the community's
// reference list, their verification at the chosen level, and the reference list's status in
// the status bar.
class LandscapesPage : public QObject {
    Q_OBJECT
  public:
    explicit LandscapesPage(WindowParts parts);

    // The reference list's date and size, or that none is loaded.
    void showReferenceStatus();
    // The details of the verification say whether the contents are checked too, which the
    // arrow of its button sets.
    void showContentCheck(bool french);
    // A landscape at another version than the reference list's: its reference cell in the
    // warning colour, the reason as its tool tip and as what a screen reader says of it.
    void markOutdatedLandscapes();
    // The reference versions of the rows listed, as the reference list now gives them.
    void showReferenceColumn();
    void tickAllLandscapes(Qt::CheckState state);
    // Empties the list (another prefix or generation).
    void clear();
    // The names of the landscapes ticked on the list.
    std::set<std::string> tickedNames() const;
    // Before a switch to another prefix or generation: the ticks of the list, which shows
    // `installation`'s landscapes, are kept for it.
    void keepTicks(const std::string& installation);
    // After the switch: lists `installation`'s landscapes (once the action under way has ended)
    // and ticks those kept for it, else those ticked on the list before, that are there.
    void listAgain(const std::string& installation);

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
    std::map<std::string, std::set<std::string>> m_kept; // the ticks of each installation listed
    std::set<std::string> m_lastTicked;                  // those of the list before the switch
    std::optional<std::set<std::string>> m_toTick;       // ticked when the list is next filled
    std::vector<voltisk::CatalogueRow> m_rows;           // what the list shows, by rowOf()
    voltisk::CellForm m_form;                            // how its cells were written
};
