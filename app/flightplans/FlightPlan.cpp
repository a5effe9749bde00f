#include "app/flightplans/FlightPlan.h"

#include "host/text/Ini.h"
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Verification.h"

#include <algorithm>
#include <charconv>

namespace voltisk {

namespace {

// A plan is a few kilobytes; a file many times that is something else dropped by mistake.
constexpr int64_t kLargestPlan = 1 << 20;
// Sub-folders of the FlightPlans folders are entered this deep at most.
constexpr int kDeepestFolder = 16;

// The numbers of a version ("2.2.0": 2, 2, 0), whatever separates them.
std::vector<long long> versionNumbers(std::string_view version) {
    std::vector<long long> numbers;
    for (size_t i = 0; i < version.size();) {
        if (version[i] < '0' || version[i] > '9') {
            ++i;
            continue;
        }
        long long n = 0;
        const auto [end, error] = std::from_chars(version.data() + i, version.data() + version.size(), n);
        numbers.push_back(error == std::errc() ? n : 0);
        i = static_cast<size_t>(end - version.data());
        while (i < version.size() && version[i] >= '0' && version[i] <= '9') // beyond long long
            ++i;
    }
    return numbers;
}

// Whether version `a` is newer than `b`, number by number ("2.10" after "2.9").
bool newerVersion(std::string_view a, std::string_view b) {
    std::vector<long long> x = versionNumbers(a), y = versionNumbers(b);
    const size_t n = std::max(x.size(), y.size());
    x.resize(n, 0);
    y.resize(n, 0);
    return x > y;
}

// What a name from a plan names among `items` (folder entries, reference rows), as it is spelt
// there: the same spelling first, else one differing in case only, as the file system would
// take it. Nullptr when none.
template <typename Item, typename NameOf>
const Item* named(const std::vector<Item>& items, std::string_view name, NameOf nameOf) {
    for (const Item& item : items)
        if (nameOf(item) == name) return &item;
    for (const Item& item : items)
        if (equalsNoCase(nameOf(item), name)) return &item;
    return nullptr;
}

// The folder entry a name from a plan names; empty when none.
std::string entryNamed(const std::vector<std::string>& entries, std::string_view name) {
    const std::string* entry =
        named(entries, name, [](const std::string& e) -> const std::string& { return e; });
    return entry ? *entry : std::string();
}

std::vector<std::string> subfolders(Host& host, const std::string& folder) {
    std::vector<std::string> names;
    host.enumerate(folder + "\\*", attr::Directory, [&](const DirEntry& e) {
        if (e.isDirectory() && !e.isDotOrDotDot()) names.push_back(e.name);
    });
    return names;
}

// A skin's name: its ".dds" file's name without the extension.
std::vector<std::string> skins(Host& host, const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& path : host.listMatchingFiles(folder, "*.dds")) {
        const std::string_view file = fileNamePart(path);
        names.emplace_back(file.substr(0, file.size() - 4));
    }
    return names;
}

// Counts the bad findings of a verification that is not shown.
class FaultCount : public Report {
  public:
    void appendLine(std::string_view line) override {
        if (isBadFinding(line)) ++faults;
    }
    int faults = 0;
};

// Writes to the report and keeps what it wrote.
class KeptReport : public Report {
  public:
    KeptReport(Report& report, std::vector<std::string>& lines) : m_report(report), m_lines(lines) {}
    void appendLine(std::string_view line) override {
        m_report.appendLine(line);
        m_lines.emplace_back(line);
    }
    void setRed(bool red) override { m_report.setRed(red); }

  private:
    Report& m_report;
    std::vector<std::string>& m_lines;
};

// One plan's check, section by section.
struct PlanCheck {
    Host& host;
    const Session& session;
    Interaction& ui;
    VerifiedLandscapes* verified;
    FlightPlanCheck& check;
    KeptReport report;
    bool fr = session.french();

