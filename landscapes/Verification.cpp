#include "landscapes/Verification.h"
#include "host/Host.h"

#include "host/text/Ini.h"
#include "host/text/Text.h"
#include "host/text/Wildcard.h"
#include "inventory/measure/Measurement.h"
#include "landscapes/LoaderChecks.h"
#include "landscapes/TerrainFiles.h"

#include <algorithm>

namespace voltisk {

void setDetailLevel(Session& session, int level) {
    if (level >= 1 && level <= 3) session.DetailLevel = level;
}

void verifyLandscapes(Host& host, const Session& session, Report& report, Interaction& ui,
                      const std::vector<VerifyRow>& rows) {
    ui.showReportPage();
    const std::string base = session.InstallDir;
    size_t ticked = 0;
    for (const VerifyRow& row : rows)
        ticked += row.checked ? 1 : 0;
    report.appendLine(session.pick("Nombre de scènes sélectionnées: ", "Number of landscapes selected: ") +
                      std::to_string(ticked));
    int index = 0;
    for (const VerifyRow& row : rows) {
        if (!row.checked) continue;
        ui.progressItem(++index, static_cast<int>(ticked), row.name);
        verifyLandscape(host, session, report, ui, base, row.name);
    }
}

namespace {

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
    VerificationFindings* findings;

    // a fault in a few words, for a caller that sums the verification up
    void fault(const std::string& fr, const std::string& en) const {
        if (findings) findings->fault(this->fr ? fr : en);
    }
    // one for which the simulator does not load the landscape
    void refusal(const std::string& fr, const std::string& en) const {
        if (findings) findings->refusal(this->fr ? fr : en);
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
    if (fr) {
        report.appendLine("Scène sélectionnée : " + name);
        report.appendLine("Répertoire sélectionné : " + base);
        for (const InfoSceneryEntry& entry : session.InfoScenery) {
            if (entry.Name != name) continue;
            report.appendLine("Type de lien : " + entry.LinkKind);
            report.appendLine("Drive : " + entry.Drive);
            if (entry.LinkKind != "Directory") report.appendLine("Cible : " + entry.Target);
        }
    } else {
        report.appendLine("Selected Scenery : " + name);
        report.appendLine("Base directory: " + base);
    }
    static const char* const levelFr[] = {"Détail minimum", "Détail standard", "Détail maximum"};
    static const char* const levelEn[] = {"Minimum detail", "Standard detail ", "Maximum detail "};
    // a level from outside 1 to 3 is read as the nearest one: the tables have three rows
    const size_t level = static_cast<size_t>(std::clamp(session.DetailLevel, 1, 3)) - 1;
    report.appendLine(fr ? levelFr[level] : levelEn[level]);
    report.appendLine(rule);
    report.setRed(true);
    report.appendLine(session.pick("Niveau Basique", "Basic check"));
    report.appendLine(std::string(43, '='));
    report.appendLine(fr ? "Scène: \"" + name + "\" sélectionnée" : "Scenery: \"" + name + "\" selected");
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
            const std::string mib = std::to_string(Host::kLargestIniFile >> 20);
            version = fr ? "   - Fichier " + name + ".ini de plus de " + mib + " Mio : non lu"
                         : "   - File " + name + ".ini larger than " + mib + " MiB: not read";
            fault(name + ".ini trop grand", name + ".ini too large");
        } else {
            version =
                fr ? "   - Fichier " + name + ".ini illisible" : "   - File " + name + ".ini unreadable";
            fault(name + ".ini illisible", name + ".ini unreadable");
        }
    } else {
        version = fr ? "   - Fichier " + name + ".ini non présent" : "   - File " + name + ".ini missing";
        fault(name + ".ini absent", name + ".ini missing");
    }
    report.appendLine(session.pick("Version installée: ", "Installed version : ") + version);
    // the planner lists a landscape only when its version is no plain integer
    // (dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3, read from the program and seen)
    if (loader() && loader()->hidesPlainIntegerVersions && isPlainIntegerVersion(version)) {
        const std::string v(trimControl(version));
        report.appendLine(fr ? "   - Version " + v +
                                   " : un nombre entier, et le planificateur du simulateur ne liste pas une "
                                   "scène de version entière (lu dans le programme, vu dans le simulateur)"
                             : "   - Version " + v +
                                   ": a plain integer, and the simulator's planner does not list a landscape "
                                   "whose version is one (read from the program, seen in the simulator)");
        fault("version " + v + " : non listée par le planificateur",
              "version " + v + ": not listed by the planner");
    }
}

// From the standard level: the landscape's folders.
void LandscapeCheck::directoryList() const {
    ui.progressCheck(session.pick("liste des répertoires", "directories list"));
    report.appendLine(session.pick("* Liste des répertoires", "* Directories list"));
    listDirectoryTree(folders, report);
}

