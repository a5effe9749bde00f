/*
 * Builds the HTML of a list page from name and version pairs, one table row each, and ends it with
 * text the caller chooses.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace voltisk::testing {

// A landscape list page in the community site's format.
inline std::string page(const std::vector<std::pair<std::string, std::string>>& entries,
                        const std::string& tail) {
    std::string text = "<html><body><table>\n";
    // Both texts go in verbatim, so the caller supplies the brackets around a version.
    for (const auto& [name, version] : entries)
        text += "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; font-size: "
                "10px; color: "
                "#000000;\">" +
                name +
                "</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: Verdana; "
                "font-size: 10px; color: #006699;\">" +
                version + "</td><tr><tr>\n";
    return text + tail;
}

} // namespace voltisk::testing
