#pragma once

#include "app/model/Interaction.h"
#include "app/model/Session.h"
#include "app/startup/StartUp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// What a pilot pastes into a forum post when asking why a landscape does not load or the planner
// will not open: the simulators installed and their releases, the folders, the landscapes at
// fault with their first finding, the last pilot's retained plan, the free space, this
// program's version. Paths inside the user's profile are written from %USERPROFILE% on, and no
// pilot's or account's name is written.
struct ForumSummary {
    struct Installation {
        std::string simulator; // "Condor 2"
        std::string release;   // "" when unknown
        std::string folder;
    };
    struct Folder {
        std::string path; // "" when the registry gives none
        bool found = false;
    };
    struct Fault {
        std::string landscape;
        std::string first; // its first finding, in a few words
    };
    struct Plan {
        bool lastPilotKnown = false;
        bool found = false;    // the last pilot has a retained plan
        bool readable = false; // it is a flight plan
        std::string landscape; // its task's
        bool ready = false;
        std::string lacks;                 // its shortfalls in a few words, "" when ready
        std::vector<std::string> lackKeys; // for scripts ("landscapeMissing")
        bool plannerBlocked = false;       // the simulator will reset it and its planner not open
    };
    struct Drive {
        std::string root;       // "C:"
        int64_t freeBytes = -1; // -1 when unknown
    };

    std::string simulator; // the generation summed up, "Condor 2"
    std::vector<Installation> installations;
    Folder installation, user;
    int landscapes = 0;
    bool contentsRead = false;
    std::vector<Fault> faults; // every landscape at fault at the Standard level, in the listing's order
    Plan plan;
    std::vector<Drive> drives;
    std::string version; // this program's

    // Something a helper would ask about: a folder not found, a landscape at fault, a plan
    // that is not ready.
    bool somethingWrong() const;
};

// Landscapes named one by one; those beyond are counted.
inline constexpr size_t kNamedFaults = 5;
// The summary never takes more lines.
inline constexpr size_t kMostSummaryLines = 20;

// Sums up the installation of `session` as the start-up found it (`discovery`): every landscape
// verified at the Standard level (with the content checks when the session asks for them), the
// last pilot's retained plan checked as the plan check does. `ui` hears of the progress. Paths
// and words are already written from %USERPROFILE% on.
ForumSummary summarizeForForum(Host& host, const Session& session, const StartUpOutcome& discovery,
                               Interaction& ui);

// The summary as lines to paste, in the session's language: at most kMostSummaryLines.
std::vector<std::string> forumSummaryLines(const ForumSummary& summary, const Session& session, Host& host);

// `path` written from %USERPROFILE% on when it lies in `profile` (letter case aside).
std::string fromUserProfile(const std::string& path, const std::string& profile);

} // namespace voltisk
