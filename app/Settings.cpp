/*
 * Reads three web addresses from the environment, with a built-in fallback for each.
 */
#include "app/Settings.h"

#include <cstdlib>

namespace voltisk {

Settings Settings::fromEnvironment() {
    auto setting = [](const char* name, const char* fallback) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset and gives the fallback.
        return std::string(value && *value ? value : fallback);
    };
    return Settings{
        setting("VOLTISK_UPDATER_URL", "https://www.condor-club.eu/generic/240/"),
        setting("VOLTISK_SHOP_URL", "https://www.condorsoaring.com/edd-store/"),
        setting("VOLTISK_COMMUNITY_HOST", "www.aerhub.fr"),
    };
}

} // namespace voltisk
