#include "landscapes/Verification.h"

#include "host/Host.h"
#include "host/text/Ini.h"
#include "host/text/Text.h"
#include "host/text/Wildcard.h"
#include "inventory/measure/Measurement.h"
#include "inventory/measure/TaskPool.h"
#include "landscapes/LandscapeTexts.h"
#include "landscapes/LoaderChecks.h"
#include "landscapes/TerrainFiles.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace voltisk {

// A level outside 1 to 3 leaves the current one in place, so 0 or 4 changes nothing. From 2 up the
// sections add their detailed lines.
void setDetailLevel(Session& session, int level) {
    if (level >= 1 && level <= 3) session.DetailLevel = level;
}

namespace {

// What one landscape's verification says, kept until the landscapes before it are in the
// report: its lines and their colour, and its message boxes, in their order. Which check is
// under way is not kept; the progress names the landscape the report has reached.
class HeldBack final : public Report, public Interaction {
  public:
    // set by the verification's thread once it has said everything
    std::atomic<bool> complete{false};

    void appendLine(std::string_view line) override { m_said.push_back({Kind::Line, std::string(line)}); }
    void setRed(bool red) override { m_said.push_back({red ? Kind::Red : Kind::NotRed, {}}); }
    void messageBox(std::string_view text) override { m_said.push_back({Kind::Box, std::string(text)}); }
    void sayTo(Report& report, Interaction& ui) const {
        for (const auto& [kind, text] : m_said)
            switch (kind) {
            case Kind::Line:
                report.appendLine(text);
                break;
            case Kind::Red:
            case Kind::NotRed:
                report.setRed(kind == Kind::Red);
                break;
            case Kind::Box:
                ui.messageBox(text);
                break;
            }
    }

  private:
    enum class Kind { Line, Red, NotRed, Box };
    std::vector<std::pair<Kind, std::string>> m_said;
};

// Hands every line on and keeps the first bad finding.
class NotingBadLines final : public Report {
  public:
    NotingBadLines(Report& to, std::string* first) : m_to(to), m_first(first) {}
    void appendLine(std::string_view line) override {
        if (m_first && m_first->empty() && isBadFinding(line)) *m_first = line;
        m_to.appendLine(line);
    }
    void setRed(bool red) override { m_to.setRed(red); }

  private:
    Report& m_to;
    std::string* m_first;
};

} // namespace

void verifyLandscapes(Host& host, const Session& session, Report& report, Interaction& ui,
                      const std::vector<VerifyRow>& rows, std::vector<VerifiedLandscape>* each) {
    ui.showReportPage();
    const std::string base = session.InstallDir;
    std::vector<const std::string*> ticked;
    for (const VerifyRow& row : rows)
        if (row.checked) ticked.push_back(&row.name);
    report.appendLine(say(LandscapeText::SelectedCount, session.french(), ticked.size()));
    const size_t count = ticked.size();
    if (each) each->assign(count, {});
    // one landscape into `into`, what it was found into its place of `each`
    auto verifyOne = [&](size_t k, Report& into, Interaction& asks) {
        NotingBadLines noting(into, each ? &(*each)[k].firstBadLine : nullptr);
        verifyLandscape(host, session, noting, asks, base, *ticked[k], each ? &(*each)[k].findings : nullptr);
    };
    const int threads = walkThreads(host);
    if (threads == 1 || count < 2) {
        for (size_t k = 0; k < count; ++k) {
            ui.progressItem(static_cast<int>(k) + 1, static_cast<int>(count), *ticked[k]);
            verifyOne(k, report, ui);
        }
        return;
    }
    // Several landscapes are verified at once, each into its own account; the accounts go into
    // the report in the rows' order, each as soon as those before it are in, so that the report
    // is the one a single thread writes. A few landscapes at most run ahead of the report.
    TaskPool pool(threads);
    const size_t ahead = 2 * static_cast<size_t>(threads);
    std::vector<std::unique_ptr<HeldBack>> said(count);
    size_t started = 0, reported = 0; // both on this thread alone
    auto startMore = [&] {
        for (; started < count && started < reported + ahead; ++started)
            pool.addAfterAll([&, k = started, into = (said[started] = std::make_unique<HeldBack>()).get()] {
                verifyOne(k, *into, *into);
                into->complete.store(true, std::memory_order_release);
            });
    };
    startMore();
    ui.progressItem(1, static_cast<int>(count), *ticked[0]);
    pool.run([&] {
        while (reported < count && said[reported] &&
               said[reported]->complete.load(std::memory_order_acquire)) {
            said[reported]->sayTo(report, ui);
            said[reported].reset();
            if (++reported < count)
                ui.progressItem(static_cast<int>(reported) + 1, static_cast<int>(count), *ticked[reported]);
        }
        startMore();
    });
}

