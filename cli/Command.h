#pragma once

#include "app/model/Interaction.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "app/startup/StartUp.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Json.h"
#include "cli/Output.h"
#include "cli/ProgressLine.h"
#include "host/Cancellation.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

class ActionHost; // host/ActionHost.h

// Writes `output` past the progress line, when there is one.
void around(ProgressLine* progress, const std::function<void()>& output);

// The companion's message boxes: each on stderr, and kept for a JSON document.
class CliInteraction : public Interaction {
  public:
    explicit CliInteraction(std::ostream& err) : m_err(err) {}
    void messageBox(std::string_view text) override;
    void progressItem(int index, int count, std::string_view name, ProgressItemKind kind) override;
    void progressCheck(std::string_view what) override;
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
    void appendLine(std::string_view line) override;
    bool negative = false; // a line said that something is wrong

  private:
    std::ostream& m_out;
    ProgressLine* m_progress;
    Json* m_lines;
};

// What every command works with: its arguments, the streams, and (for the commands that read
// the installation) the session the start-up prepared.
struct Context {
    Host& host;
    Arguments args;
    std::ostream& out;
    std::ostream& err;
    const CliPlatform& platform;
    Output output;
    Session session;
    StartUpOutcome discovery;
    LinesReport startReport;
    CliInteraction ui{err};
    // The long commands work through a host that counts the files their walks read, for the
    // progress line drawn on a terminal. Ctrl-C ends the companion as a signal does: nothing
    // cancels.
    Cancellation never;

  private:
    std::unique_ptr<ActionHost> m_counted;

  public:
    Host& counted;
    std::unique_ptr<ProgressLine> progress;

    Context(Host& h, std::ostream& o, std::ostream& e, const CliPlatform& p, Output::Form form);
    ~Context();

    bool json() const { return output.json(); }
    // How cells are written for people: the session's language, the regional decimal separator.
    CellForm cellForm();
    template <class Row> Sheet sheet(Columns<Row> columns, const std::vector<Row>& rows) {
        return sheetOf(columns, rows, cellForm());
    }
    // A list: rows for people, objects for scripts.
    template <class Row> void table(Columns<Row> columns, const std::vector<Row>& rows) {
        output.table(sheet(columns, rows));
    }
    // once the command's arguments are known good
    void startProgress();
    void endProgress();
    // A report document with the messages shown on the way.
    void reportDocument(const Json& lines, std::string_view outcome) {
        output.reportDocument(lines, ui.messages, outcome);
    }
    // A report for the command's lines: on stdout as they come, or into `lines` for --json.
    StreamReport report(Json& lines) { return StreamReport(out, progress.get(), json() ? &lines : nullptr); }

    // A path given on the command line, as the host names it. On Linux a path without a drive
    // letter is the shell's (relative ones to the working folder), taken through the prefix's
    // drives: "" when it is on none of them.
    std::string hostPath(const std::string& path);
    int onNoDrive(const std::string& path);
    // The landscape folder a name given on the command line names, as Windows finds it: the
    // same spelling, else one differing in case only; nullopt, said on stderr with the names
    // there are, when none.
    std::optional<std::string> installedLandscape(const std::string& name,
                                                  const std::vector<std::string>& installed);
    std::optional<std::string> installedLandscape(const std::string& name);
};

// What a command reads before it runs: nothing; the start-up's language and reference page;
// or the installation, which must then be there.
enum class Needs { Nothing, StartUp, Simulator };

// One command of the companion: its name, what it takes, what it does, what it reads before it
// runs, and what runs it. The help is made from these.
struct Command {
    std::string_view name;
    ArgumentSpec arguments;
    std::string_view help; // lines joined by "\n", each set in the help's column
    Needs needs;
    int (*run)(Context&);
    // Why the command cannot run on this platform; null where it always can.
    const char* (*unavailable)(const CliPlatform&) = nullptr;
};

// The commands, in the order the help lists them.
std::span<const Command* const> commands();

// The help: the global options, each command's call and what it does, and how output is written.
std::string usageText();
// One command's help: its call and what it does.
std::string commandHelp(const Command& command);
// Says the problem on `err`, and the help to read (the command's, where it is one command's
// words that are wrong); the exit status of a usage error.
int usage(std::ostream& err, const std::string& problem, std::string_view command = {});

} // namespace voltisk
