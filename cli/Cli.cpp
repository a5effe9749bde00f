#include "cli/Cli.h"

#include "cli/ProgressLine.h"

#include "app/Discovery.h"
#include "app/StartUp.h"
#include "app/Settings.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "registry/RegistryExport.h"

#include <algorithm>
#include <set>

namespace voltisk {

namespace {

constexpr const char* kUsage =
    "usage: voltisk-cli [--prefix DIR] [--lang FR|EN] COMMAND [ARGUMENTS]\n"
    "commands:\n"
    "  info                         the installation's facts\n"
    "  directories                  the base directories inventory\n"
    "  planes                       the aircraft inventory\n"
    "  landscapes                   the landscape catalogue\n"
    "  disks                        the disk resources (GiB)\n"
    "  verify [--level 1|2|3] (--all | NAME...)\n"
    "                               verify landscapes; exit 3 when something is wrong\n"
    "  update                       download the reference list beside the program\n"
    "  export-registry DIR [--branches 123] [--no-suffix]\n"
    "                               export the simulator's registry branches\n"
    "  prefixes                     the Wine prefixes holding the simulator (Linux)\n"
    "  --help, --version\n"
    "--prefix DIR before the command: the Wine prefix to use (Linux; else $WINEPREFIX, else the\n"
    "  prefix found, else the one used last among several, else ~/.wine)\n"
    "rows: cells joined by TAB, each as it is; a cell holding a TAB, a line break or another\n"
    "  control character is written in the $'...' form of GNU ls (C:\\Condor2 stays as it is)\n";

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
        around(progress, [&] { m_err << text << "\n"; });
        failed = true;
    }
    void progressItem(int index, int count, std::string_view name) override {
        if (progress) progress->item(index, count, name);
    }
    void progressCheck(std::string_view what) override {
        if (progress) progress->check(what);
    }
    bool failed = false;
    ProgressLine* progress = nullptr;

  private:
    std::ostream& m_err;
};

class StreamReport : public Report {
  public:
    StreamReport(std::ostream& out, ProgressLine* progress) : m_out(out), m_progress(progress) {}
    void appendLine(std::string_view line) override {
        around(m_progress, [&] { m_out << line << "\n"; });
        if (line.substr(0, 5) == "   - ") negative = true;
    }
    bool negative = false;

  private:
    std::ostream& m_out;
    ProgressLine* m_progress;
};

