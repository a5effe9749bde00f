#include "app/flightplans/FlightPlan.h"

#include "app/flightplans/PlanTexts.h"
#include "app/flightplans/SimulatorRelease.h"
#include "host/Host.h"
#include "host/text/Ini.h"
#include "host/text/Text.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Verification.h"

#include <algorithm>
#include <charconv>

namespace voltisk {

namespace {

using T = PlanText;

// A plan is a few kilobytes; a file many times that is something else dropped by mistake.
constexpr size_t kLargestPlan = 1 << 20;
// Sub-folders of the FlightPlans folders are entered this deep at most.
// A task's turn points are looked for up to this index, whatever its Count says.
constexpr int kMostTurnPoints = 1000;
// The newer simulator keeps this many characters of a turn point's name
// (the plan format as lordfolken's write-up on GitHub describes it, section 14).
constexpr size_t kTurnPointNameKept = 16;
// A summary names this many faults, then says how many more there are.
constexpr size_t kFaultsNamed = 5;

// What a name from a plan names among `items` (folder entries, reference rows), as it is spelt
// there: the same spelling first, else one differing in case only, as the file system would
// take it. Nullptr when none.
template <typename Item, typename NameOf>
const Item* named(const std::vector<Item>& items, std::string_view name, NameOf nameOf) {
    // Two passes let an exact spelling win wherever it stands: for "AA3" among {"aa3", "AA3"} the
    // second entry is returned, where one case-blind pass would stop at the first. The pointer
    // leads into items and is valid only while that vector is unchanged.
    for (const Item& item : items)
        if (nameOf(item) == name) return &item;
    for (const Item& item : items)
        if (equalsNoCase(nameOf(item), name)) return &item;
    return nullptr;
}

// The folder entry a name from a plan names; empty when none.
std::string entryNamed(const std::vector<std::string>& entries, std::string_view name) {
    // Returns a copy because callers pass temporary lists, such as the result of subfolders(); a
    // pointer into one would not outlive the statement.
    const std::string* entry =
        named(entries, name, [](const std::string& e) -> const std::string& { return e; });
    return entry ? *entry : std::string();
}

std::vector<std::string> subfolders(Host& host, const std::string& folder) {
    std::vector<std::string> names;
    // The Directory attribute adds folders to the listing without leaving files out, so
    // isDirectory() does the selecting. Without the second test "." and ".." would count as names.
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
        // Drops the four characters of ".dds" so that the names compare directly with the plan's
        // Skin value.
        names.emplace_back(file.substr(0, file.size() - 4));
    }
    return names;
}

// "de Kras.apt", "d'Alpes-Maritimes.apt": French elides "de" before a vowel (an "h" may be
// aspirated, "de Hautes-Alpes": it is left whole).
std::string frenchOf(const std::string& name) {
    size_t i = 0;
    const char32_t first = decodeUtf8(name, i);
    static const std::u32string kVowels = U"aeiouyAEIOUYàâäéèêëîïôöùûüÀÂÄÉÈÊËÎÏÔÖÙÛÜ";
    return (!name.empty() && kVowels.find(first) != std::u32string::npos ? "d'" : "de ") + name;
}

// Writes to the report and keeps what it wrote.
class KeptReport : public Report {
  public:
    // Both arguments are held by reference, so the report and the line list must outlive this
    // object. Two of these may feed the same list, as in checkFlightPlan; its lines then stay in
    // the order written.
    KeptReport(Report& report, std::vector<std::string>& lines) : m_report(report), m_lines(lines) {}
    void appendLine(std::string_view line) override {
        m_report.appendLine(line);
        m_lines.emplace_back(line);
    }
    // The colour is passed on but not kept: the kept lines are plain text.
    void setRed(bool red) override { m_report.setRed(red); }

  private:
    Report& m_report;
    std::vector<std::string>& m_lines;
};

// One plan's check, section by section.
struct PlanCheck {
    // The first six members are filled by position in checkFlightPlan, so their order must match
    // the braces there. The initialiser of fr reads session, which therefore has to be declared
    // above it.
    Host& host;
    const Session& session;
    Interaction& ui;
    // Null when the caller keeps no findings between plans; verification() then fills the object
    // passed to it.
    VerifiedLandscapes* verified;
    FlightPlanCheck& check;
    KeptReport report;
    bool fr = session.french();
    // airfield() relies on this being set, so verification() has to run first.
    const VerificationFindings* findings = nullptr; // of the landscape, once verified

    template <class... Args> std::string say(T key, const Args&... args) const {
        return voltisk::say(key, fr, args...);
    }
    void good(const std::string& text) { report.appendLine("   + " + text); }
    void bad(Shortfall shortfall, const std::string& text) {
        if (std::find(check.shortfalls.begin(), check.shortfalls.end(), shortfall) == check.shortfalls.end())
            check.shortfalls.push_back(shortfall);
        report.appendLine("   - " + text);
    }
    void neutral(const std::string& text) { report.appendLine("   * " + text); }

