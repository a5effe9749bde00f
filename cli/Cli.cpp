#include "cli/Cli.h"

#include "cli/Json.h"
#include "cli/ProgressLine.h"

#include "app/flightplans/FlightPlan.h"
#include "app/flightplans/SimulatorRelease.h"
#include "app/startup/Discovery.h"
#include "app/startup/Settings.h"
#include "app/startup/StartUp.h"
#include "host/text/Text.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Manifest.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "registry/RegistryExport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <variant>

namespace voltisk {

namespace {

// Writes `output` past the progress line, when there is one.
void around(ProgressLine* progress, const std::function<void()>& output) {
    if (progress)
        progress->write(output);
    else
        output();
}

class CliInteraction : public Interaction {
  public:
    explicit CliInteraction(std::ostream& err) : m_err(err) {}
    void messageBox(std::string_view text) override {
        around(progress, [&] { m_err << visibleControls(text) << "\n"; });
        messages.push_back(std::string(text));
        failed = true;
    }
    void progressItem(int index, int count, std::string_view name, ProgressItemKind kind) override {
        if (progress) progress->item(index, count, name, kind);
    }
    void progressCheck(std::string_view what) override {
        if (progress) progress->check(what);
    }
    bool failed = false;
    std::vector<std::string> messages; // every message box, in order
    ProgressLine* progress = nullptr;

  private:
    std::ostream& m_err;
};

// The report pane of the companion: each line on stdout as it comes, or, for a JSON document,
// kept for it.
class StreamReport : public Report {
  public:
    StreamReport(std::ostream& out, ProgressLine* progress, Json* lines)
        : m_out(out), m_progress(progress), m_lines(lines) {}
    void appendLine(std::string_view line) override {
        if (m_lines)
            m_lines->push_back(std::string(line));
        else
            around(m_progress, [&] { m_out << visibleControls(line) << "\n"; });
        if (isBadFinding(line)) negative = true;
    }
    bool negative = false;