// What the simulator does without a base file, where it was seen (Condor 3: intercipere/
// Condor3-Brandenburg, NEUKARTE.md, "Was Condor zum Laden einer Landschaft braucht", and
// dlpgithub/condor3-mod, docs/TERRAIN_FORMAT.md, section 3, both tested in the simulator).
std::string LandscapeCheck::consequence(std::string_view ext) const {
    if (!loader()) return {};
    if (ext == ".cup")
        return fr ? " : en choisissant la scène, le simulateur dit \"" + name +
                        " landscape not installed / corrupted.\""
                  : ": choosing the landscape, the simulator says \"" + name +
                        " landscape not installed / corrupted.\"";
    if (ext == ".tm3")
        return session.pick(" : le simulateur s'arrête après \"Initializing Thermals.\"",
                            ": the simulator quits after \"Initializing Thermals.\"");
    return {};
}

// The base files, tested at every level (the minimum's summary must be true: without its ".cup"
// the simulator refuses a landscape), one line each from the standard level, then the outcome.
void LandscapeCheck::basicFiles() const {
    const int level = session.DetailLevel;
    ui.progressCheck(session.pick("fichiers de base", "basic files"));
    report.appendLine(
        session.pick("* Vérification de la présence des fichiers de base", "* Checking basic files"));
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
            refusal(file + " absent", file + " missing");
            loadedFilesMissing = true;
        } else
            fault(file + " absent", file + " missing");
    }
    report.appendLine(
        allFound
            ? session.pick("   + Tous les fichiers de base trouvés", "   + All basic files found")
            : session.pick("   - Certains fichiers de base absents", "   - Several basic files are missing"));
}

// Every airport of the ".apt" file with its two object files.
void LandscapeCheck::airports() const {
    ui.progressCheck(session.pick("aéroports", "airports"));
    report.appendLine(session.pick("* Recherche fichiers aéroports dans Landscapes",
                                   "* Searching airport files in Landscapes"));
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
            if (!airport.complete())
                fault("aéroport " + airport.name + " incomplet", "airport " + airport.name + " incomplete");
        if (findings) findings->airports = std::move(read);
    } else {
        report.appendLine(fr ? "   - Fichier " + name + ".apt absent "
                             : "   - File " + name + ".apt missing ");
        fault(name + ".apt absent", name + ".apt missing");
    }
    // without the working copy no airport was looked at: no finding either way
    const std::string mib = std::to_string(kLargestAirportFile >> 20);
    if (tooLarge)
        report.appendLine(fr ? "   * Aéroports non vérifiés : " + name + ".apt de plus de " + mib + " Mio"
                             : "   * Airports not checked: " + name + ".apt larger than " + mib + " MiB");
    else if (!checked)
        report.appendLine(session.pick("   * Aéroports non vérifiés : pas de copie de travail du fichier",
                                       "   * Airports not checked: no working copy of the file"));
    else
        report.appendLine(complete ? session.pick("   + Tous les aéroports sont complets",
                                                  "   +  All airports are complete")
                                   : session.pick("   - Certains aéroports sont incomplets",
                                                  "   - Several airports are incomplete"));
}

// Folders nested by mistake, and the four a landscape needs.
void LandscapeCheck::treeAnomalies() const {
    const int level = session.DetailLevel;
    ui.progressCheck(session.pick("arborescence", "directory structure"));
    report.appendLine(session.pick("* Recherche d'anomalies dans l'arborescence",
                                   "* Looking for anomaly in the directory structure"));
    bool anomaly = false;
    auto detail = [&](const std::string& line) {
        if (level >= 2) report.appendLine(line);
    };
    const FolderListing& top = folders.top();
    if (top.directoryExists(name)) {
        anomaly = true;
        fault("dossier " + name + " imbriqué dans " + name, "folder " + name + " nested in " + name);
        detail(fr ? "   - Répertoire " + name + "trouvé sous  " + base + "\\Landscapes\\" + name + "==> KO"
                  : "   - Directory " + name + "found under   " + base + "\\Landscapes\\" + name + "==> KO");
    }
    if (folders.listing("Textures").directoryExists("Textures")) {
        anomaly = true;
        fault("dossier Textures imbriqué dans Textures", "folder Textures nested in Textures");
        detail(fr ? "   - Répertoire Textures trouvé sous  " + base + "\\Landscapes\\" + name + "\\Textures" +
                        "==> KO"
                  : "   - Directory  Textures found under  " + base + "\\Landscapes\\" + name + "\\Textures" +
                        "==> KO");
    }
    const bool forestOptional = loader() && loader()->forestMapsOptional;
    for (const char* sub : {"Airports", "Textures", "ForestMaps", "Heightmaps"}) {
        const std::string s = sub;
        if (top.directoryExists(s)) {
            detail(fr ? "   + Répertoire " + s + " présent" : "   + Directory " + s + " found");
        } else if (forestOptional && s == "ForestMaps") {
            detail(fr ? "   * Répertoire ForestMaps absent : facultatif pour le simulateur"
                      : "   * Directory ForestMaps missing: optional for the simulator");
        } else {
            anomaly = true;
            detail(fr ? "   - Répertoire " + s + " absent" : "   - Directory " + s + " missing");
            // said as the tile checks say it, so that the two are one fault
            const std::string folder = s == "Heightmaps" ? "HeightMaps" : s;
            fault("dossier " + folder + " absent", folder + " folder missing");
        }
    }
    if (anomaly)
        report.appendLine(fr ? "   - Erreur(s) détectée(s) dans l'arborescence du répertoire \\Landscapes\\" +
                                   name
                             : "   - Errors detected in the directory \\Landscapes\\" + name);
    else
        report.appendLine(
            fr ? "   + Aucune erreur détectée dans l'arborescence du répertoire \\Landscapes\\" + name
               : "   + No error found in the directory \\Landscapes\\" + name);
}