    void header();
    std::optional<FlightPlan> read();
    void task(const FlightPlan& plan);
    void landscape(const FlightPlan& plan);
    void reference();
    void verification(VerificationFindings& own);
    void airfields(const FlightPlan& plan);
    void airfield(const TurnPoint& point, int last);
    void glider(const FlightPlan& plan);
    void simulator(const FlightPlan& plan);
    void retainedPlan();
    void verdict();
};

void PlanCheck::header() {
    const std::string name(fileNamePart(check.path));
    report.appendLine(std::string(44, '_'));
    const auto date = host.modificationTime(check.path);
    const std::string when = date ? host.formatDateTime(*date) : std::string();
    report.setRed(true);
    report.appendLine(when.empty() ? say(T::PlanTitle, name) : say(T::PlanTitleOf, name, when));
    report.setRed(false);
    report.appendLine(say(T::PlanFile, check.path));
}

std::optional<FlightPlan> PlanCheck::read() {
    // what is read decides, not the size the folder gives: the file may change in between, and
    // some files say 0 bytes and hold more
    if (host.fileSize(check.path) < 0) {
        bad(Shortfall::Unreadable, say(T::FileNotFound));
        return std::nullopt;
    }
    const Expected<std::string> bytes = host.readStart(check.path, kLargestPlan + 1);
    if (!bytes) {
        bad(Shortfall::Unreadable, say(T::FileUnreadable));
        return std::nullopt;
    }
    if (bytes->empty()) {
        // what a download that needed a login leaves (the plan format's write-up, section 14.1)
        bad(Shortfall::EmptyFile, say(T::EmptyFile));
        return std::nullopt;
    }
    if (bytes->size() > kLargestPlan) {
        bad(Shortfall::TooLarge, say(T::TooLargeForAPlan, kLargestPlan));
        return std::nullopt;
    }
    std::optional<FlightPlan> plan = parseFlightPlan(*bytes);
    if (!plan) bad(Shortfall::NotAFlightPlan, say(T::NotAFlightPlan));
    return plan;
}

void PlanCheck::task(const FlightPlan& plan) {
    std::string points;
    for (size_t k = 0; k < plan.turnPoints.size(); ++k)
        points += (k ? ", " : "") + plan.turnPoints[k].name;
    const size_t count = plan.turnPoints.size();
    report.appendLine(plan.turnPoints.empty() ? say(T::Task, plan.landscape)
                                              : say(T::TaskWithPoints, plan.landscape, count, points));
    if (plan.announcedTurnPoints > static_cast<int>(count))
        bad(Shortfall::TurnPointsMissing, say(T::TurnPointsAnnounced, plan.announcedTurnPoints, count));
}

void PlanCheck::landscape(const FlightPlan& plan) {
    const std::string& name = plan.landscape;
    if (!isPlainName(name)) {
        bad(Shortfall::LandscapeRefused, say(T::LandscapeNameRefused, name));
        return;
    }
    check.landscapeFolder = entryNamed(landscapeNames(host, session), name);
    check.landscapeInstalled = !check.landscapeFolder.empty();
    if (!check.landscapeInstalled) {
        bad(Shortfall::LandscapeMissing, say(T::LandscapeNotInstalled, name));
        return;
    }
    const std::string& folder = check.landscapeFolder;
    const std::string ini = session.InstallDir + "\\Landscapes\\" + folder + "\\" + folder + ".ini";
    if (host.fileExists(ini)) {
        Expected<std::string> version = host.readIniKey(ini, "General", "Version");
        if (!version) {
            bad(Shortfall::LandscapeVersionUnknown, say(T::LandscapeIniUnreadable, folder));
            return;
        }
        check.installedVersion = std::move(version).orThrow();
    }
    if (check.installedVersion.empty())
        bad(Shortfall::LandscapeVersionUnknown, say(T::LandscapeWithoutVersion, folder));
    else
        good(say(T::LandscapeInstalled, folder, check.installedVersion));
}

void PlanCheck::reference() {
    if (session.AllScenesRef.empty()) {
        neutral(say(T::ReferenceNotLoaded));
        return;
    }
    const SceneRef* ref = named(session.AllScenesRef, check.landscapeFolder,
                                [](const SceneRef& r) -> const std::string& { return r.Name; });
    if (!ref) {
        neutral(say(T::NotInReference));
        return;
    }
    check.referenceVersion = ref->Version;
    if (check.installedVersion.empty()) return; // said already
    if (trimControl(ref->Version) == trimControl(check.installedVersion))
        good(say(T::ReferenceSame, ref->Version));
    else
        bad(Shortfall::OtherVersion, say(T::ReferenceOther, ref->Version, check.installedVersion));
}

// The landscape's verification at the minimum level, summed up in a line that names what it
// found; a check that could not run to its end says so, never "no fault".
void PlanCheck::verification(VerificationFindings& own) {
    const std::string& folder = check.landscapeFolder;
    findings = verified ? verified->find(folder) : nullptr;
    if (!findings) {
        VerificationFindings& found = verified ? verified->add(folder) : own;
        Session minimum = session;
        setDetailLevel(minimum, 1);
        LinesReport unseen;
        verifyLandscape(host, minimum, unseen, ui, session.InstallDir, folder, &found);
        findings = &found;
    }
    const std::vector<std::string>& faults = findings->faults;
    check.faults = static_cast<int>(faults.size());
    check.faultWords = faults;
    check.landscapeChecked = !findings->airports || findings->airports->checked;
    const std::string what = say(session.CheckContents ? T::MinimumCheckWithContents : T::MinimumCheck);
    if (!check.landscapeChecked && findings->airports->tooLarge)
        bad(Shortfall::LandscapeUnchecked,
            say(T::IncompleteAptTooLarge, what, folder, kLargestAirportFile >> 20));
    else if (!check.landscapeChecked)
        bad(Shortfall::LandscapeUnchecked, say(T::IncompleteNoCopy, what, findings->airports->workingCopy));
    if (faults.empty()) {
        if (check.landscapeChecked) good(say(T::NoFault, what));
        return;
    }
    std::string named;
    for (size_t k = 0; k < faults.size() && k < kFaultsNamed; ++k)
        named += (k ? ", " : "") + faults[k];
    if (faults.size() > kFaultsNamed) named += say(T::AndMore, faults.size() - kFaultsNamed);
    bad(Shortfall::LandscapeFaults,
        faults.size() == 1 ? say(T::OneFault, what, named) : say(T::Faults, what, faults.size(), named));
}

// Every turn point flagged as an airfield must be an airport of the landscape with its two
// object files: the simulator stops with "Airport is not installed" on one that is not (a
// public Condor 2 plan generator's notes).
void PlanCheck::airfields(const FlightPlan& plan) {
    if (plan.turnPoints.empty()) return;
    const int last = std::max(plan.announcedTurnPoints, plan.turnPoints.back().index + 1) - 1;
    // an airborne start takes off from no airfield: Condor 3's planner writes its take-off point
    // as "NewTP" flagged as an airfield, and the simulator opens and flies such a plan (the plan
    // format's write-up, sections 5.6, 7, 11 and 14.1)
    const bool airborne =
        session.profile().airborneStartsAnywhere && plan.startType == FlightPlan::kAirborneStart;
    for (const TurnPoint& point : plan.turnPoints) {
        if (!point.airport) continue;
        if (airborne && point.index == 0)
            neutral(say(T::AirborneStart, point.name));
        else
            airfield(point, last);
    }
}

void PlanCheck::airfield(const TurnPoint& point, int last) {
    AirfieldCheck result;
    result.turnPoint = point.index;
    result.name = point.name;
    const std::string role = point.index == 0      ? say(T::TakeOff)
                             : point.index == last ? say(T::Finish)
                                                   : std::string();
    const std::string airfield = say(T::Airfield, point.name, point.index, role);
    const std::string apt = check.landscapeFolder + ".apt";
    // "de Kras.apt", "d'AA3.apt" in French: the file alone in English
    const std::string ofApt = frenchOf(apt);
    const Words ofTheFile{ofApt, apt};
    if (!findings->airports) {
        bad(Shortfall::AirportMissing, say(T::AirportFileMissing, airfield, apt));
    } else if (!findings->airports->checked) {
        neutral(say(T::AirfieldNotChecked, airfield));
    } else {
        const std::vector<Airport>& airports = findings->airports->airports;
        const Airport* airport =
            named(airports, point.name, [](const Airport& a) -> const std::string& { return a.name; });
        std::vector<const Airport*> cut; // airports whose name the plan holds cut short
        // (a name's characters are the columns a terminal gives it)
        if (!airport && terminalColumns(point.name) == kTurnPointNameKept)
            for (const Airport& a : airports)
                if (terminalColumns(a.name) > kTurnPointNameKept &&
                    equalsNoCase(
                        std::string_view(a.name).substr(0, characterStart(a.name, kTurnPointNameKept)),
                        point.name))
                    cut.push_back(&a);
        if (!airport && cut.size() == 1) {
            airport = cut.front();
            result.cutName = true;
        }
        if (airport) {
            result.airport = airport->name;
            result.complete = airport->complete();
            result.checked = true;
            const std::string shortened = result.cutName ? say(T::NameCut, airport->name) : std::string();
            if (airport->complete()) {
                good(say(T::AirfieldComplete, airfield, shortened, apt));
            } else {
                std::string lacking;
                if (!airport->ground) lacking = airport->name + "G.c3d";
                if (!airport->objects) lacking += (lacking.empty() ? "" : ", ") + airport->name + "O.c3d";
                bad(Shortfall::AirportIncomplete, say(T::AirfieldWithout, airfield, shortened, apt, lacking));
            }
        } else if (cut.size() > 1) {
            std::string names;
            for (const Airport* a : cut)
                names += (names.empty() ? "" : ", ") + a->name;
            neutral(say(T::AirfieldAmbiguous, airfield, cut.size(), names, ofTheFile));
        } else {
            result.checked = true;
            bad(Shortfall::AirportMissing, say(T::AirfieldMissing, airfield, ofTheFile));
        }
    }
    check.airfields.push_back(std::move(result));
}

void PlanCheck::glider(const FlightPlan& plan) {
    const std::string& name = plan.glider;
    if (name.empty()) {
        neutral(say(T::NoGliderNamed));
        return;
    }
    if (!isPlainName(name)) {
        bad(Shortfall::GliderRefused, say(T::GliderNameRefused, name));
        return;
    }
    const std::string planes = session.InstallDir + "\\Planes";
    const std::string folder = entryNamed(subfolders(host, planes), name);
    check.gliderInstalled = !folder.empty();
    const std::string inClass = plan.gliderClass.empty() ? "" : " (" + plan.gliderClass + ")";
    if (!check.gliderInstalled) {
        bad(Shortfall::GliderMissing, say(T::GliderNotInstalled, name, inClass));
        return;
    }
    good(say(T::GliderInstalled, folder, inClass));
    const std::string& skin = plan.skin;
    if (skin.empty() || equalsNoCase(skin, "Default")) return;
    if (!isPlainName(skin)) {
        check.skinInstalled = false;
        bad(Shortfall::SkinMissing, say(T::SkinNameRefused, skin));
        return;
    }
    const std::string found = entryNamed(skins(host, planes + "\\" + folder + "\\Skins"), skin);
    check.skinInstalled = !found.empty();
    if (found.empty())
        bad(Shortfall::SkinMissing, say(T::SkinNotInstalled, skin));
    else
        good(say(T::SkinInstalled, found));
}

// The plan's release against the installed one, both read as codes or dotted text. A plan of
// a later release of the same generation counts against it, one of another generation cannot
// be flown at all, and a Condor 1 plan (which Condor 2 reads) is only shown.
void PlanCheck::simulator(const FlightPlan& plan) {
    const std::optional<SimulatorRelease> installed = readSimulatorRelease(session.SimVersion);
    const std::string installedShown = session.SimVersion.empty() ? say(T::Unknown)
                                       : installed                ? installed->shown()
                                                                  : session.SimVersion;
    if (plan.simulatorVersion.empty()) {
        neutral(say(T::NoPlanVersion, installedShown));
        return;
    }
    const std::optional<SimulatorRelease> planned = readSimulatorRelease(plan.simulatorVersion);
    if (!planned || planned->generation() < 1) {
        neutral(say(T::PlanVersionOfNoKnownForm, plan.simulatorVersion, installedShown));
        return;
    }
    const std::string versions = say(T::PlanVersion, planned->shown(), installedShown);
    if (!installed) {
        neutral(versions);
        return;
    }
    if (planned->generation() == installed->generation()) {
        if (laterRelease(*planned, *installed))
            bad(Shortfall::NewerSimulator, versions);
        else
            good(versions);
    } else if (planned->generation() == 1 && installed->generation() == 2) {
        neutral(say(T::PlanForCondor1, planned->dotted(), installedShown));
    } else {
        bad(Shortfall::OtherSimulator,
            say(T::PlanForOtherSimulator, planned->generation(), planned->dotted(), installed->generation()));
    }
}

// The last pilot's retained plan is the one Free Flight opens at start. Where the generation is
// known to reset such a plan whose landscape it does not load (Condor 3: "Load flight plan error /
// Probably landscape not installed", then a default landscape that may be missing too, and a flight
// planner that no longer opens: intercipere/Condor3-Brandenburg, NEUKARTE.md, "Was Condor zum
// Laden einer Landschaft braucht" 1, tested in the simulator), the pilot is told, with the way out.
void PlanCheck::retainedPlan() {
    const LandscapeLoader* loader = session.profile().loader;
    if (!loader || !loader->resetsFailedRetainedPlan) return;
    const bool loads = check.landscapeInstalled && findings && findings->refusals.empty();
    if (loads) return;
    const std::vector<std::string> retained = lastPilotPlans(host, session);
    if (std::none_of(retained.begin(), retained.end(),
                     [&](const std::string& path) { return equalsNoCase(path, check.path); }))
        return;
    const std::string why = say(check.landscapeInstalled ? T::DoesNotLoad : T::IsNotInstalled);
    const std::string& name = check.landscapeInstalled ? check.landscapeFolder : check.plan->landscape;
    bad(Shortfall::PlannerBlocked, say(T::RetainedPlanBlocks, name, why, check.path));
}

void PlanCheck::verdict() {
    if (check.shortfalls.empty()) {
        good(say(T::ReadyToFly));
        return;
    }
    report.appendLine(say(T::NotReady, shortfallsText(check.shortfalls, fr)));
}

} // namespace