  private:
    std::ostream& m_out;
    ProgressLine* m_progress;
    Json* m_lines;
};

// A cell as people read it: as it is (a Windows path keeps its single backslashes), unless it
// holds a TAB, a line break or another control character, C0, DEL or C1 (names on Linux may),
// which would break the row or drive the terminal; such a cell is written in the $'...' form
// GNU ls uses for such names.
std::string shownCell(const std::string& cell) {
    const bool plain = cell.find('\t') == std::string::npos && !hasControls(cell);
    if (plain) return cell;
    std::string quoted = "$'";
    for (size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        const auto u = static_cast<unsigned char>(c);
        if (isC1Control(cell, i)) { // as its two bytes
            quoted += hexEscape(u) + hexEscape(static_cast<unsigned char>(cell[++i]));
            continue;
        }
        switch (c) {
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\'':
            quoted += "\\'";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                quoted += hexEscape(u);
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "'";
}

// A row is its cells joined by TAB.
void printRow(std::ostream& out, const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        line += shownCell(cells[i]);
    }
    out << line << "\n";
}

// A column's title over aligned rows, by its name in --json.
std::string columnTitle(std::string_view column, bool french) {
    struct Title {
        std::string_view column, fr, en;
    };
    static constexpr Title kTitles[] = {
        {"path", "Chemin", "Path"},
        {"tool", "Outil", "Tool"},
        {"installDir", "Installation", "Installation"},
        {"field", "Champ", "Field"},
        {"value", "Valeur", "Value"},
        {"directory", "Répertoire", "Directory"},
        {"elements", "Éléments", "Elements"},
        {"countInstall", "Nb install.", "Count install"},
        {"countUser", "Nb util.", "Count user"},
        {"sizeInstall", "Taille install.", "Size install"},
        {"sizeUser", "Taille util.", "Size user"},
        {"sizeTotal", "Total", "Total"},
        {"machine", "Machine", "Machine"},
        {"type", "Type", "Type"},
        {"class", "Classe", "Class"},
        {"origin", "Origine", "Origin"},
        {"presence", "Présence", "Presence"},
        {"skins", "Livrées", "Skins"},
        {"size", "Taille", "Size"},
        {"name", "Nom", "Name"},
        {"installedVersion", "Version installée", "Installed version"},
        {"referenceVersion", "Version réf.", "Reference version"},
        {"terrain", "Terrain", "Terrain"},
        {"airport", "Aéroports", "Airports"},
        {"textures", "Textures", "Textures"},
        {"date", "Date", "Date"},
        {"drive", "Lecteur", "Drive"},
        {"sha256", "SHA-256", "SHA-256"},
        {"capacityGiB", "Capacité (Gio)", "Capacity (GiB)"},
        {"usedGiB", "Utilisé (Gio)", "Used (GiB)"},
        {"simulatorGiB", "Simulateur (Gio)", "Simulator (GiB)"},
        {"file", "Fichier", "File"},
        {"landscape", "Scène", "Landscape"},
        {"glider", "Planeur", "Glider"},
        {"status", "État", "Status"},
        {"kind", "Nature", "Kind"},
    };
    for (const Title& t : kTitles)
        if (t.column == column) return std::string(french ? t.fr : t.en);
    return std::string(column);
}

// Whether a cell holds a path: a Windows one, or a Linux one (the prefixes).
bool isPath(const std::string& text) {
    return text.find('\\') != std::string::npos || (!text.empty() && text.front() == '/');
}

// `text` in `width` terminal columns at most: whole when it fits, else cut with "…". A path loses
// its middle (its file name is at its end), other text its end.
std::string shortened(const std::string& text, size_t width, bool path) {
    const size_t columns = terminalColumns(text);
    if (columns <= width) return text;
    if (width == 0) return {};
    // a path keeps its drive or root and its end: "C:\\…\\Lefèvre_Ann\\Flightplan.fpl"
    const size_t head = path ? std::min<size_t>((width - 1) / 3, 3) : width - 1;
    const size_t tail = width - 1 - head;
    return text.substr(0, characterStart(text, head)) + "…" +
           text.substr(characterStart(text, columns - tail));
}

// Takes `over` columns of characters from `widths`, from each in proportion to what it holds
// beyond `floor` (a long path gives most), as far as they hold any.
void shrinkInProportion(std::vector<size_t>& widths, size_t over, size_t floor) {
    size_t beyond = 0;
    for (size_t w : widths)
        beyond += w > floor ? w - floor : 0;
    over = std::min(over, beyond);
    size_t given = 0, cut = 0; // running sums, so that the shares add up to `over` exactly
    for (size_t& w : widths) {
        if (w <= floor) continue;
        given += w - floor;
        const size_t share = over * given / beyond - cut;
        cut += share;
        w -= share;
    }
}

// The columns' widths on a terminal `available` columns wide (0: no bound), two spaces apart.
// Where the rows would be wider, the titles wider than their cells give way first, then every
// column in proportion, down to six characters and, on a very narrow terminal, to two.
std::vector<size_t> fittedWidths(std::vector<size_t> widths, const std::vector<size_t>& cells,
                                 size_t available) {
    if (available == 0 || widths.empty()) return widths;
    constexpr size_t kReadable = 6, kNarrowest = 2;
    auto over = [&] {
        size_t sum = 2 * (widths.size() - 1);
        for (size_t w : widths)
            sum += w;
        return sum > available ? sum - available : 0;
    };
    for (size_t k = 0; k < widths.size() && over() > 0; ++k) {
        const size_t floor = std::max(cells[k], kReadable);
        if (widths[k] > floor) widths[k] -= std::min(widths[k] - floor, over());
    }
    shrinkInProportion(widths, over(), kReadable);
    shrinkInProportion(widths, over(), kNarrowest);
    return widths;
}

// Rows under a header line, each column as wide as its widest cell, two spaces apart; on a
// terminal narrower than that, the widest cells shortened so that each row stays one line.
void printAligned(std::ostream& out, const std::vector<std::string>& titles,
                  const std::vector<std::vector<std::string>>& rows, size_t available) {
    std::vector<std::vector<std::string>> lines{titles};
    for (const auto& row : rows) {
        std::vector<std::string> shown;
        for (const std::string& cell : row)
            shown.push_back(shownCell(cell));
        lines.push_back(std::move(shown));
    }
    std::vector<size_t> widths, cells;
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t k = 0; k < lines[r].size(); ++k) {
            if (k >= widths.size()) widths.resize(k + 1, 0), cells.resize(k + 1, 0);
            widths[k] = std::max(widths[k], terminalColumns(lines[r][k]));
            if (r > 0) cells[k] = std::max(cells[k], terminalColumns(lines[r][k]));
        }
    widths = fittedWidths(widths, cells, available);
    for (const auto& line : lines) {
        std::string text;
        for (size_t k = 0; k < line.size(); ++k) {
            if (k) text += "  ";
            const std::string cell = shortened(line[k], widths[k], isPath(line[k]));
            text += cell;
            if (k + 1 < line.size()) text.append(widths[k] - terminalColumns(cell), ' ');
        }
        // more columns than even two characters each leave room for: the line ends at the edge
        if (available > 0) text = shortened(text, available, false);
        out << text << "\n";
    }
}

// What every command works with: its arguments, the streams, and (for the commands that read
// the installation) the session the start-up prepared.
struct Context {
    Host& host;
    std::vector<std::string> args; // after the command's name
    std::ostream& out;
    std::ostream& err;
    const CliPlatform& platform;
    bool json = false;
    bool wide = false; // on a terminal, whole cells however wide the rows come out
    Session session;
    StartUpOutcome discovery;
    LinesReport startReport;
    CliInteraction ui{err};
    // The long commands work through a host that counts the files their walks read, for the
    // progress line drawn on a terminal. Ctrl-C ends the companion as a signal does: nothing
    // cancels.
    Cancellation never;
    ActionHost counted{host, never};
    std::unique_ptr<ProgressLine> progress;

