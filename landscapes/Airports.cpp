#include "landscapes/Verification.h"

#include <optional>

namespace voltisk {

bool CopyWholeFile(Host& host, std::string_view source, ScratchFile& destination) {
    constexpr size_t kPiece = 1 << 20;
    try {
        auto in = host.openForReading(source);
        while (true) {
            std::string piece = in->read(kPiece);
            if (piece.empty()) break;
            if (!destination.write(piece)) return false;
        }
    } catch (const FileError&) {
        return false;
    }
    return destination.rewind();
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
    host.deleteFile(path);
    return host.createScratchFile(path);
}

} // namespace

bool ChercheAirports(Host& host, const Session& session, Report& report, Interaction& ui,
                     const std::string& landscapesDir, const std::string& name,
                     const FolderListing* airportFolder) {
    const std::string dir = landscapesDir + name;
    const std::string copyPath = tempDirectory(host) + "\\airportemp.apt";
    std::unique_ptr<ScratchFile> file = newWorkingCopy(host, copyPath);
    const bool copied = file && CopyWholeFile(host, dir + "\\" + name + ".apt", *file);
    report.appendLine(session.pick("Fichier airport de base : ", "Base Airport file : ") + name + ".apt");
    report.appendLine(std::string(27, '-'));
    if (!copied) {
        ui.messageBox("Fichier " + copyPath + " Non accessible");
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
        const std::string& airport = *next;
        ++number;
        std::string code;
        code += airportFolder->fileExists(airport + "G.c3d") ? 'G' : '-';
        code += airportFolder->fileExists(airport + "O.c3d") ? 'O' : '-';
        const bool complete = code == "GO";
        if (!complete) allComplete = false;
        const char* prefix = nullptr;
        if (level == 2 && !complete) prefix = session.pick("   -  Aéroport  n° ", "   -  Airport   # ");
        if (level == 3)
            prefix = complete ? session.pick("   + Aéroport  n° ", "   + Airport  # ")
                              : session.pick("   -  Aéroport  n° ", "   -  Airport  # ");
        if (prefix) report.appendLine(prefix + std::to_string(number) + "  " + code + ": " + airport);
    }
    return allComplete;
}

} // namespace voltisk
