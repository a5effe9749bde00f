#pragma once

#include "host/HostTypes.h"

#include <string>
#include <string_view>

namespace voltisk {

// Writes `when` with a Windows date or time picture (d dd M MM yy yyyy h hh H HH m mm s ss t tt,
// quoted text kept as it stands).
std::string formatPicture(const DateTime& when, std::string_view picture, const RegionalSettings& settings);

// Short date, one blank, long time; the time is left out when it is exactly midnight.
std::string formatDateTime(const DateTime& when, const RegionalSettings& settings);

// "DD/MM/YYYY" with the regional date separator.
std::string formatDayMonthYear(const DateTime& when, const RegionalSettings& settings);

// Settings a Unix locale name ("fr_FR.UTF-8", "en_GB", "C") stands for on Windows.
RegionalSettings regionalForLocale(std::string_view locale);

} // namespace voltisk