    Context(Host& h, std::ostream& o, std::ostream& e, const CliPlatform& p)
        : host(h), out(o), err(e), platform(p) {}

    // once the command's arguments are known good
    void startProgress() {
        if (platform.progressColumns <= 0) return;
        progress = std::make_unique<ProgressLine>(err, platform.progressColumns, session.french(), counted);
        ui.progress = progress.get();
    }
    void endProgress() {
        ui.progress = nullptr;
        progress.reset();
    }
    void print(const Json& document) { out << jsonText(document); }
    // Rows for people: TAB-separated, or aligned under their titles on a terminal.
    void rows(const std::vector<std::string_view>& columns,
              const std::vector<std::vector<std::string>>& rows) {
        if (!platform.outputIsTerminal) {
            for (const auto& row : rows)
                printRow(out, row);
            return;
        }
        std::vector<std::string> titles;
        for (std::string_view column : columns)
            titles.push_back(columnTitle(column, session.french()));
        printAligned(out, titles, rows, wide ? 0 : static_cast<size_t>(std::max(platform.outputColumns, 0)));
    }
    // A table: rows of cells for people, an array of objects named by `columns` for scripts.
    void table(const std::vector<std::string_view>& columns,
               const std::vector<std::vector<std::string>>& rows) {
        if (!json) {
            this->rows(columns, rows);
            return;
        }
        Json array = Json::array();
        for (const auto& row : rows) {
            Json object = Json::object();
            for (size_t k = 0; k < row.size(); ++k)
                object[k < columns.size() ? std::string(columns[k]) : "column" + std::to_string(k + 1)] =
                    row[k];
            array.push_back(std::move(object));
        }
        print(array);
    }
    // A report's lines for scripts, with the messages shown on the way and the outcome.
    void reportDocument(const Json& lines, std::string_view outcome) {
        Json document = Json::object();
        document["report"] = lines;
        document["messages"] = ui.messages;
        document["outcome"] = outcome;
        print(document);
    }
};

using Handler = int (*)(Context&);

// One command of the companion: its name, how it is called, what it does, whether it reads the
// installation (and so runs the start-up first), and its handler.
struct Command {
    std::string_view name;
    std::string_view synopsis; // after the name
    std::string_view help;
    bool startsUp;
    Handler run;
};

std::span<const Command> commands();

std::string usageText() {
    std::string text =
        "usage: voltisk-cli [--prefix DIR] [--lang FR|EN] [--json] [--wide] COMMAND [ARGUMENTS]\n"
        "commands:\n";
    // each command's help in one column, its call before it (on a line of its own when longer)
    constexpr size_t kHelpColumn = 31;
    const std::string indent(kHelpColumn, ' ');
    for (const Command& c : commands()) {
        std::string call =
            "  " + std::string(c.name) + (c.synopsis.empty() ? "" : " ") + std::string(c.synopsis);
        if (call.size() >= kHelpColumn)
            call += "\n" + indent;
        else
            call.resize(kHelpColumn, ' ');
        text += call + replaceAll(std::string(c.help), "\n", "\n" + indent) + "\n";
    }
    text += "  --help, --version\n"
            "--prefix DIR before the command: the Wine prefix to use (Linux; else $WINEPREFIX, else the\n"
            "  prefix found, else the one used last among several, else ~/.wine)\n"
            "rows: cells joined by TAB, each as it is; a cell holding a TAB, a line break or another\n"
            "  control character is written in the $'...' form of GNU ls (C:\\Condor2 stays as it is)\n"
            "  on a terminal: aligned columns under a header line, the widest cells shortened with\n"
            "  \"...\" where the terminal is narrower than the rows; --wide: whole cells\n"
            "--json: one JSON document on stdout instead (UTF-8; strings exact, a lone UTF-16\n"
            "  surrogate of a Windows name as its \\uXXXX escape): an object for info, an array of\n"
            "  objects for the lists, an object with \"report\", \"messages\" and \"outcome\" for\n"
            "  verify, update and export-registry, an array of one object per plan for flightplan\n"
            "text is UTF-8 into files and pipes, as a script reads it on every machine; a Windows\n"
            "  console shows it as it is, but more and find read a pipe in the console's code\n"
            "  page: chcp 65001 first, or a file, or --json\n";
    return text;
}

int usage(std::ostream& err, const std::string& problem) {
    err << "voltisk-cli: " << visibleControls(problem) << "\n" << usageText();
    return 2;
}

int noArguments(Context& c, std::string_view name) {
    return usage(c.err, std::string(name) + " takes no arguments");
}

int runPrefixes(Context& c) {
    if (!c.platform.prefixes) return usage(c.err, "prefixes: Wine prefixes are searched on Linux only");
    if (!c.args.empty()) return noArguments(c, "prefixes");
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : c.platform.prefixes())
        rows.push_back({p.path, p.tool, p.installDir});
    c.table({"path", "tool", "installDir"}, rows);
    return 0;
}

int runInfo(Context& c) {
    if (!c.args.empty()) return noArguments(c, "info");
    const InstallationFacts& p = c.discovery.facts;
    const std::vector<std::pair<std::string, std::variant<std::string, bool>>> fields = {
        {"InstallDir", p.installDir.value_or("")},
        {"InstallDirValid", p.installDirFound},
        {"UserDir", p.userDir.value_or("")},
        {"UserDirValid", p.userDirFound},
        {"Language", p.simulatorLanguage.value_or("")},
        {"Pilot", p.lastPilot.value_or("")},
        {"Version", p.simulatorVersion},
        {"HangarVersion", p.hangarVersion},
        {"IconLink", p.iconLink},
        {"IconLinkValid", p.iconLinkFound},
        {"UiLanguage", c.session.UiLanguage},
        {"ReportLine", c.discovery.languageKnown ? c.startReport.lines.front() : std::string()},
    };
    Json document = Json::object();
    std::vector<std::vector<std::string>> rows;
    for (const auto& [key, value] : fields) {
        if (c.json)
            std::visit([&document, &name = key](const auto& v) { document[name] = v; }, value);
        else if (const bool* yes = std::get_if<bool>(&value))
            rows.push_back({key, *yes ? "yes" : "no"});
        else
            rows.push_back({key, std::get<std::string>(value)});
    }
    if (c.json)
        c.print(document);
    else
        c.rows({"field", "value"}, rows);
    return c.discovery.error ? 1 : 0;
}

int runDirectories(Context& c) {
    if (!c.args.empty()) return noArguments(c, "directories");
    c.startProgress();
    const auto rows = directoryRows(c.counted, c.session);
    c.endProgress(); // the rows take its place
    c.table({"directory", "elements", "countInstall", "countUser", "sizeInstall", "sizeUser", "sizeTotal"},
            rows);
    return 0;
}

int runPlanes(Context& c) {
    if (!c.args.empty()) return noArguments(c, "planes");
    c.table({"machine", "type", "class", "origin", "presence", "skins", "size"},
            planeRows(c.counted, c.session));
    return 0;
}

// landscapes [--outdated]: with --outdated, only those at another version than the reference
// list's
int runLandscapes(Context& c) {
    bool outdated = false;
    for (const std::string& arg : c.args)
        if (arg == "--outdated")
            outdated = true;
        else
            return usage(c.err, "unexpected argument '" + arg + "'");
    if (outdated && c.session.AllScenesRef.empty()) {
        c.err << "voltisk-cli: the reference list is not loaded: 'voltisk-cli update' downloads it\n";
        return 1;
    }
    c.startProgress();
    auto rows = listLandscapes(c.counted, c.session, c.ui);
    c.endProgress();
    if (outdated)
        std::erase_if(rows, [&](const CatalogueRow& row) { return !outdatedReason(c.session, row); });
    c.table({"name", "installedVersion", "referenceVersion", "terrain", "airport", "textures", "date", "size",
             "drive", "type"},
            rows);
    return 0;
}

int runDisks(Context& c) {
    if (!c.args.empty()) return noArguments(c, "disks");
    c.startProgress();
    const DiskChart chart = measureDisks(c.counted, c.session, c.ui);
    c.endProgress();
    Json array = Json::array();
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
        const DriveInfo& d = chart.DriveTable[k];
        const auto simulator = static_cast<long long>(chart.simulatorUse[k].y);
        if (c.json)
            array.push_back({{"drive", d.root},
                             {"capacityGiB", d.capacityGiB},
                             {"usedGiB", d.capacityGiB - d.freeGiB},
                             {"simulatorGiB", simulator}});
        else
            rows.push_back({d.root, std::to_string(d.capacityGiB), std::to_string(d.capacityGiB - d.freeGiB),
                            std::to_string(simulator)});
    }
    if (c.json)
        c.print(array);
    else
        c.rows({"drive", "capacityGiB", "usedGiB", "simulatorGiB"}, rows);
    return 0;
}

