#include "host/Host.h"
#include "landscapes/LandscapeTexts.h"
#include "landscapes/Verification.h"

#include "host/text/Text.h"

#include <mutex>
#include <optional>

namespace voltisk {

CopyOutcome CopyWholeFile(Host& host, std::string_view source, ScratchFile& destination, size_t limit) {
    constexpr size_t kPiece = 1 << 20;
    const Expected<std::unique_ptr<InputFile>> in = host.openForReading(source);
    if (!in) return CopyOutcome::Unreadable;
    size_t copied = 0;
    while (true) {
        std::string piece = (*in)->read(kPiece);
        if (piece.empty()) break;
        copied += piece.size();
        if (copied > limit) return CopyOutcome::TooLarge;
        if (!destination.write(piece)) return CopyOutcome::Unwritable;
    }
    return destination.rewind() ? CopyOutcome::Copied : CopyOutcome::Unwritable;
}

std::optional<std::string> nextAirportName(InputFile& file) {
    if (file.atEnd()) return std::nullopt;
    std::string length = file.read(1);
    std::string rest = file.read(71); // a short last record reads its missing bytes as empty
    size_t n = length.empty() ? 0 : static_cast<unsigned char>(length[0]);
    return rest.substr(0, std::min<size_t>(n, 71));
}

namespace {

// The folder for the working copy: TEMP, else TMP, else a private folder of this user.
std::string tempDirectory(Host& host) {
    std::string dir = host.environment("TEMP");
    if (dir.empty()) dir = host.environment("TMP");
    if (dir.empty()) dir = host.privateTempDirectory();
    return dir;
}

// The working copy, made new under its fixed name. Something already there (a copy left by an
// earlier run, or anything else) is removed first when it can be; a link is removed, never
// followed. When the name stays taken, there is no copy.
std::unique_ptr<ScratchFile> newWorkingCopy(Host& host, const std::string& path) {
    if (auto file = host.createScratchFile(path)) return file;
    (void)host.deleteFile(path); // when it cannot be, the second attempt says so
    return host.createScratchFile(path);
}

} // namespace

bool ChercheAirports(Host& host, const Session& session, Report& report, Interaction& ui,
                     const std::string& landscapesDir, const std::string& name,
                     const FolderListing* airportFolder, AirportsRead* read) {
    // one working copy at a time, whichever landscapes are verified at once: its name is fixed
    static std::mutex workingCopy;
    const std::lock_guard lock(workingCopy);
    const std::string dir = landscapesDir + name;
    const std::string copyPath = tempDirectory(host) + "\\airportemp.apt";
    if (read) *read = AirportsRead{.checked = false, .workingCopy = copyPath};
    std::unique_ptr<ScratchFile> file = newWorkingCopy(host, copyPath);
    const CopyOutcome copied =
        file ? CopyWholeFile(host, dir + "\\" + name + ".apt", *file, kLargestAirportFile)
             : CopyOutcome::Unwritable;
    const bool fr = session.french();
    report.appendLine(say(LandscapeText::BaseAirportFile, fr, name));
    report.appendLine(std::string(27, '-'));
    if (copied == CopyOutcome::TooLarge) {
        // its bound said, not a working copy that was never the trouble
        if (read) read->tooLarge = true;
        ui.messageBox(say(LandscapeText::AirportFileTooLarge, fr, name, kLargestAirportFile >> 20));
        return true; // nothing was found wanting
    }
    if (copied != CopyOutcome::Copied) {
        ui.messageBox(say(LandscapeText::WorkingCopyInaccessible, fr, copyPath));
        return true; // nothing was found wanting
    }
    std::unique_ptr<FolderListing> owned;
    if (!airportFolder) {
        owned = std::make_unique<FolderListing>(host, dir + "\\Airports");
        airportFolder = owned.get();
    }
    bool allComplete = true;
    const int level = session.DetailLevel;
    int number = 0;
    while (std::optional<std::string> next = nextAirportName(*file)) {
        // the landscape tools write names in the Windows code page, a byte per character
        // (Condor3-Brandenburg, Werkzeuge/bb_grunddateien.py, apt_satz); the object files on
        // disk are named in Unicode: "N\xF6tsch" is looked up as "NötschG.c3d"
        Airport airport{windows1252ToUtf8(*next)};
        airport.ground = airportFolder->fileExists(airport.name + "G.c3d");
        airport.objects = airportFolder->fileExists(airport.name + "O.c3d");
        ++number;
        const std::string code = std::string(1, airport.ground ? 'G' : '-') + (airport.objects ? 'O' : '-');
        const bool complete = airport.complete();
        if (!complete) allComplete = false;
        if (level == 2 && !complete)
            report.appendLine(say(LandscapeText::AirportIncompleteStandard, fr, number, code, airport.name));
        if (level == 3)
            report.appendLine(
                say(complete ? LandscapeText::AirportCompleteLine : LandscapeText::AirportIncompleteLine, fr,
                    number, code, airport.name));
        if (read) read->airports.push_back(airport);
    }
    if (read) read->checked = true;
    return allComplete;
}

} // namespace voltisk