namespace {

using T = LandscapeText;

// What every section of one landscape's verification works with.
struct LandscapeCheck {
    Host& host;
    const Session& session;
    Report& report;
    Interaction& ui;
    const std::string& base;
    const std::string& name;
    std::string dir; // base\\Landscapes\\name
    bool fr;
    bool& loadedFilesMissing;  // a base file the simulator's loader reads was found missing
    LandscapeFolders& folders; // each folder listed once, for every section
    // Null when the caller wants the report alone. Go through fault(), or test it first as
    // airports() does.
    VerificationFindings* findings;

    template <class... Args> std::string say(T key, const Args&... args) const {
        return voltisk::say(key, fr, args...);
    }
    // a fault in a few words, for a caller that sums the verification up
    void fault(std::string words) const {
        if (findings) findings->fault(std::move(words));
    }
    // one for which the simulator does not load the landscape
    void refusal(std::string words) const {
        if (findings) findings->refusal(std::move(words));
    }
    const LandscapeLoader* loader() const { return session.profile().loader; }

    // the sections, in the report's order
    void writeHeader() const;
    void installedVersion() const;
    void directoryList() const;
    void basicFiles() const;
    std::string consequence(std::string_view ext) const;
    void airports() const;
    void loadRefusals() const;
    void treeAnomalies() const;
    void tileSets(TileReads* reads) const;
    void silentHashes(const TileReads& reads) const;
    void unchecked() const;
};

// The header: when, which landscape, where, at which level; then the basic check's title in red.
void LandscapeCheck::writeHeader() const {
    const std::string rule(44, '_');
    report.appendLine(rule);
    report.appendLine(host.formatDateTime(host.now()));
    report.appendLine(say(T::SelectedLandscape, name));
    report.appendLine(say(T::SelectedDirectory, base));
    if (fr) {
        for (const InfoSceneryEntry& entry : session.InfoScenery) {
            if (entry.Name != name) continue;
            report.appendLine(say(T::LinkKindLine, entry.LinkKind));
            report.appendLine(say(T::LinkDriveLine, entry.Drive));
            if (entry.LinkKind != "Directory") report.appendLine(say(T::LinkTargetLine, entry.Target));
        }
    }
    static constexpr T kLevels[] = {T::MinimumDetail, T::StandardDetail, T::MaximumDetail};
    // a level from outside 1 to 3 is read as the nearest one: there are three
    report.appendLine(say(kLevels[static_cast<size_t>(std::clamp(session.DetailLevel, 1, 3)) - 1]));
    report.appendLine(rule);
    report.setRed(true);
    report.appendLine(say(T::BasicCheck));
    report.appendLine(std::string(43, '='));
    report.appendLine(say(T::LandscapeSelected, name));
    report.setRed(false);
}

// The version the landscape's ".ini" says.
void LandscapeCheck::installedVersion() const {
    std::string version;
    if (folders.top().fileExists(name + ".ini")) {
        const Expected<std::string> text = host.readFile(dir + "\\" + name + ".ini", Host::kLargestIniFile);
        if (text) {
            version = iniValue(*text, "General", "Version");
        } else if (text.failure().kind == HostFailure::Kind::TooLarge) {
            version = say(T::IniTooLarge, name, Host::kLargestIniFile >> 20);
            fault(say(T::IniTooLargeInFewWords, name));
        } else {
            version = say(T::IniUnreadable, name);
            fault(say(T::IniUnreadableInFewWords, name));
        }
    } else {
        version = say(T::IniNotPresent, name);
        fault(say(T::FileAbsent, name + ".ini"));
    }
    report.appendLine(say(T::InstalledVersion, version));
    // the planner lists a landscape only when its version is no plain integer
    // (dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3, read from the program and seen)
    if (loader() && loader()->hidesPlainIntegerVersions && isPlainIntegerVersion(version)) {
        const std::string v(trimControl(version));
        report.appendLine(say(T::PlainIntegerVersion, v));
        fault(say(T::NotListedInFewWords, v));
    }
}

// From the standard level: the landscape's folders.
void LandscapeCheck::directoryList() const {
    ui.progressCheck(say(T::DirectoriesStep));
    report.appendLine(say(T::DirectoriesTitle));
    listDirectoryTree(folders, report);
}

// What the simulator does without a base file, where it was seen (Condor 3: intercipere/
// Condor3-Brandenburg, NEUKARTE.md, "Was Condor zum Laden einer Landschaft braucht", and
// dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3, both tested in the simulator).
std::string LandscapeCheck::consequence(std::string_view ext) const {
    if (!loader()) return {};
    if (ext == ".cup") return say(T::NoCupSays, name);
    if (ext == ".tm3") return say(T::NoThermalsQuits);
    return {};
}

// The base files, tested at every level (the minimum's summary must be true: without its ".cup"
// the simulator refuses a landscape), one line each from the standard level, then the outcome.
void LandscapeCheck::basicFiles() const {
    const int level = session.DetailLevel;
    ui.progressCheck(say(T::BasicFilesStep));
    report.appendLine(say(T::BasicFilesTitle));
    bool allFound = true;
    for (const std::string_view ext : session.profile().baseFiles) {
        const std::string file = name + std::string(ext);
        const bool found = level >= 2 ? VerifFichier(folders.top(), session, report, file, consequence(ext))
                                      : folders.top().fileExists(file);
        allFound = found && allFound;
        if (found) continue;
        const LandscapeLoader* known = loader();
        if (known && std::find(known->filesItLoads.begin(), known->filesItLoads.end(), ext) !=
                         known->filesItLoads.end()) {
            refusal(say(T::FileAbsent, file));
            loadedFilesMissing = true;
        } else
            fault(say(T::FileAbsent, file));
    }
    report.appendLine(say(allFound ? T::AllBasicFilesFound : T::SomeBasicFilesMissing));
}

// Every airport of the ".apt" file with its two object files.
void LandscapeCheck::airports() const {
    ui.progressCheck(say(T::AirportsStep));
    report.appendLine(say(T::AirportsTitle));
    bool complete = true;
    bool checked = true;
    bool tooLarge = false;
    if (folders.top().fileExists(name + ".apt")) {
        AirportsRead read;
        complete = ChercheAirports(host, session, report, ui, base + "\\Landscapes\\", name,
                                   &folders.listing("Airports"), &read);
        checked = read.checked;
        tooLarge = read.tooLarge;
        for (const Airport& airport : read.airports)
            if (!airport.complete()) fault(say(T::AirportIncomplete, airport.name));
        if (findings) findings->airports = std::move(read);
    } else {
        report.appendLine(say(T::FileMissingLine, name + ".apt"));
        fault(say(T::FileAbsent, name + ".apt"));
    }
    // without the working copy no airport was looked at: no finding either way
    if (tooLarge)
        report.appendLine(say(T::AirportsNotCheckedTooLarge, name, kLargestAirportFile >> 20));
    else if (!checked)
        report.appendLine(say(T::AirportsNotCheckedNoCopy));
    else
        report.appendLine(say(complete ? T::AllAirportsComplete : T::SomeAirportsIncomplete));
}

// Folders nested by mistake, and the four a landscape needs.
void LandscapeCheck::treeAnomalies() const {
    const int level = session.DetailLevel;
    ui.progressCheck(say(T::TreeStep));
    report.appendLine(say(T::TreeTitle));
    bool anomaly = false;
    auto detail = [&](const std::string& line) {
        if (level >= 2) report.appendLine(line);
    };
    const FolderListing& top = folders.top();
    if (top.directoryExists(name)) {
        anomaly = true;
        fault(say(T::NestedInFewWords, name));
        detail(say(T::NestedLandscape, name, base + "\\Landscapes\\" + name));
    }
    if (folders.listing("Textures").directoryExists("Textures")) {
        anomaly = true;
        fault(say(T::NestedInFewWords, "Textures"));
        detail(say(T::NestedTextures, base + "\\Landscapes\\" + name + "\\Textures"));
    }
    const bool forestOptional = loader() && loader()->forestMapsOptional;
    for (const char* sub : {"Airports", "Textures", "ForestMaps", "Heightmaps"}) {
        const std::string s = sub;
        if (top.directoryExists(s)) {
            detail(say(T::DirectoryPresent, s));
        } else if (forestOptional && s == "ForestMaps") {
            detail(say(T::ForestMapsOptional));
        } else {
            anomaly = true;
            detail(say(T::DirectoryAbsent, s));
            // said as the tile checks say it, so that the two are one fault
            fault(say(T::FolderMissingInFewWords, s == "Heightmaps" ? "HeightMaps" : s));
        }
    }
    report.appendLine(say(anomaly ? T::TreeErrors : T::TreeClean, name));
}

// What the simulator refuses when it loads the landscape, where that is known.
void LandscapeCheck::loadRefusals() const {
    ui.progressCheck(say(T::LoadChecksStep));
    checkLoadRefusals(folders, session, report, name, loadedFilesMissing, findings);
}

// Textures, forest maps and height maps against the map image's grid.
void LandscapeCheck::tileSets(TileReads* reads) const {
    ui.progressCheck(say(T::TilesStep));
    report.appendLine(say(T::TexturesTitle));
    if (folders.top().fileExists(name + ".bmp")) {
        checkTiles(folders, session, report, name, findings, reads);
    } else {
        report.appendLine(say(T::FileMissingLine, name + ".bmp"));
        fault(say(T::FileAbsent, name + ".bmp"));
    }
}

// The hashes the simulator checks in silence, with content checks.
void LandscapeCheck::silentHashes(const TileReads& reads) const {
    ui.progressCheck(say(T::HashesStep));
    checkSilentHashes(folders, session, report, name, reads, findings);
}

// What the simulator reads of a landscape by rules no public source gives: said, not judged.
void LandscapeCheck::unchecked() const {
    if (!session.profile().threeDigitTiles) return;
    report.appendLine(say(session.CheckContents && loader() && loader()->silentHashes
                              ? T::WorldObjectsUnchecked
                              : T::WorldObjectsUncheckedWithoutContent));
}

} // namespace

