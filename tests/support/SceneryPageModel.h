#pragma once

#include "app/model/Session.h"
#include "host/text/Text.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk::testing {

// The landscape list page read the plain way: split into lines and joined with CR LF, the cell
// openings and '^' replaced by one separator, "</body>" by the separator and an end mark, then
// cut at every separator; items alternate name and "[version]". Slow and memory-hungry, but
// obviously right: the parser must give the same table, keeping the first entry of each
// non-empty name.
inline std::vector<SceneRef> sceneryPageModel(std::string_view page) {
    std::string text;
    size_t pos = 0;
    while (pos < page.size()) {
        size_t end = page.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = page.size();
        text.append(page.substr(pos, end - pos)).append("\r\n");
        if (end == page.size()) break;
        pos = end + ((page[end] == '\r' && end + 1 < page.size() && page[end + 1] == '\n') ? 2 : 1);
    }
    text = replaceAll(text,
                      "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; "
                      "font-size: 10px; color: #000000;\">",
                      "^");
    text = replaceAll(text,
                      "</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: "
                      "Verdana; font-size: 10px; color: #006699;\">",
                      "^");
    text = replaceAll(text, "</body>", "^THISISTHEEND");
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t cut; (cut = text.find('^', start)) != std::string::npos; start = cut + 1)
        items.push_back(text.substr(start, cut - start));
    items.push_back(text.substr(start));

    std::vector<SceneRef> all;
    for (size_t k = 1; k < items.size(); ++k) {
        std::string item(trimRightControl(items[k]));
        std::string value = item;
        if (k % 2 == 0) {
            size_t close = item.find(']');
            value = close != std::string::npos && close >= 1 ? item.substr(1, close - 1) : "";
        }
        if (value == "THISISTHEEND") break;
        if (k % 2 == 1)
            all.push_back({value, {}});
        else
            all.back().Version = value;
    }
    std::vector<SceneRef> kept;
    std::set<std::string> names;
    for (const SceneRef& ref : all)
        if (!ref.Name.empty() && names.insert(ref.Name).second) kept.push_back(ref);
    return kept;
}

} // namespace voltisk::testing
