#pragma once

#include "app/model/Simulator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// One landscape directory as the listing command shows it.
struct InfoSceneryEntry {
    std::string Name;
    std::string LinkKind; // "Directory", or the listing's marker: "JUNCTION", "SYMLINKD", "JONCTION"
    std::string Drive;    // "C:" or "\\\\SERVER\\SHARE", upper case
    std::string Target;   // meaningful only for links
    int64_t Size = 0;
};

// One landscape of the community reference list.
struct SceneRef {
    std::string Name;
    std::string Version;
};

// Everything the main window owns for the whole run. The window, the headless companion and
// the tests each hold one and hand it to the logic.
struct Session {
    // The generation inspected: its keys, folders and landscape rules.
    Generation Simulator = Generation::Condor2;
    std::string InstallDir;
    std::string UserDir;
    std::string SimLanguage;
    std::string LastPlayer;
    std::string SimVersion;        // the simulator's version, empty when unknown
    std::string ProgramDir;        // ends with its separator
    bool ProgramInstalled = false; // by the Windows installer: its data goes to the user's folder
    std::string UiLanguage;        // "FR", "EN" or empty

    int DetailLevel = 2; // 1 Minimum, 2 Standard, 3 Maximum
    // The verification also reads what the tiles hold: the textures' headers against their
    // size, and the forest and height maps' sizes against their set's.
    bool CheckContents = false;

    // No fixed capacity: every landscape directory has its entry.
    std::vector<InfoSceneryEntry> InfoScenery;
    std::vector<SceneRef> AllScenesRef;

    const SimulatorProfile& profile() const { return profileOf(Simulator); }
    bool french() const { return UiLanguage == "FR"; }
    size_t InfoSceneryCount() const { return InfoScenery.size(); }
    // First reference entry whose name equals `name` exactly; nullptr when none.
    const SceneRef* findReference(std::string_view name) const;
};

} // namespace voltisk
