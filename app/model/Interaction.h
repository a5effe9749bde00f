#pragma once

#include "app/model/Progress.h"

#include <string_view>

namespace voltisk {

// What the logic asks of the interface: message boxes, bringing the report page forward and
// the progress of a long action. The window implements it with widgets; the headless
// companion and the tests with plain code, so that nothing needs a screen.
class Interaction {
  public:
    virtual ~Interaction() = default;
    virtual void messageBox(std::string_view text) = 0;
    virtual void showReportPage() {}
    virtual void setProgressMaximum(int maximum) { (void)maximum; }
    virtual void setProgressPosition(int position) { (void)position; }
    // Which item of a long action is under way, from 1 of `count`, by name (a landscape, a
    // flight plan).
    virtual void progressItem(int index, int count, std::string_view name,
                              ProgressItemKind kind = ProgressItemKind::Landscape) {
        (void)index, (void)count, (void)name, (void)kind;
    }
    // What is being done to that item, in the interface language ("aéroports", "airports").
    virtual void progressCheck(std::string_view what) { (void)what; }
};

} // namespace voltisk
