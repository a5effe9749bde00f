/*
 * Runs the start-up readings in a fixed order, language, then reference, then installation, and
 * gathers them in one outcome. A registry error in the language step ends the run before the
 * reference is loaded.
 */
#include "app/StartUp.h"

#include "host/common/Text.h"
#include "landscapes/Reference.h"

namespace voltisk {

StartUpOutcome startUp(Host& host, Session& session, Report& report,
                       const std::vector<std::string>& placesLookedIn, const std::string& language) {
    StartUpOutcome outcome;
    session.ProgramDir = folderPart(host.executablePath());
    try {
        FindLANG(host, session, report);
        outcome.languageKnown = true;
    } catch (const RegistryError& e) {
        outcome.error = e.what();
    }
    // A language given by the caller replaces the one found, and before the next line writes in
    // it.
    if (!language.empty()) session.UiLanguage = language;
    if (!placesLookedIn.empty()) report.appendLine(noSimulatorPrefixLine(session, placesLookedIn));
    if (outcome.error) return outcome;
    outcome.referenceLoaded = loadReference(host, session);
    DiscoveryOutcome discovery = discoverInstallation(host, session);
    outcome.page = std::move(discovery.page);
    outcome.error = std::move(discovery.error);
    return outcome;
}

} // namespace voltisk
