/*
 * Acts on the folders the session holds: shows one in the shell, links to one from the desktop,
 * and words the About box. The session's folders have to be filled before a shortcut is asked for.
 */
#include "app/startup/ShellActions.h"
#include "app/startup/StartTexts.h"
#include "host/Host.h"

#include "app/startup/Discovery.h"
#include "host/text/Text.h"

#include <stdexcept>

namespace voltisk {

void openInExplorer(Host& host, std::string_view directory) {
    host.openInShell("explorer.exe", directory);
}

std::optional<std::string> createDesktopShortcut(Host& host, const Session& session, bool forInstallDir) {
    const std::string& directory = forInstallDir ? session.InstallDir : session.UserDir;
    std::string desktop = SpecialFolder(host, csidl::Desktop);
    const std::string simulator(session.profile().compactName);
    // With the compact name Condor2 and USERNAME pilot, the user folder's link is
    // Condor2-pilot.lnk; the install folder's carries no account name.
    std::string link = forInstallDir
                           ? desktop + "\\" + simulator + "-Install.lnk"
                           : desktop + "\\" + simulator + "-" + host.environment("USERNAME") + ".lnk";
    const Expected<void> made = host.createShortcut(link, directory, folderPart(directory));
    // The failure's reason goes back as text for display; nullopt means the link was made.
    if (!made) return made.failure().reason;
    return std::nullopt;
}

std::string aboutText(const Session& session) {
    return say(StartText::About, session.french(), VOLTISK_VERSION, session.profile().name);
}

} // namespace voltisk
