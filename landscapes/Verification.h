#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "host/HostTypes.h"
#include "landscapes/LandscapeFolders.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class Host; // host/Host.h
class InputFile;
class ScratchFile;

// A catalogue row as the verification sees it.
struct VerifyRow {
    bool checked = false;
    std::string name;
};

// Sets DetailLevel: 1 Minimum, 2 Standard, 3 Maximum; any other value changes nothing.
void setDetailLevel(Session& session, int level);

// An airport of a landscape's ".apt" file and its two object files in "Airports".
struct Airport {
    std::string name;     // UTF-8, read from the file's Windows code page
    bool ground = false;  // name + "G.c3d"
    bool objects = false; // name + "O.c3d"
    bool complete() const { return ground && objects; }
};

// What the airport check read, for a caller that needs more than the report.
struct AirportsRead {
    bool checked = false;    // the working copy was made and read to its end
    bool tooLarge = false;   // not checked: the file holds more than kLargestAirportFile
    std::string workingCopy; // its path
    std::vector<Airport> airports;
};

// What a verification found wanting, in a few words each ("Kras.cup missing", "airport Lesce
// incomplete"), each said once, in the session's language: for a caller that sums a
// verification up in a line instead of showing its report. With the airports it read.
struct VerificationFindings {
    std::vector<std::string> faults;
    // Those of the faults for which the simulator does not load the landscape at all (a file its
    // loader needs missing, a refusal at load), where its loader is known.
    std::vector<std::string> refusals;
    std::optional<AirportsRead> airports; // none when the landscape has no ".apt"

    void fault(std::string words);
    void refusal(std::string words);
};

// What the verification of one landscape found, for a caller that sums several up.
struct VerifiedLandscape {
    VerificationFindings findings;
    std::string firstBadLine; // the first bad finding ("   - ") of its section; "" when none
};

// Verifies every ticked row, in display order, into the report; several landscapes at once over
// the walks' threads, the report the same as one thread writes. `each`, when given, gets what
// each ticked row's landscape was found, in the same order.
void verifyLandscapes(Host& host, const Session& session, Report& report, Interaction& ui,
                      const std::vector<VerifyRow>& rows, std::vector<VerifiedLandscape>* each = nullptr);

// One landscape (the sections after the count line); `findings`, when given, gets the faults in
// a few words.
void verifyLandscape(Host& host, const Session& session, Report& report, Interaction& ui,
                     const std::string& base, const std::string& name,
                     VerificationFindings* findings = nullptr);

// Lists the directory tree ("liste des répertoires") below `directory`, depth first, one line per
// subdirectory with its file count.
void ListeRep(Host& host, Report& report, std::string directory);
// The same below a landscape's folder, from its listings.
void listDirectoryTree(LandscapeFolders& folders, Report& report);

// Checks one base file in the landscape's folder ("VerifFichier": check file): a line saying
// whether it is present, and when it is not, the files of the same extension that are. True
// when present.
// `consequence`, when given, follows the line of a missing file: what the simulator then does.
bool VerifFichier(const FolderListing& landscape, const Session& session, Report& report,
                  const std::string& fileName, std::string_view consequence = {});
// Lists the files of the landscape's folder with the extension of `fileName` ("other file").
void VerifAutreFichier(const FolderListing& landscape, Report& report, const std::string& fileName);

// The airport check ("ChercheAirports": look for airports): every airport of the landscape's
// ".apt" file needs its two object files. False when an airport lacks one; true also when the
// working copy could not be made or the file is larger than kLargestAirportFile (a message box
// says which, and `read->checked` stays false). The
// files are looked up in `airportFolder`, the listing of the landscape's "Airports" folder, or
// in one made here. `read`, when given, gets every airport with its objects.
bool ChercheAirports(Host& host, const Session& session, Report& report, Interaction& ui,
                     const std::string& landscapesDir, const std::string& name,
                     const FolderListing* airportFolder = nullptr, AirportsRead* read = nullptr);
// The name of the next record of an airport file (72 bytes: a length, then up to 71 bytes of
// name), as its bytes in the Windows code page; nullopt at the end. A short last record reads
// its missing bytes as empty.
std::optional<std::string> nextAirportName(InputFile& file);
// Copies `source` into the working copy piece by piece and rewinds it for reading: Copied, or
// why not: the source cannot be read, holds more than `limit` bytes (counted as they are read),
// or the copy cannot be written.
enum class CopyOutcome { Copied, Unreadable, TooLarge, Unwritable };
CopyOutcome CopyWholeFile(Host& host, std::string_view source, ScratchFile& destination, size_t limit);
// Far more than any landscape's airports (72 bytes each).
inline constexpr size_t kLargestAirportFile = size_t{16} << 20;

// Textures, forest maps and height maps against the grid of the landscape's map image.
void checkTiles(Host& host, const Session& session, Report& report, const std::string& base,
                const std::string& name);
// The same from the listings of the landscape's folders; `findings` as verifyLandscape's. With
// content checks, where the generation's tile files have sizes by their format, the height and
// forest maps are read whole, once each, and what reading them gave is returned for the hashes.
struct TileReads; // landscapes/LoaderChecks.h
void checkTiles(LandscapeFolders& folders, const Session& session, Report& report, const std::string& name,
                VerificationFindings* findings = nullptr, TileReads* reads = nullptr);

struct BmpImage {
    int32_t width = 0;
    int32_t height = 0;
};
// The map image's width ("largeur") and height ("hauteur") in pixels.
inline int32_t Flargeur(const BmpImage& image) {
    return image.width;
}
inline int32_t FHauteur(const BmpImage& image) {
    return image.height;
}

// The tile code of column c and row r: each number with a leading "0" below 10.
std::string tileCode(int column, int row);
// Condor 3's first name for a tile: each number in three digits ("003012").
std::string wideTileCode(int column, int row);

} // namespace voltisk
