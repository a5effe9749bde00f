#pragma once

#include "app/model/Columns.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/FoundPrefix.h"
#include "host/HostTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// The installation's facts as the start-up reads them (the first page, the companion's "info").
// The first four are empty where the simulator's user key was not found (or the readings
// stopped before them): the window then keeps its initial captions, the companion shows nothing.
struct InstallationFacts {
    std::optional<std::string> installDir;        // InstallDir, "---" when empty
    std::optional<std::string> userDir;           // UserDir
    std::optional<std::string> simulatorLanguage; // the simulator's own language, "---" when empty
    std::optional<std::string> lastPilot;         // the pilot who flew last, "---" when empty
    std::string simulatorVersion = "---";
    std::string hangarVersion = "---";
    std::string iconLink = "---"; // the file the simulator's files are shown with
    bool installDirFound = false; // each shown as a green tick when true, a red cross otherwise
    bool userDirFound = false;
    bool iconLinkFound = false;
    // Whether opening the folder and a shortcut to it are offered: not when the folder is known
    // to be missing.
    bool installActionsEnabled = true;
    bool userActionsEnabled = true;
    std::string documentsFolder; // the default export folder
};

// The shell's special folder (5 Documents, 16 desktop) without trailing separator.
std::string SpecialFolder(Host& host, int csidl);

// True for the sixteen install-language identifiers that count as French.
bool isFrenchLanguageId(std::string_view id);

// Finds the interface language ("FindLANG"): decides UiLanguage from the system's install
// language and writes the report line.
void FindLANG(Host& host, Session& session, Report& report);

// An installation of one generation of the simulator: its user key is there.
struct FoundInstallation {
    Generation generation;
    std::string installDir; // as its key says, "" when it says none
};
// The installations as a list: the simulator's name and its folder.
Columns<FoundInstallation> installationColumns();
// The Wine prefixes found as a list: the folder, who keeps it, the simulator's folder.
Columns<FoundPrefix> prefixColumns();

// Each generation whose user key the registry holds, Condor 2 first.
std::vector<FoundInstallation> findInstallations(Host& host);
// The generation the program starts on: Condor 2 where it is installed, else Condor 3 where it
// is, else Condor 2.
Generation startingGeneration(const std::vector<FoundInstallation>& found);
// Whether the installations are listed beside the facts (the Info menu, the companion's info):
// where a generation other than Condor 2 is installed. A machine with Condor 2 alone shows what it
// always showed.
bool listsGenerations(const std::vector<FoundInstallation>& found);
// How a menu or a listing names one: "Condor 3 — D:\Condor3".
std::string installationTitle(const FoundInstallation& found);
// The version a Windows program's own version resource gives, "" when it gives none.
std::string programFileVersion(Host& host, const std::string& program);

struct DiscoveryOutcome {
    InstallationFacts facts;
    // The message of a registry value of a non-string type; the readings stopped there.
    std::optional<std::string> error;
};

// Start-up readings of the session's generation: the simulator's user key, version and hangar
// version, icon link and the export directory, in that order. Of Condor 3 only what is known is
// read: its installation folder and last pilot from the key, its version from Condor.exe, the
// program its URL protocol opens; its language stays "---".
DiscoveryOutcome discoverInstallation(Host& host, Session& session);

// The report line that says no Wine prefix holds the simulator and names the places searched,
// in the session's language.
std::string noSimulatorPrefixLine(const Session& session, const std::vector<std::string>& places);
// The report line that says the Wine prefix `prefix` (the machine itself where it is empty) holds
// no simulator: none of the generations' keys is in its registry.
std::string noSimulatorLine(const Session& session, const std::string& prefix);

} // namespace voltisk
