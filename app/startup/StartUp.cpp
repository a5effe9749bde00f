#include "app/startup/StartUp.h"
#include "host/Host.h"

#include "host/text/Text.h"
#include "landscapes/Reference.h"

namespace voltisk {

StartUpOutcome startUp(Host& host, Session& session, Report& report,
                       const std::vector<std::string>& placesLookedIn, const std::string& language,
                       std::optional<Generation> simulator) {
    StartUpOutcome outcome;
    // a registry file that cannot be read stops the start-up where it is met, as a value of
    // the wrong type does; it also means the installation could not be read at all
    auto failed = [&outcome](const HostError& e) {
        outcome.error = e.what();
        outcome.registryUnreadable = dynamic_cast<const FileError*>(&e) != nullptr;
    };
    session.ProgramDir = folderPart(host.executablePath());
    session.ProgramInstalled = installedByPackage(host, session.ProgramDir);
    try {
        FindLANG(host, session, report);
        outcome.languageKnown = true;
    } catch (const HostError& e) {
        failed(e);
    }
    if (!language.empty()) session.UiLanguage = language;
    if (!placesLookedIn.empty()) report.appendLine(noSimulatorPrefixLine(session, placesLookedIn));
    if (outcome.error) return outcome;
    std::string unread; // a page there that could not be read is said, never left out in silence
    outcome.referenceLoaded = loadReference(host, session, &unread);
    if (!unread.empty()) report.appendLine(unread);
    try {
        outcome.installations = findInstallations(host);
        session.Simulator = simulator.value_or(startingGeneration(outcome.installations));
        DiscoveryOutcome discovery = discoverInstallation(host, session);
        outcome.facts = std::move(discovery.facts);
        outcome.error = std::move(discovery.error);
    } catch (const HostError& e) {
        failed(e);
    }
    return outcome;
}

std::vector<Session> otherGenerationSessions(Host& host, const Session& shown,
                                             const std::vector<FoundInstallation>& installations) {
    std::vector<Session> sessions;
    for (const FoundInstallation& found : installations) {
        if (found.generation == shown.Simulator) continue;
        Session other;
        other.Simulator = found.generation;
        other.UiLanguage = shown.UiLanguage;
        other.ProgramDir = shown.ProgramDir;
        other.ProgramInstalled = shown.ProgramInstalled;
        other.DetailLevel = shown.DetailLevel;
        other.CheckContents = shown.CheckContents;
        other.AllScenesRef = shown.AllScenesRef;
        // a value of the wrong type in its key: its plans are checked as any other
        if (discoverInstallation(host, other).error) continue;
        sessions.push_back(std::move(other));
    }
    return sessions;
}

} // namespace voltisk