// Names come in task order. A missing point leaves no gap, so a position in this list need not
// equal the point's index.
std::vector<std::string> FlightPlan::turnPointNames() const {
    std::vector<std::string> names;
    for (const TurnPoint& point : turnPoints)
        names.push_back(point.name);
    return names;
}

namespace {
// A count or a code as a plan writes it: digits alone; nullopt for anything else.
std::optional<int> wholeNumber(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<FlightPlan> parseFlightPlan(std::string_view bytes) {
    const IniText ini(textFileToUtf8(bytes));
    FlightPlan plan;
    plan.landscape = ini.value("Task", "Landscape");
    if (plan.landscape.empty()) return std::nullopt;
    plan.simulatorVersion = ini.value("Version", "Condor version");
    plan.gliderClass = ini.value("Plane", "Class");
    plan.glider = ini.value("Plane", "Name");
    plan.skin = ini.value("Plane", "Skin");
    plan.startType = wholeNumber(ini.value("GameOptions", "StartType")).value_or(-1);
    // the turn points the task counts (those it holds; a missing one is said by the check);
    // where it counts none, as long as they come
    const int count = wholeNumber(ini.value("Task", "Count")).value_or(-1);
    plan.announcedTurnPoints = count;
    for (int i = 0; i < std::min(count < 0 ? kMostTurnPoints : count, kMostTurnPoints); ++i) {
        const std::string n = std::to_string(i);
        std::optional<std::string> name = ini.find("Task", "TPName" + n);
        if (!name) {
            if (count < 0) break;
            continue;
        }
        plan.turnPoints.push_back(
            {i, std::move(*name), trimControl(ini.value("Task", "TPAirport" + n)) == "1"});
    }
    return plan;
}

// True when the name can be a single folder or file name with no path in it. Windows drops a
// trailing dot or space, so "AA3." would reach the folder AA3 under another spelling; such names
// are refused along with the empty and the relative ones.
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of accented letters are negative and would fall below
        // 0x20 without this cast, refusing a name such as "Crépin".
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
}

namespace {
// Each shortfall's name for scripts and its few words.
struct ShortfallWords {
    Shortfall shortfall;
    std::string_view key;
    PlanText words;
};
constexpr ShortfallWords kShortfalls[] = {
    {Shortfall::NotAFlightPlan, "notAFlightPlan", T::ShortNotAFlightPlan},
    {Shortfall::EmptyFile, "emptyFile", T::ShortEmptyFile},
    {Shortfall::TooLarge, "tooLarge", T::ShortTooLarge},
    {Shortfall::Unreadable, "unreadable", T::ShortUnreadable},
    {Shortfall::TurnPointsMissing, "turnPointsMissing", T::ShortTurnPointsMissing},
    {Shortfall::LandscapeRefused, "landscapeRefused", T::ShortLandscapeRefused},
    {Shortfall::LandscapeMissing, "landscapeMissing", T::ShortLandscapeMissing},
    {Shortfall::LandscapeVersionUnknown, "landscapeVersionUnknown", T::ShortLandscapeVersionUnknown},
    {Shortfall::OtherVersion, "otherVersion", T::ShortOtherVersion},
    {Shortfall::LandscapeFaults, "landscapeFaults", T::ShortLandscapeFaults},
    {Shortfall::LandscapeUnchecked, "landscapeUnchecked", T::ShortLandscapeUnchecked},
    {Shortfall::AirportMissing, "airportMissing", T::ShortAirportMissing},
    {Shortfall::AirportIncomplete, "airportIncomplete", T::ShortAirportIncomplete},
    {Shortfall::GliderRefused, "gliderRefused", T::ShortGliderRefused},
    {Shortfall::GliderMissing, "gliderMissing", T::ShortGliderMissing},
    {Shortfall::SkinMissing, "skinMissing", T::ShortSkinMissing},
    {Shortfall::NewerSimulator, "newerSimulator", T::ShortNewerSimulator},
    {Shortfall::OtherSimulator, "otherSimulator", T::ShortOtherSimulator},
    {Shortfall::PlannerBlocked, "plannerBlocked", T::ShortPlannerBlocked},
};

// one row per shortfall, in the enumeration's order
constexpr bool inOrder() {
    for (size_t k = 0; k < std::size(kShortfalls); ++k)
        if (static_cast<size_t>(kShortfalls[k].shortfall) != k) return false;
    return std::size(kShortfalls) == static_cast<size_t>(Shortfall::PlannerBlocked) + 1;
}
static_assert(inOrder());

const ShortfallWords& wordsOf(Shortfall shortfall) {
    // Indexes by the enumerator's value without a search, which is valid because the assertion
    // above ties each row to its value.
    return kShortfalls[static_cast<size_t>(shortfall)];
}
} // namespace

std::string shortfallsText(const std::vector<Shortfall>& shortfalls, bool french) {
    std::string text;
    for (Shortfall s : shortfalls) {
        text += (text.empty() ? "" : ", ") + say(wordsOf(s).words, french);
    }
    return text;
}

std::string_view shortfallKey(Shortfall shortfall) {
    return wordsOf(shortfall).key;
}

// Defined here, where Verification.h makes VerificationFindings a complete type: destroying the
// unique_ptr entries needs that.
VerifiedLandscapes::VerifiedLandscapes() = default;
VerifiedLandscapes::~VerifiedLandscapes() = default;

// Null means not verified yet, which is different from findings without faults.
const VerificationFindings* VerifiedLandscapes::find(const std::string& folder) const {
    const auto it = m_found.find(folder);
    return it == m_found.end() ? nullptr : it->second.get();
}

VerificationFindings& VerifiedLandscapes::add(const std::string& folder) {
    auto& found = m_found[folder];
    // Replaces what was stored for this folder, so a pointer from an earlier find() of it becomes
    // invalid. Findings of other folders stay where they are, each being its own allocation.
    found = std::make_unique<VerificationFindings>();
    return *found;
}

std::vector<std::string> VerifiedLandscapes::folders() const {
    std::vector<std::string> names;
    for (const auto& [name, findings] : m_found)
        names.push_back(name);
    return names;
}

OtherInstallations otherInstallations(std::vector<Session> sessions) {
    OtherInstallations others;
    // Each session moves into a new element with its own store of verified landscapes, so findings
    // stay apart even where two installations have a landscape folder of the same name.
    for (Session& session : sessions)
        others.emplace_back().session = std::move(session);
    return others;
}

namespace {
// The installation a plan is checked against: the one of the generation it was made for where
// that is another one installed here, else the session's own.
OtherInstallation* installationFor(const FlightPlan& plan, const Session& session,
                                   OtherInstallations* others) {
    const std::optional<SimulatorRelease> planned = readSimulatorRelease(plan.simulatorVersion);
    // Null keeps the shown installation in use: no others were given, the plan's version cannot be
    // read, or the generation already matches.
    if (!others || !planned || planned->generation() == session.profile().releaseMajor) return nullptr;
    // The first match wins. The returned pointer leads into this vector, which must not grow while
    // the check uses it.
    for (OtherInstallation& other : *others)
        if (other.session.profile().releaseMajor == planned->generation()) return &other;
    return nullptr;
}
} // namespace

FlightPlanCheck checkFlightPlan(Host& host, const Session& shown, Report& report, Interaction& ui,
                                std::string_view path, VerifiedLandscapes* shownVerified,
                                OtherInstallations* others) {
    FlightPlanCheck check;
    check.path = path;
    PlanCheck reading{host, shown, ui, shownVerified, check, KeptReport(report, check.lines)};
    reading.header();
    check.plan = reading.read();
    if (!check.plan) {
        reading.verdict(); // what stands in the way, as for every plan
        return check;
    }
    const FlightPlan& plan = *check.plan;
    OtherInstallation* other = installationFor(plan, shown, others);
    const Session& session = other ? other->session : shown;
    VerifiedLandscapes* verified = other ? &other->verified : shownVerified;
    PlanCheck c{host, session, ui, verified, check, KeptReport(report, check.lines)};
    check.checkedAgainst = session.Simulator;
    check.installedSimulator = session.SimVersion;
    if (other) {
        const std::string name(session.profile().name);
        c.neutral(c.say(T::CheckedAgainst, name, session.InstallDir));
    }
    c.task(plan);
    c.landscape(plan);
    VerificationFindings own; // when no one keeps them for the next plan
    if (check.landscapeInstalled) {
        c.reference();
        c.verification(own);
        c.airfields(plan);
    }
    c.glider(plan);
    c.simulator(plan);
    c.retainedPlan();
    c.verdict();
    return check;
}

// ---- Where the plans are

std::string_view planKindKey(PlanKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. The return after the switch covers a value outside the enumeration.
    switch (kind) {
    case PlanKind::LastPilot:
        return "lastPilot";
    case PlanKind::Pilot:
        return "pilot";
    case PlanKind::Saved:
        return "flightPlans";
    case PlanKind::Race:
        return "race";
    }
    return "";
}

std::string planKindText(PlanKind kind, bool french) {
    switch (kind) {
    case PlanKind::LastPilot:
        return say(T::LastPilotsPlan, french);
    case PlanKind::Pilot:
        return say(T::PilotsPlan, french);
    case PlanKind::Saved:
        return say(T::SavedPlan, french);
    case PlanKind::Race:
        return say(T::NetworkRace, french);
    }
    return "";
}

namespace {
void addFlightPlans(Host& host, const std::string& folder, int depth, std::vector<FoundPlan>& found,
                    std::vector<SkippedPlan>* skipped) {
    // Sub-folders are collected first and entered once this listing has ended, so a folder's own
    // plans come before those below it.
    std::vector<std::string> below;
    host.enumerate(folder + "\\*", attr::Directory | attr::LeftOut, [&](const DirEntry& e) {
        if (e.isDotOrDotDot() || startsWith(e.name, ".")) return;
        // The name is folded first so that ".FPL" counts as well.
        const bool plan = endsWith(foldCase(e.name), ".fpl");
        // Tested before the folder test. Such an entry is recorded only if it is named like a plan
        // and the caller passed a list; a null skipped drops it.
        if (e.leftOut != DirEntry::LeftOut::No) {
            if (plan && skipped)
                skipped->push_back({folder + "\\" + e.name, e.leftOut == DirEntry::LeftOut::Name
                                                                ? SkippedPlan::Why::Name
                                                                : SkippedPlan::Why::DanglingLink});
        } else if (!e.isDirectory()) {
            if (plan) found.push_back({folder + "\\" + e.name, PlanKind::Saved});
        } else if (!(e.attributes & attr::ReparsePoint)) { // a linked folder could lead back up
            // The start folder has depth 0. With a limit of 3, say, folders are entered from
            // depths 0, 1 and 2, and one met at depth 3 is recorded as too deep.
            if (depth < kDeepestPlanFolder)
                below.push_back(e.name);
            else if (skipped)
                skipped->push_back({folder + "\\" + e.name, SkippedPlan::Why::TooDeep});
        }
    });
    for (const std::string& name : below)
        addFlightPlans(host, folder + "\\" + name, depth + 1, found, skipped);
}

// The race plans of a RaceResults folder ("Race <id> on <yyyy.mm.dd>.fpl" beside its ".csv":
// the plan format as lordfolken's write-up on GitHub describes it, appendix A).
void addRacePlans(Host& host, const std::string& folder, std::vector<FoundPlan>& found) {
    for (const std::string& path : host.listMatchingFiles(folder, "*.fpl"))
        found.push_back({path, PlanKind::Race});
}

// A name's words, folded and sorted: "Ann Lefèvre" and "Lefèvre_Ann" have the same.
std::vector<std::string> nameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word, and empty words are dropped, so "B__A" and " A B" give
    // the same two words. Splitting by byte suits UTF-8, where no byte of an accented letter
    // equals a space or an underscore.
    for (char c : std::string(name) + ' ') {
        if (c == ' ' || c == '_') {
            if (!word.empty()) words.push_back(foldCase(word));
            word.clear();
        } else {
            word += c;
        }
    }
    std::sort(words.begin(), words.end());
    return words;
}

// Which pilot folder is the last pilot's: for a generation whose LastPlayer names the folder,
// the folder of that name (in any case, as Windows finds it); else the one whose name has the
// pilot's words. Only folder names are compared: the registry's value is never joined to a path.
class LastPilot {
  public:
    explicit LastPilot(const Session& session)
        : m_name(session.LastPlayer), m_isFolder(session.profile().lastPilotNamesItsFolder),
          m_words(nameWords(session.LastPlayer)) {}
    bool known() const { return !m_words.empty(); }
    bool isFolder(const std::string& pilot) const {
        if (!known()) return false;
        return m_isFolder ? equalsNoCase(pilot, m_name) : nameWords(pilot) == m_words;
    }