// A path given on the command line, as the host names it. On Linux a path without a drive
// letter is the shell's (relative ones to the working folder), taken through the prefix's
// drives: "" when it is on none of them.
std::string hostPath(Context& c, const std::string& path) {
#ifdef _WIN32
    (void)c;
    return path;
#else
    if (path.empty() || !drivePart(path).empty()) return path;
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? std::string() : c.host.fromNativePath(absolute.lexically_normal().string());
#endif
}

int onNoDrive(Context& c, const std::string& path) {
    c.err << "voltisk-cli: " << visibleControls(path) << " is on no drive of the prefix\n";
    return 1;
}

int unknownLandscape(Context& c, const std::string& name) {
    c.err << "voltisk-cli: unknown landscape '" << visibleControls(name) << "'\n";
    return 1;
}

bool isInstalled(Context& c, const std::string& name) {
    const std::vector<std::string> installed = landscapeNames(c.counted, c.session);
    if (std::find(installed.begin(), installed.end(), name) != installed.end()) return true;
    unknownLandscape(c, name);
    return false;
}

int runManifest(Context& c) {
    if (c.args.size() != 1 || c.args[0].rfind("--", 0) == 0)
        return usage(c.err, "manifest takes one landscape name");
    if (!isInstalled(c, c.args[0])) return 1;
    c.startProgress();
    const std::vector<ManifestEntry> entries = landscapeManifest(c.counted, c.session, c.args[0]);
    c.endProgress();
    bool unreadable = false;
    for (const ManifestEntry& e : entries)
        if (e.sha256.empty()) {
            c.err << "voltisk-cli: " << visibleControls(e.path) << " could not be read\n";
            unreadable = true;
        }
    if (unreadable) return 1;
    if (c.json) {
        std::vector<std::vector<std::string>> rows;
        for (const ManifestEntry& e : entries)
            rows.push_back({e.path, e.sha256});
        c.table({"path", "sha256"}, rows);
    } else {
        c.out << manifestText(entries);
    }
    return 0;
}