// Keeps the faults in the order they were first reported and drops a text already there. The
// comparison is on the exact words: a missing Textures folder is reported by treeAnomalies and
// again by checkTiles, and gives one entry only because both spell it "Textures folder missing".
// Change such a text in both places.
void VerificationFindings::fault(std::string words) {
    if (std::find(faults.begin(), faults.end(), words) == faults.end()) faults.push_back(std::move(words));
}

void VerificationFindings::refusal(std::string words) {
    fault(words);
    if (std::find(refusals.begin(), refusals.end(), words) == refusals.end())
        refusals.push_back(std::move(words));
}

void verifyLandscape(Host& host, const Session& session, Report& report, Interaction& ui,
                     const std::string& base, const std::string& name, VerificationFindings* findings) {
    const std::string dir = base + "\\Landscapes\\" + name;
    LandscapeFolders folders(host, dir);
    bool loadedFilesMissing = false;
    const LandscapeCheck check{
        host, session, report, ui, base, name, dir, session.french(), loadedFilesMissing, folders, findings};
    check.writeHeader();
    check.installedVersion();
    if (session.DetailLevel >= 2) check.directoryList();
    check.basicFiles();
    const LandscapeLoader* loader = session.profile().loader;
    if (loader && loader->checksAtLoad) check.loadRefusals();
    check.airports();
    check.treeAnomalies();
    TileReads reads;
    check.tileSets(&reads);
    if (loader && loader->silentHashes && session.CheckContents) check.silentHashes(reads);
    check.unchecked();
}

