#pragma once

#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"
#include "landscapes/LandscapeFolders.h"
#include "landscapes/TileFolder.h"

#include <string>
#include <vector>

namespace voltisk {

struct VerificationFindings; // landscapes/Verification.h

// What a generation's loader is known to refuse when it loads a landscape (its profile's
// LandscapeLoader): the airspace's .aha against the .air's hash, the .trn's calibration and
// length, the map image's and the thermal map's sizes against the .trn's grid. A "-" line for
// each fault, with the simulator's own words where they are known; from the standard level a "+"
// line for each check passed; then the outcome, which counts `filesMissing` (base files the
// loader reads were found missing before). Reads the .air whole, the .trn's and the map image's
// headers.
void checkLoadRefusals(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, bool filesMissing, VerificationFindings* findings);

// The height and forest tiles of a landscape as the content checks read them, each file once:
// for each tile (column c, row r at c x rows + r) the file the simulator hashes (the .tr3f where
// there is one, else the .tr3; the .for) and what reading it gave.
struct TileReads {
    struct Tile {
        TileState state = TileState::Missing;
        std::string shown; // the file as the report names it, from the landscape's folder
        FileDigest digest; // its byte sum and length, when it was read
    };
    int columns = 0, rows = 0;
    std::vector<Tile> heights, forests;
};

// What the simulator checks in silence: every line of <L>.tha and <L>.fha against the hash of its
// tile's file (a difference of 1 is taken), every value of <L>.oha against the MD5 of its
// autogen file. A "-" line for each tile that differs or whose file is missing, then a line for
// each list with what the pilot will meet and the way out. Reads the autogen files named in
// <L>.oha.
void checkSilentHashes(LandscapeFolders& folders, const Session& session, Report& report,
                       const std::string& name, const TileReads& reads, VerificationFindings* findings);

} // namespace voltisk