// verify --manifest FILE NAME
int verifyWithManifest(Context& c, const std::string& file, const std::vector<std::string>& names) {
    if (names.size() != 1) return usage(c.err, "verify --manifest takes one landscape name");
    const std::string path = hostPath(c, file);
    if (path.empty()) return onNoDrive(c, file);
    if (!c.host.fileExists(path)) {
        c.err << "voltisk-cli: " << visibleControls(file) << " cannot be read\n";
        return 1;
    }
    size_t badLine = 0;
    const auto manifest = parseManifest(c.host.readFile(path), &badLine);
    if (!manifest) {
        c.err << "voltisk-cli: " << visibleControls(file) << ": line " << badLine << " is no manifest line\n";
        return 1;
    }
    if (!isInstalled(c, names[0])) return 1;
    c.startProgress();
    Json lines = Json::array();
    StreamReport report(c.out, c.progress.get(), c.json ? &lines : nullptr);
    const bool same = checkManifest(c.counted, c.session, report, names[0], *manifest, file);
    c.endProgress();
    if (c.json) c.reportDocument(lines, same ? "ok" : "findings");
    return same ? 0 : 3;
}

int runVerify(Context& c) {
    bool all = false;
    std::optional<std::string> manifest;
    std::vector<std::string> names;
    const auto& args = c.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--level") {
            if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '1' ||
                args[i + 1][0] > '3')
                return usage(c.err, "--level takes 1, 2 or 3");
            setDetailLevel(c.session, args[++i][0] - '0');
        } else if (args[i] == "--all") {
            all = true;
        } else if (args[i] == "--content") {
            c.session.CheckContents = true;
        } else if (args[i] == "--manifest") {
            if (i + 1 >= args.size()) return usage(c.err, "--manifest takes a file");
            manifest = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return usage(c.err, "unknown option '" + args[i] + "'");
        } else {
            names.push_back(args[i]);
        }
    }
    if (manifest)
        return all ? usage(c.err, "verify --manifest takes one landscape name")
                   : verifyWithManifest(c, *manifest, names);
    if (all == !names.empty()) return usage(c.err, "verify takes --all or landscape names");
    c.startProgress();
    // what the verification reads of the catalogue: the names, and the links of InfoScenery
    const std::vector<std::string> installed = landscapeNames(c.counted, c.session);
    RecupLinksScenes(c.counted, c.session, c.session.InstallDir + "\\Landscapes");
    std::vector<VerifyRow> rows;
    for (const auto& name : all ? installed : names) {
        if (std::find(installed.begin(), installed.end(), name) == installed.end()) {
            c.endProgress(); // the message takes its place
            return unknownLandscape(c, name);
        }
        rows.push_back({true, name});
    }
    Json lines = Json::array();
    StreamReport report(c.out, c.progress.get(), c.json ? &lines : nullptr);
    verifyLandscapes(c.counted, c.session, report, c.ui, rows);
    c.endProgress();
    const int status = c.ui.failed ? 1 : report.negative ? 3 : 0;
    if (c.json) c.reportDocument(lines, status == 1 ? "failed" : status == 3 ? "findings" : "ok");
    return status;
}