    void good(const std::string& fr, const std::string& en) { report.appendLine("   + " + pick(fr, en)); }
    void bad(Shortfall shortfall, const std::string& fr, const std::string& en) {
        check.shortfalls.push_back(shortfall);
        report.appendLine("   - " + pick(fr, en));
    }
    void neutral(const std::string& fr, const std::string& en) { report.appendLine("   * " + pick(fr, en)); }
    std::string pick(const std::string& f, const std::string& e) const { return fr ? f : e; }

    void header();
    std::optional<FlightPlan> read();
    void task(const FlightPlan& plan);
    void landscape(const FlightPlan& plan);
    void reference();
    void verification();
    void glider(const FlightPlan& plan);
    void simulator(const FlightPlan& plan);
    void verdict();
};

void PlanCheck::header() {
    const std::string name(fileNamePart(check.path));
    report.appendLine(std::string(44, '_'));
    const auto date = host.modificationTime(check.path);
    const std::string when = date ? host.formatDateTime(*date) : std::string();
    report.setRed(true);
    report.appendLine(pick("Plan de vol : " + name + (when.empty() ? "" : " du " + when),
                           "Flight plan: " + name + (when.empty() ? "" : " of " + when)));
    report.setRed(false);
    report.appendLine(pick("Fichier : ", "File: ") + check.path);
}

std::optional<FlightPlan> PlanCheck::read() {
    const int64_t size = host.fileSize(check.path);
    std::optional<FlightPlan> plan;
    try {
        if (size >= 0 && size <= kLargestPlan) plan = parseFlightPlan(host.readFile(check.path));
    } catch (const FileError&) {
        bad(Shortfall::Unreadable, "Fichier illisible", "File unreadable");
        return std::nullopt;
    }
    if (size < 0) {
        bad(Shortfall::Unreadable, "Fichier introuvable", "File not found");
    } else if (!plan) {
        bad(Shortfall::NotAFlightPlan,
            "Ce fichier n'est pas un plan de vol : pas de section [Task] qui nomme sa scène (Landscape)",
            "This file is not a flight plan: no [Task] section naming its landscape (Landscape)");
    }
    return plan;
}

void PlanCheck::task(const FlightPlan& plan) {
    std::string points;
    for (const std::string& point : plan.turnPoints)
        points += (points.empty() ? "" : ", ") + point;
    const std::string count = std::to_string(plan.turnPoints.size());
    report.appendLine(plan.turnPoints.empty()
                          ? pick("Tâche : ", "Task: ") + plan.landscape
                          : pick("Tâche : " + plan.landscape + ", " + count + " points : " + points,
                                 "Task: " + plan.landscape + ", " + count + " points: " + points));
}

void PlanCheck::landscape(const FlightPlan& plan) {
    const std::string& name = plan.landscape;
    if (!isPlainName(name)) {
        bad(Shortfall::LandscapeRefused, "Nom de scène refusé : \"" + name + "\" n'est pas un nom de dossier",
            "Landscape name refused: \"" + name + "\" is not a folder name");
        return;
    }
    check.landscapeFolder = entryNamed(landscapeNames(host, session), name);
    check.landscapeInstalled = !check.landscapeFolder.empty();
    if (!check.landscapeInstalled) {
        bad(Shortfall::LandscapeMissing, "Scène " + name + " non installée",
            "Landscape " + name + " not installed");
        return;
    }
    const std::string& folder = check.landscapeFolder;
    const std::string ini = session.InstallDir + "\\Landscapes\\" + folder + "\\" + folder + ".ini";
    try {
        if (host.fileExists(ini)) check.installedVersion = host.readIniKey(ini, "General", "Version");
    } catch (const FileError&) {
        bad(Shortfall::LandscapeVersionUnknown,
            "Scène " + folder + " installée, fichier " + folder + ".ini illisible",
            "Landscape " + folder + " installed, " + folder + ".ini unreadable");
        return;
    }
    if (check.installedVersion.empty())
        bad(Shortfall::LandscapeVersionUnknown,
            "Scène " + folder + " installée sans version dans " + folder + ".ini",
            "Landscape " + folder + " installed without a version in " + folder + ".ini");
    else
        good("Scène " + folder + " installée, version " + check.installedVersion,
             "Landscape " + folder + " installed, version " + check.installedVersion);
}

void PlanCheck::reference() {
    if (session.AllScenesRef.empty()) {
        neutral("Référentiel Aerhub non chargé : version non comparée",
                "Aerhub landscapes repository not loaded: version not compared");
        return;
    }
    const SceneRef* ref = named(session.AllScenesRef, check.landscapeFolder,
                                [](const SceneRef& r) -> const std::string& { return r.Name; });
    if (!ref) {
        neutral("Scène absente du référentiel Aerhub : version non comparée",
                "Landscape not in the Aerhub repository: version not compared");
        return;
    }
    check.referenceVersion = ref->Version;
    if (check.installedVersion.empty()) return; // said already
    if (trimControl(ref->Version) == trimControl(check.installedVersion))
        good("Version du référentiel Aerhub : " + ref->Version + ", la même",
             "Aerhub repository version: " + ref->Version + ", the same");
    else
        bad(Shortfall::OtherVersion,
            "Version du référentiel Aerhub : " + ref->Version + ", installée : " + check.installedVersion,
            "Aerhub repository version: " + ref->Version + ", installed: " + check.installedVersion);
}

void PlanCheck::verification() {
    const std::string& folder = check.landscapeFolder;
    int faults = 0;
    if (verified && verified->count(folder)) {
        faults = verified->at(folder);
    } else {
        Session minimum = session;
        setDetailLevel(minimum, 1);
        FaultCount count;
        verifyLandscape(host, minimum, count, ui, session.InstallDir, folder);
        faults = count.faults;
        if (verified) (*verified)[folder] = faults;
    }
    check.faults = faults;
    const std::string what = session.CheckContents ? pick("Vérification minimum avec contrôle du contenu",
                                                          "Minimum check with contents")
                                                   : pick("Vérification minimum", "Minimum check");
    const std::string n = std::to_string(faults);
    const std::string found = faults == 0   ? pick(" : aucun défaut", ": no fault")
                              : faults == 1 ? pick(" : 1 défaut", ": 1 fault")
                                            : pick(" : " + n + " défauts", ": " + n + " faults");
    if (faults == 0)
        good(what + found, what + found);
    else
        bad(Shortfall::LandscapeFaults, what + found, what + found);
}

void PlanCheck::glider(const FlightPlan& plan) {
    const std::string& name = plan.glider;
    if (name.empty()) {
        neutral("Planeur non précisé par le plan", "No glider named by the plan");
        return;
    }
    if (!isPlainName(name)) {
        bad(Shortfall::GliderRefused, "Nom de planeur refusé : \"" + name + "\" n'est pas un nom de dossier",
            "Glider name refused: \"" + name + "\" is not a folder name");
        return;
    }
    const std::string planes = session.InstallDir + "\\Planes";
    const std::string folder = entryNamed(subfolders(host, planes), name);
    check.gliderInstalled = !folder.empty();
    const std::string inClass = plan.gliderClass.empty() ? "" : " (" + plan.gliderClass + ")";
    if (!check.gliderInstalled) {
        bad(Shortfall::GliderMissing, "Planeur " + name + inClass + " non installé",
            "Glider " + name + inClass + " not installed");
        return;
    }
    good("Planeur " + folder + inClass + " installé", "Glider " + folder + inClass + " installed");
    const std::string& skin = plan.skin;
    if (skin.empty() || equalsNoCase(skin, "Default")) return;
    if (!isPlainName(skin)) {
        check.skinInstalled = false;
        bad(Shortfall::SkinMissing, "Nom de livrée refusé : \"" + skin + "\" n'est pas un nom de fichier",
            "Skin name refused: \"" + skin + "\" is not a file name");
        return;
    }
    const std::string found = entryNamed(skins(host, planes + "\\" + folder + "\\Skins"), skin);
    check.skinInstalled = !found.empty();
    if (found.empty())
        bad(Shortfall::SkinMissing, "Livrée " + skin + " non installée", "Skin " + skin + " not installed");
    else
        good("Livrée " + found + " installée", "Skin " + found + " installed");
}

void PlanCheck::simulator(const FlightPlan& plan) {
    const std::string installed =
        session.SimVersion.empty() ? pick("inconnue", "unknown") : session.SimVersion;
    if (plan.simulatorVersion.empty()) {
        neutral("Version du simulateur non précisée par le plan, installée : " + installed,
                "Simulator version not given by the plan, installed: " + installed);
        return;
    }
    const std::string fr =
        "Version du simulateur du plan : " + plan.simulatorVersion + ", installée : " + installed;
    const std::string en = "Plan's simulator version: " + plan.simulatorVersion + ", installed: " + installed;
    if (session.SimVersion.empty())
        neutral(fr, en);
    else if (newerVersion(plan.simulatorVersion, session.SimVersion))
        bad(Shortfall::NewerSimulator, fr, en);
    else
        good(fr, en);
}

void PlanCheck::verdict() {
    if (check.shortfalls.empty()) {
        good("Prêt à voler", "Ready to fly");
        return;
    }
    report.appendLine(pick("   - Pas prêt : ", "   - Not ready: ") +
                      shortfallsText(check.shortfalls, session));
}

} // namespace