// What the simulator refuses when it loads the landscape, where that is known.
void LandscapeCheck::loadRefusals() const {
    ui.progressCheck(session.pick("contrôles du chargement", "load checks"));
    checkLoadRefusals(folders, session, report, name, loadedFilesMissing, findings);
}

// Textures, forest maps and height maps against the map image's grid.
void LandscapeCheck::tileSets(TileReads* reads) const {
    ui.progressCheck(session.pick("textures et cartes", "textures and maps"));
    report.appendLine(session.pick("* Vérification des textures", "* Checking textures"));
    if (folders.top().fileExists(name + ".bmp")) {
        checkTiles(folders, session, report, name, findings, reads);
    } else {
        report.appendLine(fr ? "   - Fichier " + name + ".bmp absent "
                             : "   - File " + name + ".bmp missing ");
        fault(name + ".bmp absent", name + ".bmp missing");
    }
}

// The hashes the simulator checks in silence, with content checks.
void LandscapeCheck::silentHashes(const TileReads& reads) const {
    ui.progressCheck(session.pick("empreintes", "hashes"));
    checkSilentHashes(folders, session, report, name, reads, findings);
}

// What the simulator reads of a landscape by rules no public source gives: said, not judged.
void LandscapeCheck::unchecked() const {
    if (!session.profile().threeDigitTiles) return;
    if (session.CheckContents && loader() && loader()->silentHashes)
        report.appendLine(session.pick("   * World\\Objects non vérifié : ses règles ne sont pas connues",
                                       "   * World\\Objects not checked: its rules are not known"));
    else
        report.appendLine(session.pick(
            "   * World\\Objects non vérifié : ses règles ne sont pas connues ; Autogen et "
            "HeightMaps\\22.5m vérifiés avec le contrôle du contenu",
            "   * World\\Objects not checked: its rules are not known; Autogen and HeightMaps\\22.5m "
            "are checked with content checks"));
}

} // namespace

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
        std::unique_ptr<FolderListing> owned;
        if (!folders) owned = std::make_unique<FolderListing>(here.host(), path);
        const FolderListing& sub = folders ? folders->listing(e.name) : *owned;
        report.appendLine(path + " (" + std::to_string(sub.fileCount()) + ")");
        if (!walk.loopsBack(path, e.attributes)) listDirectories(report, path + "\\", sub, walk, nullptr);
    }
    walk.leave();
}
} // namespace

void listDirectoryTree(LandscapeFolders& folders, Report& report) {
    WalkPath walk(folders.host());
    listDirectories(report, folders.dir() + "\\", folders.top(), walk, &folders);
}

void ListeRep(Host& host, Report& report, std::string directory) {
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) directory += '\\';
    const FolderListing top(host, directory.substr(0, directory.size() - 1));
    WalkPath walk(host);
    listDirectories(report, directory, top, walk, nullptr);
}

bool VerifFichier(const FolderListing& landscape, const Session& session, Report& report,
                  const std::string& fileName, std::string_view consequence) {
    const std::string word = session.pick("Fichier", "File");
    if (landscape.fileExists(fileName)) {
        report.appendLine("   + " + word + " " + fileName + " " + session.pick("présent", "present"));
    } else {
        report.appendLine("   - " + word + " " + fileName + " " + session.pick("absent", "missing") +
                          std::string(consequence));
        VerifAutreFichier(landscape, report, fileName);
        return false;
    }
    return true;
}

void VerifAutreFichier(const FolderListing& landscape, Report& report, const std::string& fileName) {
    size_t dot = fileName.find_last_of('.');
    const std::string mask = "*" + (dot == std::string::npos ? std::string() : fileName.substr(dot));
    for (const DirEntry& e : landscape.entries())
        if (!e.isDirectory() && matchesWildcard(e.name, mask)) report.appendLine(".... trouvé : " + e.name);
}

} // namespace voltisk