  private:
    std::string m_name;
    bool m_isFolder;
    std::vector<std::string> m_words;
};

// The retained plan of each pilot folder of a Pilots folder, `Pilots\<pilot>\Flightplan.fpl`
// (folders named like "Wollschlegel_Philipp": the plan format's write-up, section 2 and
// appendix A), the last pilot's marked as such.
void addPilotPlans(Host& host, const std::string& pilots, const LastPilot& lastPilot,
                   std::vector<FoundPlan>& found) {
    for (const std::string& pilot : subfolders(host, pilots)) {
        if (startsWith(pilot, ".")) continue;
        const bool last = lastPilot.isFolder(pilot);
        for (const std::string& path : host.listMatchingFiles(pilots + "\\" + pilot, "*.fpl"))
            if (equalsNoCase(fileNamePart(path), "Flightplan.fpl"))
                found.push_back({path, last ? PlanKind::LastPilot : PlanKind::Pilot});
    }
}

// The user's folder, then the installation's unless it is the same.
std::vector<std::string> dataFolders(const Session& session) {
    std::vector<std::string> folders;
    if (!session.UserDir.empty()) folders.push_back(session.UserDir);
    if (!session.InstallDir.empty() && !equalsNoCase(session.InstallDir, session.UserDir))
        folders.push_back(session.InstallDir);
    return folders;
}

// The Pilots folders the simulator reads its pilots from: the user folder's, and the
// installation's where the generation uses it.
std::vector<std::string> pilotFolders(const Session& session) {
    std::vector<std::string> folders;
    for (const std::string& folder : dataFolders(session))
        if (folder == session.UserDir || session.profile().installationPilotsUsed)
            folders.push_back(folder + "\\Pilots");
    return folders;
}
} // namespace

