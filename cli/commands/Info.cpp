// info: the installation's facts as the start-up found them, as the facts page shows them.
#include "cli/commands/Commands.h"

#include <variant>

namespace voltisk {

namespace {

// Gathers the facts in one list first, then writes that list as a JSON object or as text rows, so
// both forms draw on the same values.
int runInfo(Context& c) {
    const InstallationFacts& p = c.discovery.facts;
    // The variant keeps yes-or-no facts apart from texts: JSON gets a real true or false, the text
    // form "yes" or "no". The order here is the order of the text rows. A missing optional fact
    // becomes an empty string.
    std::vector<std::pair<std::string, std::variant<std::string, bool>>> fields = {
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
    // where another generation than Condor 2 is installed: which one is shown, and each installation
    const std::vector<FoundInstallation>& found = c.discovery.installations;
    const bool listed = listsGenerations(found);
    if (listed) {
        fields.push_back({"Simulator", std::string(c.session.profile().name)});
        for (const FoundInstallation& f : found)
            fields.push_back({"Installation", installationTitle(f)});
    }
    Json document = Json::object();
    std::vector<std::vector<std::string>> rows;
    for (const auto& [key, value] : fields) {
        // These entries share one key, so in a JSON object each would overwrite the one before and
        // just the last installation would remain.
        if (c.json() && key == "Installation") continue; // as an array, below
        if (c.json())
            std::visit([&document, &name = key](const auto& v) { document[name] = v; }, value);
        else if (const bool* yes = std::get_if<bool>(&value))
            rows.push_back({key, *yes ? "yes" : "no"});
        else
            rows.push_back({key, std::get<std::string>(value)});
    }
    if (listed) document["Installations"] = Output::objects(c.sheet(installationColumns(), found));
    if (c.json())
        c.output.print(document);
    else
        c.output.fields(rows);
    // The facts are printed even when the discovery ended in an error; the exit code alone tells
    // the two apart here.
    return c.discovery.error ? 1 : 0;
}

} // namespace

extern const Command infoCommand{"info", {}, "the installation's facts", Needs::Simulator, runInfo};

} // namespace voltisk