std::optional<FlightPlan> parseFlightPlan(std::string_view bytes) {
    const std::string text = textFileToUtf8(bytes);
    FlightPlan plan;
    plan.landscape = iniValue(text, "Task", "Landscape");
    if (plan.landscape.empty()) return std::nullopt;
    plan.simulatorVersion = iniValue(text, "Version", "Condor version");
    plan.gliderClass = iniValue(text, "Plane", "Class");
    plan.glider = iniValue(text, "Plane", "Name");
    plan.skin = iniValue(text, "Plane", "Skin");
    // the turn points, as many as the task counts; where it does not, as long as they are named
    const std::string countText = iniValue(text, "Task", "Count");
    int count = -1;
    std::from_chars(countText.data(), countText.data() + countText.size(), count);
    for (int i = 0; i < std::min(count < 0 ? 100 : count, 100); ++i) {
        std::string name = iniValue(text, "Task", "TPName" + std::to_string(i));
        if (count < 0 && name.empty()) break;
        plan.turnPoints.push_back(std::move(name));
    }
    return plan;
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
}

namespace {
// Each shortfall's name for scripts and its few words in each language.
struct ShortfallWords {
    Shortfall shortfall;
    std::string_view key;
    const char* fr;
    const char* en;
};
constexpr ShortfallWords kShortfalls[] = {
    {Shortfall::NotAFlightPlan, "notAFlightPlan", "pas un plan de vol", "not a flight plan"},
    {Shortfall::Unreadable, "unreadable", "illisible", "unreadable"},
    {Shortfall::LandscapeRefused, "landscapeRefused", "nom de scène refusé", "landscape name refused"},
    {Shortfall::LandscapeMissing, "landscapeMissing", "scène absente", "landscape missing"},
    {Shortfall::LandscapeVersionUnknown, "landscapeVersionUnknown", "version de la scène inconnue",
     "landscape version unknown"},
    {Shortfall::OtherVersion, "otherVersion", "version autre que celle du référentiel",
     "version other than the repository's"},
    {Shortfall::LandscapeFaults, "landscapeFaults", "défauts dans la scène", "faults in the landscape"},
    {Shortfall::GliderRefused, "gliderRefused", "nom de planeur refusé", "glider name refused"},
    {Shortfall::GliderMissing, "gliderMissing", "planeur absent", "glider missing"},
    {Shortfall::SkinMissing, "skinMissing", "livrée absente", "skin missing"},
    {Shortfall::NewerSimulator, "newerSimulator", "simulateur plus ancien que le plan",
     "simulator older than the plan"},
};

// one row per shortfall, in the enumeration's order
constexpr bool inOrder() {
    for (size_t k = 0; k < std::size(kShortfalls); ++k)
        if (static_cast<size_t>(kShortfalls[k].shortfall) != k) return false;
    return std::size(kShortfalls) == static_cast<size_t>(Shortfall::NewerSimulator) + 1;
}
static_assert(inOrder());

const ShortfallWords& wordsOf(Shortfall shortfall) {
    return kShortfalls[static_cast<size_t>(shortfall)];
}
} // namespace