namespace {
// The subdirectories of the folder `here` lists (written `shown`, with its separator), depth
// first, each with its count of files. Each folder is listed once: the listing that counts its
// files is the one the walk goes on with. Hidden, system and volume-label folders are left out;
// a link back to a directory above is listed, not entered. The folders directly in a landscape
// come from (and stay in) `folders` for the sections after this one.
void listDirectories(Report& report, const std::string& shown, const FolderListing& here, WalkPath& walk,
                     LandscapeFolders* folders) {
    walk.enter(shown);
    for (const DirEntry& e : here.entries()) {
        if (!e.isDirectory() || (e.attributes & (attr::Hidden | attr::System | attr::VolumeLabel))) continue;
        const std::string path = shown + e.name;
        // deeper folders are only counted: their files' sizes need not be read
        std::unique_ptr<FolderListing> owned;
        if (!folders) owned = std::make_unique<FolderListing>(here.host(), path, Host::Detail::KindsOfFiles);
        const FolderListing& sub = folders ? folders->listing(e.name) : *owned;
        report.appendLine(path + " (" + std::to_string(sub.fileCount()) + ")");
        if (!walk.loopsBack(path, e.attributes)) listDirectories(report, path + "\\", sub, walk, nullptr);
    }
    walk.leave();
}
} // namespace

