/*
 * Turns environment variables into start-up configuration: three web addresses with built-in
 * fallbacks, and a clock that can be held at one moment.
 */
#include "app/startup/Settings.h"

#include <cstdio>
#include <cstdlib>

namespace voltisk {

Settings Settings::fromEnvironment() {
    auto setting = [](const char* name, const char* fallback) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so exporting it blank keeps the
        // fallback.
        return std::string(value && *value ? value : fallback);
    };
    return Settings{
        setting("VOLTISK_UPDATER_URL", "https://www.condor-club.eu/generic/240/"),
        setting("VOLTISK_SHOP_URL", "https://www.condorsoaring.com/edd-store/"),
        setting("VOLTISK_COMMUNITY_HOST", "www.aerhub.fr"),
    };
}

std::function<DateTime()> clockFromEnvironment() {
    const char* fixed = std::getenv("VOLTISK_CLOCK");
    DateTime t;
    // All six numbers must convert: a date without a time yields 3, and the empty function goes
    // back.
    if (!fixed || std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                              &t.second) != 6)
        return {};
    return [t] { return t; };
}

} // namespace voltisk