std::vector<FoundPlan> findFlightPlans(Host& host, const Session& session,
                                       std::vector<SkippedPlan>* skipped) {
    const LastPilot lastPilot(session);
    std::vector<FoundPlan> retained, saved, races;
    for (const std::string& pilots : pilotFolders(session))
        addPilotPlans(host, pilots, lastPilot, retained);
    for (const std::string& folder : dataFolders(session)) {
        addFlightPlans(host, folder + "\\FlightPlans", 0, saved, skipped);
        addRacePlans(host, folder + "\\RaceResults", races);
    }
    // the last pilot's first: it is the one the simulator loads
    std::stable_partition(retained.begin(), retained.end(),
                          [](const FoundPlan& p) { return p.kind == PlanKind::LastPilot; });
    std::vector<FoundPlan> found = std::move(retained);
    found.insert(found.end(), saved.begin(), saved.end());
    found.insert(found.end(), races.begin(), races.end());
    return found;
}

std::vector<std::string> lastPilotPlans(Host& host, const Session& session) {
    const LastPilot lastPilot(session);
    std::vector<FoundPlan> retained;
    if (lastPilot.known())
        for (const std::string& pilots : pilotFolders(session))
            addPilotPlans(host, pilots, lastPilot, retained);
    std::vector<std::string> paths;
    for (const FoundPlan& plan : retained)
        if (plan.kind == PlanKind::LastPilot) paths.push_back(plan.path);
    return paths;
}

