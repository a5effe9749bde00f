// File-name wildcards against a plain reference: a table of which prefixes match which.
#include "host/text/Wildcard.h"
#include "host/text/Text.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>
#include <vector>

namespace {

// "*" any run of code units, "?" exactly one, others equal once case is folded; "*" and "*.*"
// alone match everything.
bool reference(std::string_view name, std::string_view mask) {
    using namespace voltisk;
    if (mask == "*" || mask == "*.*") return true;
    const std::u16string n = utf8ToUtf16(foldCase(name)), m = utf8ToUtf16(foldCase(mask));
    // row[j]: the first i units of the name match the first j units of the mask
    std::vector<char> row(m.size() + 1, 0), next(m.size() + 1, 0);
    row[0] = 1;
    for (size_t j = 1; j <= m.size(); ++j)
        row[j] = row[j - 1] && m[j - 1] == u'*';
    for (size_t i = 1; i <= n.size(); ++i) {
        next[0] = 0;
        for (size_t j = 1; j <= m.size(); ++j) {
            const char16_t c = m[j - 1];
            next[j] = c == u'*' ? (next[j - 1] || row[j]) : (row[j - 1] && (c == u'?' || c == n[i - 1]));
        }
        row.swap(next);
    }
    return row[m.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512) return 0; // the reference is quadratic
    const std::string_view bytes = fuzzBytes(data, size);
    // name and mask cut at the first NUL (a mask of '*' and '?' is what matters most)
    const size_t cut = bytes.find('\0');
    const std::string_view name = bytes.substr(0, cut);
    const std::string_view mask = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    const bool matched = voltisk::matchesWildcard(name, mask);
    FUZZ_CHECK(matched == reference(name, mask));
    FUZZ_CHECK(voltisk::matchesWildcard(voltisk::toUpperAscii(name), mask) == matched);
    FUZZ_CHECK(voltisk::matchesWildcard(name, "*"));
    return 0;
}