std::string shortfallsText(const std::vector<Shortfall>& shortfalls, const Session& session) {
    std::string text;
    for (Shortfall s : shortfalls) {
        const ShortfallWords& words = wordsOf(s);
        text += (text.empty() ? "" : ", ") + std::string(session.pick(words.fr, words.en));
    }
    return text;
}

std::string_view shortfallKey(Shortfall shortfall) {
    return wordsOf(shortfall).key;
}

FlightPlanCheck checkFlightPlan(Host& host, const Session& session, Report& report, Interaction& ui,
                                std::string_view path, VerifiedLandscapes* verified) {
    FlightPlanCheck check;
    check.path = path;
    PlanCheck c{host, session, ui, verified, check, KeptReport(report, check.lines)};
    c.header();
    check.plan = c.read();
    if (!check.plan) return check;
    const FlightPlan& plan = *check.plan;
    c.task(plan);
    c.landscape(plan);
    if (check.landscapeInstalled) {
        c.reference();
        c.verification();
    }
    c.glider(plan);
    c.simulator(plan);
    c.verdict();
    return check;
}

namespace {
void addFlightPlans(Host& host, const std::string& folder, int depth, std::vector<std::string>& found) {
    std::vector<std::string> below;
    host.enumerate(folder + "\\*", attr::Directory, [&](const DirEntry& e) {
        if (e.isDotOrDotDot() || startsWith(e.name, ".")) return;
        if (!e.isDirectory()) {
            if (endsWith(foldCase(e.name), ".fpl")) found.push_back(folder + "\\" + e.name);
        } else if (!(e.attributes & attr::ReparsePoint) && depth < kDeepestFolder) {
            below.push_back(e.name); // a linked folder could lead back up
        }
    });
    for (const std::string& name : below)
        addFlightPlans(host, folder + "\\" + name, depth + 1, found);
}
} // namespace

