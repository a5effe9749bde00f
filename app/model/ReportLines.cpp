/*
 * Appends report lines to byte chunks while an index records where each line lies and its running
 * UTF-16 end. Lookups by line, spot or offset go through that index and never scan the text. Since
 * the ends only grow, an offset is found by binary search.
 */
#include "app/model/ReportLines.h"

#include <algorithm>

namespace voltisk {

void ReportLines::append(std::string_view utf8, bool red, uint32_t units16) {
    // Must run before the push below, while count() is still the new line's number; of equal
    // lengths the first stays.
    if (static_cast<int>(units16) > m_longest.length) m_longest = {count(), static_cast<int>(units16)};
    constexpr size_t kChunk = 1 << 20;
    // The extra byte is the separator. A chunk is never filled past its reserved capacity, so its
    // bytes stay put and views from bytes() and runs() hold until clear().
    if (m_chunks.empty() || m_chunks.back().size() + utf8.size() + 1 > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kChunk, utf8.size() + 1));
    }
    std::string& chunk = m_chunks.back();
    // Lines of 3 and 5 units end at 3 and 9: the second starts at 4, after the separator.
    m_lines.push_back({static_cast<uint32_t>(m_chunks.size() - 1), static_cast<uint32_t>(chunk.size()),
                       static_cast<uint32_t>(utf8.size()), start16(count()) + units16, red});
    chunk += utf8;
    chunk += '\n';
}

void ReportLines::clear() {
    m_chunks = {};
    m_lines = {};
    m_longest = {};
}

std::string_view ReportLines::bytes(int n) const {
    const Line& line = m_lines[static_cast<size_t>(n)];
    return std::string_view(m_chunks[line.chunk]).substr(line.start, line.length);
}

ReportSpot ReportLines::end() const {
    return m_lines.empty() ? ReportSpot{} : ReportSpot{count() - 1, length16(count() - 1)};
}

int ReportLines::offsetOf(ReportSpot spot) const {
    if (m_lines.empty()) return 0;
    spot.line = std::clamp(spot.line, 0, count() - 1);
    return static_cast<int>(start16(spot.line)) + std::clamp(spot.column, 0, length16(spot.line));
}

ReportSpot ReportLines::spotOf(int offset) const {
    if (m_lines.empty()) return {};
    // the first line ending at or after the offset
    auto it = std::lower_bound(m_lines.begin(), m_lines.end(), static_cast<uint32_t>(std::max(offset, 0)),
                               [](const Line& l, uint32_t o) { return l.end16 < o; });
    if (it == m_lines.end()) return end();
    const int n = static_cast<int>(it - m_lines.begin());
    return {n, std::max(offset, 0) - static_cast<int>(start16(n))};
}

std::vector<std::string_view> ReportLines::runs(int from, int to) const {
    std::vector<std::string_view> runs;
    for (int n = from; n <= to;) {
        // the lines of the range in n's chunk, with the separators between them
        const Line& first = m_lines[static_cast<size_t>(n)];
        int last = n;
        while (last < to && m_lines[static_cast<size_t>(last) + 1].chunk == first.chunk)
            ++last;
        const Line& end = m_lines[static_cast<size_t>(last)];
        // Stops before the last line's own separator, which the caller supplies between runs.
        runs.push_back(std::string_view(m_chunks[first.chunk])
                           .substr(first.start, end.start + end.length - first.start));
        n = last + 1;
    }
    return runs;
}

} // namespace voltisk
