#include "app/startup/StartUp.h"

#include "host/text/Text.h"
#include "landscapes/Reference.h"

namespace voltisk {

StartUpOutcome startUp(Host& host, Session& session, Report& report,
                       const std::vector<std::string>& placesLookedIn, const std::string& language) {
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
    outcome.referenceLoaded = loadReference(host, session);
    try {
        DiscoveryOutcome discovery = discoverInstallation(host, session);
        outcome.facts = std::move(discovery.facts);
        outcome.error = std::move(discovery.error);
    } catch (const HostError& e) {
        failed(e);
    }
    return outcome;
}

} // namespace voltisk