std::vector<std::string> findFlightPlans(Host& host, const Session& session) {
    std::vector<std::string> found;
    if (!session.UserDir.empty()) addFlightPlans(host, session.UserDir + "\\FlightPlans", 0, found);
    // the installation's, unless it is the user's folder
    if (!session.InstallDir.empty() && !equalsNoCase(session.InstallDir, session.UserDir))
        addFlightPlans(host, session.InstallDir + "\\FlightPlans", 0, found);
    return found;
}

std::vector<std::vector<std::string>> flightPlanRows(Host& host, const Session& session, Interaction& ui) {
    const std::vector<std::string> paths = findFlightPlans(host, session);
    std::vector<std::vector<std::string>> rows;
    VerifiedLandscapes verified;
    int index = 0;
    for (const std::string& path : paths) {
        ui.progressItem(++index, static_cast<int>(paths.size()), fileNamePart(path));
        LinesReport unseen;
        const FlightPlanCheck check = checkFlightPlan(host, session, unseen, ui, path, &verified);
        rows.push_back(
            {path, check.plan ? check.plan->landscape : "", check.plan ? check.plan->glider : "",
             check.ready() ? session.pick("prêt", "ready") : shortfallsText(check.shortfalls, session)});
    }
    return rows;
}

} // namespace voltisk