// A plan's facts for scripts: what its report says, field by field.
Json flightPlanDocument(const FlightPlanCheck& check, const Session& session) {
    Json document = Json::object();
    document["file"] = check.path;
    document["flightPlan"] = check.plan.has_value();
    Json shortfalls = Json::array();
    for (Shortfall s : check.shortfalls)
        shortfalls.push_back(std::string(shortfallKey(s)));
    if (check.plan) {
        const FlightPlan& plan = *check.plan;
        Json landscape = Json::object();
        landscape["name"] = plan.landscape;
        landscape["installed"] = check.landscapeInstalled;
        landscape["installedVersion"] = check.installedVersion;
        landscape["referenceVersion"] = check.referenceVersion ? Json(*check.referenceVersion) : Json();
        landscape["faults"] = check.faults ? Json(*check.faults) : Json();
        landscape["faultList"] = check.faultWords;
        landscape["checked"] = check.landscapeChecked;
        landscape["contentsChecked"] = session.CheckContents;
        document["landscape"] = landscape;
        document["turnPoints"] = plan.turnPointNames();
        document["turnPointsAnnounced"] =
            plan.announcedTurnPoints >= 0 ? Json(plan.announcedTurnPoints) : Json();
        Json airfields = Json::array();
        for (const AirfieldCheck& a : check.airfields)
            airfields.push_back(Json{{"turnPoint", a.turnPoint},
                                     {"name", a.name},
                                     {"airport", a.airport.empty() ? Json() : Json(a.airport)},
                                     {"cutName", a.cutName},
                                     {"complete", a.complete},
                                     {"checked", a.checked}});
        document["airfields"] = airfields;
        Json glider = Json::object();
        glider["name"] = plan.glider;
        glider["class"] = plan.gliderClass;
        glider["installed"] = check.gliderInstalled;
        glider["skin"] = plan.skin;
        glider["skinInstalled"] = check.skinInstalled ? Json(*check.skinInstalled) : Json();
        document["glider"] = glider;
        const auto planned = readSimulatorRelease(plan.simulatorVersion);
        const auto installed = readSimulatorRelease(session.SimVersion);
        document["simulator"] = Json{{"plan", plan.simulatorVersion},
                                     {"installed", session.SimVersion},
                                     {"planRelease", planned ? Json(planned->dotted()) : Json()},
                                     {"installedRelease", installed ? Json(installed->dotted()) : Json()}};
    }
    document["ready"] = check.ready();
    document["shortfalls"] = shortfalls;
    document["report"] = check.lines;
    return document;
}

// What stderr says of a file that gave no plan.
std::string_view noPlanWords(Shortfall shortfall) {
    switch (shortfall) {
    case Shortfall::NotAFlightPlan:
        return "not a flight plan";
    case Shortfall::EmptyFile:
        return "empty file";
    case Shortfall::TooLarge:
        return "too large for a flight plan";
    default:
        return "cannot be read";
    }
}

// flightplan [--content] FILE...
int runFlightPlan(Context& c) {
    std::vector<std::string> files;
    for (const std::string& arg : c.args) {
        if (arg == "--content")
            c.session.CheckContents = true;
        else if (arg.rfind("--", 0) == 0)
            return usage(c.err, "unknown option '" + arg + "'");
        else
            files.push_back(arg);
    }
    if (files.empty()) return usage(c.err, "flightplan takes one or more files");
    c.startProgress();
    Json documents = Json::array();
    bool unreadable = false, notReady = false;
    VerifiedLandscapes verified;
    int index = 0;
    for (const std::string& file : files) {
        c.ui.progressItem(++index, static_cast<int>(files.size()), fileNamePart(file),
                          ProgressItemKind::FlightPlan);
        const std::string path = hostPath(c, file);
        if (path.empty()) {
            around(c.progress.get(), [&] {
                c.err << "voltisk-cli: " << visibleControls(file) << " is on no drive of the prefix\n";
            });
            unreadable = true;
            continue;
        }
        Json lines = Json::array();
        StreamReport report(c.out, c.progress.get(), c.json ? &lines : nullptr);
        const FlightPlanCheck check = checkFlightPlan(c.counted, c.session, report, c.ui, path, &verified);
        if (!check.plan) {
            around(c.progress.get(), [&] {
                c.err << "voltisk-cli: " << visibleControls(file) << ": "
                      << noPlanWords(check.shortfalls.front()) << "\n";
            });
            unreadable = true;
        }
        notReady = notReady || !check.ready();
        if (c.json) documents.push_back(flightPlanDocument(check, c.session));
    }
    c.endProgress();
    if (c.json) c.print(documents);
    return unreadable ? 1 : notReady ? 3 : 0;
}

