#pragma once

#include "app/Report.h"
#include "app/Session.h"
#include "host/Host.h"

#include <optional>
#include <string>
#include <vector>

namespace voltisk {

// What the first page shows after start-up. The first four are empty where the simulator's
// user key was not found (or the readings stopped before them): the window then keeps its
// initial captions ("RepCondor2", ...), the companion shows nothing.
struct FirstPageValues {
    std::optional<std::string> RepCondor2;
    std::optional<std::string> RepUtil;
    std::optional<std::string> Langue;
    std::optional<std::string> Pilote;
    std::string Vercn = "---";
    std::string VerHangar = "---";
    std::string lienCndr = "---";
    bool ValidCndr = false; // green tick when true, red cross otherwise
    bool ValidUtil = false;
    bool ValidCndr1 = false;
    bool installButtonsEnabled = true; // SpeedButton4, SpeedButton6
    bool userButtonsEnabled = true;    // SpeedButton5, SpeedButton7
    std::string exportDirectory;       // the Documents folder, for DirExportReg
};

// The shell's special folder (5 Documents, 16 desktop) without trailing separator.
std::string SpecialFolder(Host& host, int csidl);

// True for the sixteen install-language identifiers that count as French.
bool isFrenchLanguageId(std::string_view id);

// Decides UiLanguage from the system's install language and writes the report line.
void FindLANG(Host& host, Session& session, Report& report);

struct DiscoveryOutcome {
    FirstPageValues page;
    // The message of a registry value of a non-string type; the readings stopped there.
    std::optional<std::string> error;
};

// Start-up readings: the simulator's user key, version and hangar version, icon link and the
// export directory, in that order.
DiscoveryOutcome discoverInstallation(Host& host, Session& session);

// The report line that says no Wine prefix holds the simulator and names the places searched,
// in the session's language.
std::string noSimulatorPrefixLine(const Session& session, const std::vector<std::string>& places);

} // namespace voltisk