// A cell as people read it: as it is (a Windows path keeps its single backslashes), unless it
// holds a TAB, a line break or another control character (names on Linux may), which would
// break the row; such a cell is written in the $'...' form GNU ls uses for such names.
std::string shownCell(const std::string& cell) {
    const bool plain = std::none_of(cell.begin(), cell.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (plain) return cell;
    std::string quoted = "$'";
    for (char c : cell) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\t': quoted += "\\t"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\\': quoted += "\\\\"; break;
        case '\'': quoted += "\\'"; break;
        default:
            if (u < 0x20 || u == 0x7f) {
                static const char hex[] = "0123456789ABCDEF";
                quoted += std::string("\\x") + hex[u >> 4] + hex[u & 15];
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

int usage(std::ostream& err, const std::string& problem) {
    err << "voltisk-cli: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

int runCli(Host& host, const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err,
           const CliPlatform& platform) {
    std::vector<std::string> args = argsIn;
    std::string lang;
    if (!args.empty() && args[0] == "--lang") {
        if (args.size() < 2 || (args[1] != "FR" && args[1] != "EN"))
            return usage(err, "--lang takes FR or EN");
        lang = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage(err, "no command");
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    if (command == "--version") {
        out << VOLTISK_VERSION "\n";
        return 0;
    }
    if (command == "prefixes") {
        if (!platform.prefixes) return usage(err, "prefixes: Wine prefixes are searched on Linux only");
        if (!args.empty()) return usage(err, "prefixes takes no arguments");
        for (const auto& p : platform.prefixes())
            printRow(out, {p.path, p.tool, p.installDir});
        return 0;
    }
    static const std::set<std::string> known = {"info",  "directories", "planes", "landscapes",
                                                "disks", "verify",      "update", "export-registry"};
    if (!known.count(command)) return usage(err, "unknown command '" + command + "'");

    // Start-up, the window's own: its first report line is the info's, the others go to stderr
    Session session;
    LinesReport startReport;
    const StartUpOutcome discovery = startUp(host, session, startReport, platform.placesLookedIn, lang);
    // the language's line, written once FindLANG has run to its end
    const size_t languageLines = discovery.languageKnown ? 1 : 0;
    for (size_t k = languageLines; k < startReport.lines.size(); ++k)
        err << startReport.lines[k] << "\n";
    if (discovery.error) err << *discovery.error << "\n";
    CliInteraction ui(err);
    // The long commands work through a host that counts the files their walks read, for the
    // progress line drawn on a terminal. Ctrl-C ends the companion as a signal does: nothing
    // cancels.
    const Cancellation never;
    ActionHost counted(host, never);
    std::unique_ptr<ProgressLine> progress;
    // once the command's arguments are known good
    auto startProgress = [&] {
        if (platform.progressColumns <= 0) return;
        progress = std::make_unique<ProgressLine>(err, platform.progressColumns, session.french(), counted);
        ui.progress = progress.get();
    };
    auto endProgress = [&] {
        ui.progress = nullptr;
        progress.reset();
    };

    if (command == "info") {
        if (!args.empty()) return usage(err, "info takes no arguments");
        const FirstPageValues& p = discovery.page;
        auto yesNo = [](bool b) { return b ? "yes" : "no"; };
        printRow(out, {"InstallDir", p.RepCondor2.value_or("")});
        printRow(out, {"InstallDirValid", yesNo(p.ValidCndr)});
        printRow(out, {"UserDir", p.RepUtil.value_or("")});
        printRow(out, {"UserDirValid", yesNo(p.ValidUtil)});
        printRow(out, {"Language", p.Langue.value_or("")});
        printRow(out, {"Pilot", p.Pilote.value_or("")});
        printRow(out, {"Version", p.Vercn});
        printRow(out, {"HangarVersion", p.VerHangar});
        printRow(out, {"IconLink", p.lienCndr});
        printRow(out, {"IconLinkValid", yesNo(p.ValidCndr1)});
        printRow(out, {"UiLanguage", session.UiLanguage});
        printRow(out, {"ReportLine", languageLines ? startReport.lines.front() : std::string()});
        return discovery.error ? 1 : 0;
    }
    if (command == "directories" || command == "planes" || command == "landscapes" || command == "disks") {
        if (!args.empty()) return usage(err, command + " takes no arguments");
        if (command != "planes") startProgress();
        std::vector<std::vector<std::string>> rows;
        if (command == "directories") rows = directoryRows(counted, session);
        if (command == "planes") rows = planeRows(counted, session);
        if (command == "landscapes") rows = LoadClick(counted, session, ui);
        endProgress(); // the rows take its place
        for (const auto& row : rows)
            printRow(out, row);
        if (command == "disks") {
            DiskChart chart = PageOngletsChange(counted, session, ui);
            endProgress();
            for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
                const DriveInfo& d = chart.DriveTable[k];
                printRow(out,
                         {d.root, std::to_string(d.capacityGiB), std::to_string(d.capacityGiB - d.freeGiB),
                          std::to_string(static_cast<long long>(chart.Autres[k].y))});
            }
        }
        return 0;
    }
    if (command == "verify") {
        bool all = false;
        std::vector<std::string> names;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--level") {
                if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '1' ||
                    args[i + 1][0] > '3')
                    return usage(err, "--level takes 1, 2 or 3");
                LevelDetailClick(session, args[++i][0] - '1');
            } else if (args[i] == "--all") {
                all = true;
            } else if (args[i].rfind("--", 0) == 0) {
                return usage(err, "unknown option '" + args[i] + "'");
            } else {
                names.push_back(args[i]);
            }
        }
        if (all == !names.empty()) return usage(err, "verify takes --all or landscape names");
        startProgress();
        // what the verification reads of the catalogue: the names, and the links of InfoScenery
        const std::vector<std::string> installed = landscapeNames(counted, session);
        RecupLinksScenes(counted, session, session.InstallDir + "\\Landscapes");
        std::vector<VerifyRow> rows;
        if (all) {
            for (const auto& name : installed)
                rows.push_back({true, name});
        } else {
            for (const auto& name : names) {
                bool found = std::find(installed.begin(), installed.end(), name) != installed.end();
                if (!found) {
                    endProgress();
                    err << "voltisk-cli: unknown landscape '" << name << "'\n";
                    return 1;
                }
                rows.push_back({true, name});
            }
        }
        StreamReport report(out, progress.get());
        VerifClick(counted, session, report, ui, rows);
        endProgress();
        return ui.failed ? 1 : report.negative ? 3 : 0;
    }
    if (command == "update") {
        if (!args.empty()) return usage(err, "update takes no arguments");
        std::string status;
        if (!SpeedButton2Click(host, session, ui, Settings::fromEnvironment().referenceListUrl(), &status))
            return 1;
        out << status << "\n";
        return 0;
    }
    // export-registry
    RegistryExportRequest request;
    request.classesRoot = request.currentUser = request.localMachine = true;
    bool haveDir = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--branches") {
            if (i + 1 >= args.size() || args[i + 1].empty() ||
                args[i + 1].find_first_not_of("123") != std::string::npos)
                return usage(err, "--branches takes digits 1, 2 and 3");
            const std::string& b = args[++i];
            request.classesRoot = b.find('1') != std::string::npos;
            request.currentUser = b.find('2') != std::string::npos;
            request.localMachine = b.find('3') != std::string::npos;
        } else if (args[i] == "--no-suffix") {
            request.suffix = CheckState::Unchecked;
        } else if (args[i].rfind("--", 0) == 0 || haveDir) {
            return usage(err, "unexpected argument '" + args[i] + "'");
        } else {
            request.directory = args[i];
            haveDir = true;
        }
    }
    if (!haveDir) return usage(err, "export-registry needs a directory");
    if (!request.directory.empty() && request.directory[0] == '/') {
        std::string windows = host.fromNativePath(request.directory);
        if (windows.empty()) {
            err << "voltisk-cli: " << request.directory << " is on no drive of the prefix\n";
            return 1;
        }
        request.directory = windows;
    }
    startProgress();
    StreamReport report(out, progress.get());
    BitBtn2Click(counted, session, report, ui, request);
    endProgress();
    return ui.failed ? 1 : 0;
}

} // namespace voltisk