// flightplans [--content]: every plan found, and exit 3 when one cannot be flown
int runFlightPlans(Context& c) {
    for (const std::string& arg : c.args)
        if (arg == "--content")
            c.session.CheckContents = true;
        else
            return usage(c.err, "unexpected argument '" + arg + "'");
    c.startProgress();
    std::vector<SkippedPlan> skipped;
    const std::vector<CheckedPlan> plans = checkFoundFlightPlans(c.counted, c.session, c.ui, &skipped);
    c.endProgress();
    // what the search could not take is said, never dropped in silence
    if (!skipped.empty()) {
        std::string line = "voltisk-cli: " + std::to_string(skipped.size()) + " left out:";
        for (size_t k = 0; k < skipped.size(); ++k)
            line += std::string(k ? "," : "") + " " + skipped[k].path + " (" +
                    skippedText(skipped[k].why, c.session) + ")";
        c.err << visibleControls(line) << "\n";
    }
    const bool allReady =
        std::all_of(plans.begin(), plans.end(), [](const CheckedPlan& p) { return p.check.ready(); });
    if (c.json) {
        Json array = Json::array();
        for (const CheckedPlan& plan : plans) {
            const std::vector<std::string> row = flightPlanRow(plan, c.session);
            Json shortfalls = Json::array();
            for (Shortfall s : plan.check.shortfalls)
                shortfalls.push_back(std::string(shortfallKey(s)));
            array.push_back(Json{{"file", row[0]},
                                 {"landscape", row[1]},
                                 {"glider", row[2]},
                                 {"status", row[3]},
                                 {"kind", std::string(planKindKey(plan.found.kind))},
                                 {"ready", plan.check.ready()},
                                 {"shortfalls", shortfalls}});
        }
        // after the plans, what was left out, each with why
        for (const SkippedPlan& plan : skipped)
            array.push_back(Json{{"file", plan.path}, {"skipped", std::string(skippedKey(plan.why))}});
        c.print(array);
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const CheckedPlan& plan : plans)
            rows.push_back(flightPlanRow(plan, c.session));
        c.rows({"file", "landscape", "glider", "status", "kind"}, rows);
    }
    return allReady ? 0 : 3;
}

int runUpdate(Context& c) {
    if (!c.args.empty()) return noArguments(c, "update");
    std::string status;
    const bool done =
        downloadReference(c.host, c.session, c.ui, Settings::fromEnvironment().referenceListUrl(), &status);
    if (c.json) {
        Json lines = Json::array();
        if (!status.empty()) lines.push_back(status);
        c.reportDocument(lines, done ? "ok" : "failed");
    } else if (done) {
        c.out << status << "\n";
    } else if (!status.empty()) {
        c.err << visibleControls(status) << "\n";
    }
    return done ? 0 : 1;
}

int runExportRegistry(Context& c) {
    RegistryExportRequest request;
    request.classesRoot = request.currentUser = request.localMachine = true;
    bool haveDir = false;
    const auto& args = c.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--branches") {
            if (i + 1 >= args.size() || args[i + 1].empty() ||
                args[i + 1].find_first_not_of("123") != std::string::npos)
                return usage(c.err, "--branches takes digits 1, 2 and 3");
            const std::string& b = args[++i];
            request.classesRoot = b.find('1') != std::string::npos;
            request.currentUser = b.find('2') != std::string::npos;
            request.localMachine = b.find('3') != std::string::npos;
        } else if (args[i] == "--no-suffix") {
            request.suffix = CheckState::Unchecked;
        } else if (args[i].rfind("--", 0) == 0 || haveDir) {
            return usage(c.err, "unexpected argument '" + args[i] + "'");
        } else {
            request.directory = args[i];
            haveDir = true;
        }
    }
    if (!haveDir) return usage(c.err, "export-registry needs a directory");
    const std::string directory = hostPath(c, request.directory);
    if (directory.empty()) return onNoDrive(c, request.directory);
    request.directory = directory;
    c.startProgress();
    Json lines = Json::array();
    StreamReport report(c.out, c.progress.get(), c.json ? &lines : nullptr);
    const RegistryExportResult result = exportRegistry(c.counted, c.session, report, c.ui, request);
    c.endProgress();
    for (const std::string& failure : result.failures)
        c.err << "voltisk-cli: not saved: " << visibleControls(failure) << "\n";
    const bool ok = result.ok() && !c.ui.failed;
    if (c.json) c.reportDocument(lines, ok ? "ok" : "failed");
    return ok ? 0 : 1;
}

