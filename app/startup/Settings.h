#pragma once

#include "host/HostTypes.h"

#include <functional>
#include <string>

namespace voltisk {

// The web addresses the program uses. Defaults here; each can be overridden at run time with
// an environment variable (VOLTISK_UPDATER_URL, VOLTISK_SHOP_URL, VOLTISK_COMMUNITY_HOST).
struct Settings {
    std::string updaterPageUrl; // the club site's landscape updater page
    std::string shopPageUrl;    // the vendor's shop page for more aircraft
    std::string communityHost;  // host (and port) of the community site's landscape list

    std::string referenceListUrl() const {
        return "http://" + communityHost + "/SceneryList/sceneryList.php";
    }
    static Settings fromEnvironment();
};

// A fixed clock from VOLTISK_CLOCK ("YYYY-MM-DD HH:MM:SS"), so that outputs with dates can be
// compared; empty (the local time) when the variable is unset or malformed.
std::function<DateTime()> clockFromEnvironment();

} // namespace voltisk