std::vector<CheckedPlan> checkFoundFlightPlans(Host& host, const Session& session, Interaction& ui,
                                               std::vector<SkippedPlan>* skipped,
                                               OtherInstallations* others) {
    const std::vector<FoundPlan> found = findFlightPlans(host, session, skipped);
    std::vector<CheckedPlan> checked;
    // Shared by the whole loop, so ten plans over one landscape verify it once. Plans checked
    // against another installation use the store in its entry of others.
    VerifiedLandscapes verified;
    int index = 0;
    for (const FoundPlan& plan : found) {
        ui.progressItem(++index, static_cast<int>(found.size()), fileNamePart(plan.path),
                        ProgressItemKind::FlightPlan);
        // The lines are not lost with this report, since checkFlightPlan also keeps them in the
        // lines of the check it returns.
        LinesReport unseen;
        checked.push_back({plan, checkFlightPlan(host, session, unseen, ui, plan.path, &verified, others)});
    }
    return checked;
}

std::string_view skippedKey(SkippedPlan::Why why) {
    switch (why) {
    case SkippedPlan::Why::Name:
        return "name";
    case SkippedPlan::Why::DanglingLink:
        return "danglingLink";
    case SkippedPlan::Why::TooDeep:
        return "tooDeep";
    }
    return "name";
}