constexpr Command kCommands[] = {
    {"info", "", "the installation's facts", true, runInfo},
    {"directories", "", "the base directories inventory", true, runDirectories},
    {"planes", "", "the aircraft inventory", true, runPlanes},
    {"landscapes", "[--outdated]",
     "the landscape catalogue; --outdated: those at another version\n"
     "than the reference list's",
     true, runLandscapes},
    {"disks", "", "the disk resources (GiB)", true, runDisks},
    {"verify", "[--level 1|2|3] [--content] (--all | NAME...) | --manifest FILE NAME",
     "verify landscapes (--content: damaged tiles too), or one\n"
     "against a release manifest; exit 3 when something is wrong",
     true, runVerify},
    {"manifest", "NAME", "a release manifest of the landscape (sha256sum -c reads it)", true, runManifest},
    {"flightplan", "[--content] FILE...",
     "whether each flight plan can be flown here: its landscape\n"
     "(installed, version, a minimum verification), glider,\n"
     "skin and simulator version; exit 3 when one cannot",
     true, runFlightPlan},
    {"flightplans", "[--content]",
     "the plans found: the pilots' retained plans (the last pilot's,\n"
     "which the simulator loads, first), the FlightPlans\n"
     "folders' and the race plans; ready, or what they lack;\n"
     "exit 3 when one cannot be flown",
     true, runFlightPlans},
    {"update", "", "download the reference list", true, runUpdate},
    {"export-registry", "DIR [--branches 123] [--no-suffix]", "export the simulator's registry branches",
     true, runExportRegistry},
    {"prefixes", "", "the Wine prefixes holding the simulator (Linux)", false, runPrefixes},
};

std::span<const Command> commands() {
    return kCommands;
}

int runCommand(Host& host, const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err,
               const CliPlatform& platform) {
    Context c(host, out, err, platform);
    std::string lang;
    // --lang, --json and --wide before the command; --json and --wide among its arguments too
    size_t i = 0;
    for (; i < argsIn.size() && argsIn[i].rfind("--", 0) == 0; ++i) {
        if (argsIn[i] == "--lang") {
            if (i + 1 >= argsIn.size() || (argsIn[i + 1] != "FR" && argsIn[i + 1] != "EN"))
                return usage(err, "--lang takes FR or EN");
            lang = argsIn[++i];
        } else if (argsIn[i] == "--json") {
            c.json = true;
        } else if (argsIn[i] == "--wide") {
            c.wide = true;
        } else {
            break; // --help, --version or an unknown option: the command's place
        }
    }
    if (i == argsIn.size()) return usage(err, "no command");
    const std::string name = argsIn[i];
    for (++i; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--json")
            c.json = true;
        else if (argsIn[i] == "--wide")
            c.wide = true;
        else
            c.args.push_back(argsIn[i]);
    }
    if (name == "--help" || name == "-h") {
        out << usageText();
        return 0;
    }
    if (name == "--version") {
        if (c.json)
            c.print(Json{{"version", VOLTISK_VERSION}});
        else
            out << VOLTISK_VERSION "\n";
        return 0;
    }
    const auto all = commands();
    const auto command =
        std::find_if(all.begin(), all.end(), [&](const Command& k) { return k.name == name; });
    if (command == all.end()) return usage(err, "unknown command '" + name + "'");
    if (command->startsUp) {
        // Start-up, the window's own: its first report line is the info's, the others go to stderr
        c.discovery = startUp(host, c.session, c.startReport, platform.placesLookedIn, lang);
        // the language's line, written once FindLANG has run to its end
        for (size_t k = c.discovery.languageKnown ? 1 : 0; k < c.startReport.lines.size(); ++k)
            err << visibleControls(c.startReport.lines[k]) << "\n";
        if (c.discovery.error) err << visibleControls(*c.discovery.error) << "\n";
        if (c.discovery.registryUnreadable) return 1;
    }
    return command->run(c);
}

} // namespace

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const Command& command : kCommands)
        names.emplace_back(command.name);
    return names;
}

int runCli(Host& host, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliPlatform& platform) {
    // Nothing a file or a system call does ends the companion: the failure is said in one line.
    try {
        return runCommand(host, args, out, err, platform);
    } catch (const std::exception& e) {
        err << "voltisk-cli: " << visibleControls(e.what()) << "\n";
    } catch (const Cancelled&) {
        err << "voltisk-cli: interrupted\n";
    }
    return 1;
}

} // namespace voltisk
