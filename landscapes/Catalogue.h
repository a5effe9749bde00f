#pragma once

#include "app/model/Columns.h"
#include "app/model/Interaction.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h

// The entries of a "dir" listing: link lines (<JUNCTION>, <SYMLINKD>, <JONCTION>) and directory
// lines (<DIR>, <REP>), in listing order; "." and ".." left out. Sizes are not set.
std::vector<InfoSceneryEntry> parseDirListing(std::string_view output, std::string_view landscapesDir);

// Gathers the landscapes' information ("récupère les infos des scènes"): refills InfoScenery
// from the listing of `landscapesDir` and measures each entry with Find, their folders listed
// over the walks' threads, telling `ui` (when given) the first landscape not yet
// measured in full. With `wholeSizes`, the same walk
// also gives each entry's GetDirSize, under its path with a trailing separator, for a
// measurement of the whole installation that then need not walk the landscapes again.
void RecupInfosScenes(Host& host, Session& session, std::string_view landscapesDir, Interaction* ui = nullptr,
                      std::map<std::string, int64_t>* wholeSizes = nullptr);
// The same without measuring ("links only"): names, link kinds, drives and targets, sizes left
// at 0. For
// what reads no size (the verification).
void RecupLinksScenes(Host& host, Session& session, std::string_view landscapesDir);

// The landscape directories of InstallDir\Landscapes, in enumeration order.
std::vector<std::string> landscapeNames(Host& host, const Session& session);
// The reference column of a landscape's row: the version the reference list gives it, or
// "Réf. absente".
std::string referenceCell(const Session& session, const std::string& name);

// One landscape of the catalogue, as found.
struct CatalogueRow {
    std::string name;
    // what was read of the ".ini"'s [General] Version
    enum class Ini { Read, Missing, Unreadable } ini = Ini::Read;
    std::string version;
    bool notListed = false; // a version the simulator's planner does not list
    std::string reference;  // the reference list's version, or "Réf. absente"
    bool terrain = false;   // <name>.trn
    bool airports = false;  // the Airports folder
    bool textures = false;  // the Textures folder
    std::string date;       // of the ".ini", in the regional pattern; "-" when there is none
    int64_t dateValue = 0;  // the same time, for sorting; 0 when there is none
    int64_t size = 0;       // bytes, as Find measures them
    std::string drive;      // "C:", or the share a link leads to
    std::string type;       // "Directory", or the listing's link marker
};

// The catalogue's columns, for the window's list, the companion's rows and its JSON.
Columns<CatalogueRow> catalogueColumns();

// Lists every landscape directory of InstallDir\Landscapes, refreshing InfoScenery.
// Each landscape is measured once: its row shows the size InfoScenery holds for it.
std::vector<CatalogueRow> listLandscapes(Host& host, Session& session, Interaction& ui);

// Why a catalogue row's landscape is not at the version the reference list gives it ("Aerhub
// repository version: 2.1.4, installed: 2.1.3", in the session's language); nullopt when the
// list does not name it or gives it no version, when the two are the same text (blanks aside),
// or when the row has no installed version (no ".ini" or an unreadable one).
std::optional<std::string> outdatedReason(const Session& session, const CatalogueRow& row);

} // namespace voltisk