std::string skippedText(SkippedPlan::Why why, const Session& session) {
    switch (why) {
    case SkippedPlan::Why::Name:
        return say(T::NameWindowsCannotHold, session.french());
    case SkippedPlan::Why::DanglingLink:
        return say(T::LinkToNothing, session.french());
    case SkippedPlan::Why::TooDeep:
        return say(T::FolderTooDeep, session.french(), kDeepestPlanFolder);
    }
    return {};
}

namespace {
using C = Column<CheckedPlan>;
using R = const CheckedPlan&;
using F = const CellForm&;
const C kColumns[] = {
    {.key = "file",
     .identifies = true,
     .title = {"Fichier", "File"},
     .cell = [](R r, F) -> Cell { return r.found.path; }},
    {.key = "landscape",
     .title = {"Scène", "Landscape"},
     .cell = [](R r, F) -> Cell { return r.check.plan ? r.check.plan->landscape : ""; }},
    {.key = "glider",
     .title = {"Planeur", "Glider"},
     .cell = [](R r, F) -> Cell { return r.check.plan ? r.check.plan->glider : ""; }},
    {.key = "status",
     .title = {"État", "Status"},
     .cell = [](R r, F f) -> Cell {
         if (r.check.ready()) return say(T::Ready, f.french);
         return shortfallsText(r.check.shortfalls, f.french);
     }},
    {.key = "kind",
     .title = {"Nature", "Kind"},
     .cell = [](R r, F f) -> Cell { return planKindText(r.found.kind, f.french); },
     .forScripts = [](R r) -> Cell { return std::string(planKindKey(r.found.kind)); }},
    {.key = "ready", .scriptsOnly = true, .cell = [](R r, F) -> Cell { return r.check.ready(); }},
    {.key = "shortfalls",
     .scriptsOnly = true,
     .cell = [](R r, F) -> Cell {
         std::vector<std::string> keys;
         for (Shortfall s : r.check.shortfalls)
             keys.emplace_back(shortfallKey(s));
         return keys;
     }},
};
} // namespace

Columns<CheckedPlan> planColumns() {
    return kColumns;
}

} // namespace voltisk
