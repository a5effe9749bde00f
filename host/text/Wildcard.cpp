/*
 * Matches with a greedy scan that remembers only the latest star. Both strings are case-folded and
 * turned into UTF-16 first, so "?" takes one code unit.
 */
#include "host/text/Wildcard.h"

#include "host/text/Text.h"

#include <string>

namespace voltisk {

bool matchesWildcard(std::string_view name, std::string_view mask) {
    if (mask == "*" || mask == "*.*") return true;
    std::u16string n = utf8ToUtf16(foldCase(name));
    std::u16string m = utf8ToUtf16(foldCase(mask));
    size_t ni = 0, mi = 0, star = std::u16string::npos, mark = 0;
    while (ni < n.size()) {
        if (mi < m.size() && m[mi] == u'*') { // a star in the mask, even over a star in the name
            star = mi++;
            mark = ni;
        } else if (mi < m.size() && (m[mi] == u'?' || m[mi] == n[ni])) {
            ++ni;
            ++mi;
        } else if (star != std::u16string::npos) {
            // Let the last star swallow one more unit and retry: "*ab" on "aab" succeeds on the
            // second start.
            mi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi] == u'*')
        ++mi;
    return mi == m.size();
}

} // namespace voltisk