void listDirectoryTree(LandscapeFolders& folders, Report& report) {
    WalkPath walk(folders.host());
    // The landscape's folder itself gets no line and no count; the output starts with its
    // subfolders.
    listDirectories(report, folders.dir() + "\\", folders.top(), walk, &folders);
}

// Lists the tree under any folder, without a landscape's shared listings. The path may come with
// or without its final separator.
void ListeRep(Host& host, Report& report, std::string directory) {
    // The walk builds paths by plain concatenation and needs the separator, while the listing
    // below takes the path without it: "D:\\Maps" is shown as "D:\\Maps\\" and listed as
    // "D:\\Maps". A final "/" is kept as it is.
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) directory += '\\';
    const FolderListing top(host, directory.substr(0, directory.size() - 1));
    WalkPath walk(host);
    listDirectories(report, directory, top, walk, nullptr);
}

bool VerifFichier(const FolderListing& landscape, const Session& session, Report& report,
                  const std::string& fileName, std::string_view consequence) {
    if (landscape.fileExists(fileName)) {
        report.appendLine(say(LandscapeText::FilePresent, session.french(), fileName));
    } else {
        report.appendLine(say(LandscapeText::FileAbsentLine, session.french(), fileName, consequence));
        VerifAutreFichier(landscape, report, fileName);
        return false;
    }
    return true;
}

void VerifAutreFichier(const FolderListing& landscape, Report& report, const std::string& fileName) {
    size_t dot = fileName.find_last_of('.');
    const std::string mask = "*" + (dot == std::string::npos ? std::string() : fileName.substr(dot));
    for (const DirEntry& e : landscape.entries())
        if (!e.isDirectory() && matchesWildcard(e.name, mask))
            report.appendLine(say(LandscapeText::OtherFileFound, false, e.name));
}

} // namespace voltisk
