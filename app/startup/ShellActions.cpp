#include "app/startup/ShellActions.h"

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
    std::string link = forInstallDir ? desktop + "\\Condor2-Install.lnk"
                                     : desktop + "\\Condor2-" + host.environment("USERNAME") + ".lnk";
    try {
        host.createShortcut(link, directory, folderPart(directory));
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::string aboutText(const Session& session) {
    if (session.french())
        return "Voltisk " VOLTISK_VERSION "\r\nInventaire et vérification d'une installation Condor 2\r\n"
               "Par l'équipe Voltisk";
    return "Voltisk " VOLTISK_VERSION
           "\r\nInventory and verification of a Condor 2 installation\r\nBy the Voltisk team";
}

} // namespace voltisk
