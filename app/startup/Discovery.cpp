#include "app/startup/Discovery.h"
#include "app/startup/StartTexts.h"
#include "host/Host.h"

#include "host/text/PeVersion.h"
#include "host/text/Text.h"

#include <algorithm>
#include <array>

namespace voltisk {

std::string SpecialFolder(Host& host, int csidl) {
    return host.specialFolder(csidl); // without trailing separator, as every host gives it
}

bool isFrenchLanguageId(std::string_view id) {
    static constexpr std::array<std::string_view, 16> french = {
        "000C", "040C", "080C", "0C0C", "100C", "140C", "180C", "200C",
        "240C", "280C", "2C0C", "300C", "340C", "380C", "3C0C", "1000"};
    std::string upper = toUpperAscii(id);
    for (std::string_view f : french)
        if (upper == f) return true;
    return false;
}

namespace {
// The start-up's readings stop at the first registry file that cannot be read and at the first
// value of the wrong type, which are raised (as FileError and RegistryError) and said where the
// start-up ends: the key, or nullptr where it is absent.
std::unique_ptr<RegKey> keyOrNone(Expected<std::unique_ptr<RegKey>> key) {
    if (key.absent()) return nullptr;
    return std::move(key).orThrow();
}
std::string valueOf(const RegKey& key, std::string_view name) {
    return key.readString(name).orThrow();
}
} // namespace

void FindLANG(Host& host, Session& session, Report& report) {
    auto key =
        keyOrNone(host.openKey(RegRoot::LocalMachine, "\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language"));
    if (!key) {
        report.appendLine(say(StartText::LanguageKeyNotFound, true));
        return;
    }
    std::string value = valueOf(*key, "InstallLanguage");
    session.UiLanguage = isFrenchLanguageId(value) ? "FR" : "EN";
    report.appendLine(say(StartText::LanguageFromRegistry, true, value, session.UiLanguage));
}

namespace {

// Windows paths hold at most 32 767 UTF-16 units: a longer value names no folder or file, and
// is neither looked up nor shown whole. Its length in units when it is that long.
std::optional<size_t> beyondAnyPath(std::string_view value) {
    constexpr size_t kLongestPath = 32767;
    if (value.size() <= kLongestPath) return std::nullopt; // a UTF-16 unit takes a byte at least
    // counted, not converted: a unit per character, two for one beyond the first 65 536
    size_t units = 0;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units > kLongestPath ? std::optional<size_t>(units) : std::nullopt;
}

// What stands in for such a value, said once where the value would be.
std::string refusedPath(const Session& session, size_t units) {
    return say(StartText::NoWindowsPath, session.french(), units);
}

void readUserKey(Host& host, Session& session, InstallationFacts& page) {
    const SimulatorProfile& profile = session.profile();
    auto key = keyOrNone(host.openKey(RegRoot::CurrentUser, profile.userKey));
    if (!key) return;
    auto orDashes = [](const std::string& v) { return v.empty() ? std::string("---") : v; };
    std::string installDir = valueOf(*key, "InstallDir");
    if (const auto units = beyondAnyPath(installDir)) {
        std::string().swap(installDir); // its memory given back at once (an assignment would keep it)
        page.installDir = refusedPath(session, *units);
    } else {
        page.installDir = orDashes(installDir);
    }
    session.InstallDir = std::move(installDir);
    // each shown as soon as read: a value of the wrong type stops the readings after it
    if (profile.registryHoldsVersions) session.SimLanguage = valueOf(*key, "Language");
    page.simulatorLanguage = orDashes(session.SimLanguage);
    session.LastPlayer = valueOf(*key, "LastPlayer");
    page.lastPilot = orDashes(session.LastPlayer);
    session.UserDir = SpecialFolder(host, csidl::Personal) + "\\" + std::string(profile.userFolder);
    page.userDir = session.UserDir;
    page.installDirFound = page.installActionsEnabled = host.directoryExists(session.InstallDir);
    page.userDirFound = page.userActionsEnabled = host.directoryExists(session.UserDir);
}

void readVersions(Host& host, Session& session, InstallationFacts& page) {
    const std::string classes = "\\SOFTWARE\\Classes\\" + std::string(session.profile().classKey);
    if (!session.profile().registryHoldsVersions) {
        // no registry value is known to hold it: the program's own version resource does
        if (session.InstallDir.empty()) return;
        session.SimVersion = programFileVersion(host, session.InstallDir + "\\Condor.exe");
        if (!session.SimVersion.empty()) page.simulatorVersion = session.SimVersion;
        return;
    }
    if (auto key = keyOrNone(host.openKey(RegRoot::LocalMachine, classes + "\\Version"))) {
        session.SimVersion = valueOf(*key, "");
        page.simulatorVersion = session.SimVersion;
    }
    if (auto key = keyOrNone(host.openKey(RegRoot::LocalMachine, classes + "\\HangarVersion")))
        page.hangarVersion = valueOf(*key, "");
}

// The program a command line starts: its first word, or the quoted path it begins with.
std::string programOf(std::string_view command) {
    command = trimControl(command);
    if (!command.empty() && command.front() == '"') {
        const size_t end = command.find('"', 1);
        return std::string(
            command.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    }
    return std::string(command.substr(0, command.find(' ')));
}

void readIconLink(Host& host, const Session& session, InstallationFacts& page) {
    const std::string classKey = "\\" + std::string(session.profile().classKey);
    // Condor 3's class is known only by the command its URL protocol runs: the program it opens
    const bool fromCommand = !session.profile().registryHoldsVersions;
    auto key = keyOrNone(host.openKey(RegRoot::ClassesRoot,
                                      classKey + (fromCommand ? "\\shell\\open\\command" : "\\DefaultIcon")));
    if (!key) return;
    page.iconLink = fromCommand ? programOf(valueOf(*key, "")) : valueOf(*key, "");
    if (fromCommand && page.iconLink.empty()) page.iconLink = "---";
    if (const auto units = beyondAnyPath(page.iconLink)) {
        page.iconLink = refusedPath(session, *units);
        return;
    }
    page.iconLinkFound = host.fileExists(page.iconLink);
}

} // namespace

std::vector<FoundInstallation> findInstallations(Host& host) {
    std::vector<FoundInstallation> found;
    for (const SimulatorProfile* profile : simulatorProfiles())
        if (auto key = keyOrNone(host.openKey(RegRoot::CurrentUser, profile->userKey))) {
            // a value of the wrong type is said by the readings of the generation shown, where
            // they meet it
            std::string installDir = key->readString("InstallDir").valueOr({});
            if (beyondAnyPath(installDir)) std::string().swap(installDir); // its memory given back
            found.push_back({profile->generation, std::move(installDir)});
        }
    return found;
}

Generation startingGeneration(const std::vector<FoundInstallation>& found) {
    // found in the order the program prefers the generations
    return found.empty() ? Generation::Condor2 : found.front().generation;
}

bool listsGenerations(const std::vector<FoundInstallation>& found) {
    return std::any_of(found.begin(), found.end(),
                       [](const FoundInstallation& f) { return f.generation != Generation::Condor2; });
}

namespace {
const Column<FoundInstallation> kInstallationColumns[] = {
    {.key = "simulator",
     .title = {"Simulateur", "Simulator"},
     .cell = [](const FoundInstallation& f, const CellForm&) -> Cell {
         return std::string(profileOf(f.generation).name);
     }},
    {.key = "installDir",
     .identifies = true,
     .title = {"Installation", "Installation"},
     .cell = [](const FoundInstallation& f, const CellForm&) -> Cell { return f.installDir; }},
};
} // namespace

Columns<FoundInstallation> installationColumns() {
    return kInstallationColumns;
}

namespace {
using P = const FoundPrefix&;
const Column<FoundPrefix> kPrefixColumns[] = {
    {.key = "path",
     .identifies = true,
     .title = {"Chemin", "Path"},
     .cell = [](P p, const CellForm&) -> Cell { return p.path; }},
    {.key = "tool", .title = {"Outil", "Tool"}, .cell = [](P p, const CellForm&) -> Cell { return p.tool; }},
    {.key = "installDir",
     .title = {"Installation", "Installation"},
     .cell = [](P p, const CellForm&) -> Cell { return p.installDir; }},
};
} // namespace

Columns<FoundPrefix> prefixColumns() {
    return kPrefixColumns;
}

std::string installationTitle(const FoundInstallation& found) {
    return std::string(profileOf(found.generation).name) + " — " +
           (found.installDir.empty() ? "---" : found.installDir);
}

std::string programFileVersion(Host& host, const std::string& program) {
    const Expected<std::unique_ptr<InputFile>> opened = host.openForReading(program);
    if (!opened) return {}; // missing or unreadable: the version stays unknown
    InputFile* const file = opened->get();
    {
        const std::string headers = file->read(4096);
        const auto section = peResourceSection(headers);
        // a program's resources are some megabytes at most: more is no resource section
        constexpr uint32_t kLargestSection = 16u << 20;
        if (!section || section->size > kLargestSection) return {};
        // the section may begin among the bytes read already (a small program)
        std::string bytes;
        if (section->fileOffset < headers.size()) {
            bytes = headers.substr(static_cast<size_t>(section->fileOffset), section->size);
            if (bytes.size() < section->size) bytes += file->read(section->size - bytes.size());
        } else if (file->skip(section->fileOffset - headers.size())) {
            bytes = file->read(section->size);
        }
        return peFileVersion(bytes, section->virtualAddress).value_or("");
    }
}

DiscoveryOutcome discoverInstallation(Host& host, Session& session) {
    DiscoveryOutcome outcome;
    try {
        readUserKey(host, session, outcome.facts);
        readVersions(host, session, outcome.facts);
        readIconLink(host, session, outcome.facts);
        outcome.facts.documentsFolder = SpecialFolder(host, csidl::Personal);
    } catch (const RegistryError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

std::string noSimulatorPrefixLine(const Session& session, const std::vector<std::string>& places) {
    std::string joined;
    for (size_t k = 0; k < places.size(); ++k)
        joined += (k ? ", " : "") + places[k];
    return say(StartText::NoPrefixHoldsCondor2, session.french(), joined);
}

std::string noSimulatorLine(const Session& session, const std::string& prefix) {
    const bool fr = session.french();
    std::string keys;
    for (const SimulatorProfile* profile : simulatorProfiles())
        keys += (keys.empty() ? std::string() : say(StartText::Nor, fr)) + "HKEY_CURRENT_USER" +
                std::string(profile->userKey);
    if (prefix.empty()) return say(StartText::NoSimulatorOnThisMachine, fr, keys);
    return say(StartText::NoSimulatorInPrefix, fr, prefix, keys);
}

} // namespace voltisk
