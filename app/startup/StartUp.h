#pragma once

#include "app/model/Report.h"
#include "app/model/Session.h"
#include "app/startup/Discovery.h"
#include "host/HostTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// What the start-up found, for the window's first page and the companion's "info".
struct StartUpOutcome {
    bool languageKnown = false;   // FindLANG ran to its end
    bool referenceLoaded = false; // a reference page was read into AllScenesRef
    InstallationFacts facts;
    // The message of a registry value of a non-string type, or of a registry file that cannot
    // be read: the start-up stopped there.
    std::optional<std::string> error;
    // The registry's file could not be read: nothing of the installation is known.
    bool registryUnreadable = false;
    // Every generation installed; the session's is the one its facts are of.
    std::vector<FoundInstallation> installations;
};

// The start-up of both front ends, in order: the program's directory; the interface language
// (its report line; then `language`, when given, overrides it); the line naming the places
// searched when no Wine prefix held the simulator; the reference page; the installations found,
// and the readings of `simulator` (by default the one the program starts on). A registry value of
// a non-string type stops the steps where it is met.
StartUpOutcome startUp(Host& host, Session& session, Report& report,
                       const std::vector<std::string>& placesLookedIn, const std::string& language = {},
                       std::optional<Generation> simulator = std::nullopt);

// The sessions of the generations installed beside the one shown, each read as the start-up
// reads its own, for what is made for them (a Condor 3 plan on a machine showing Condor 2).
std::vector<Session> otherGenerationSessions(Host& host, const Session& shown,
                                             const std::vector<FoundInstallation>& installations);

} // namespace voltisk
