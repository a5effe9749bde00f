#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// A place in a report's text: a line, and a position in that line's text counted in UTF-16 units
// (as the window's text and a screen reader count).
struct ReportSpot {
    int line = 0;
    int column = 0;
    friend bool operator==(const ReportSpot&, const ReportSpot&) = default;
    friend bool operator<(const ReportSpot& a, const ReportSpot& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }
};

// A report's lines as the program wrote them: UTF-8, each red or not, kept in chunks that are
// filled and never moved, so that a long report grows without copying what it holds. Each line
// also knows its length in UTF-16 units, which its caller counts (the window's conversion is the
// one that counts), so that places in the text and offsets into it are found without converting
// the lines: an offset counts one separator after each line but the last.
class ReportLines {
  public:
    void append(std::string_view utf8, bool red, uint32_t units16);
    void clear();

    int count() const { return static_cast<int>(m_lines.size()); }
    bool empty() const { return m_lines.empty(); }
    std::string_view bytes(int n) const;
    bool red(int n) const { return m_lines[static_cast<size_t>(n)].red; }
    // Where line n begins and how long it is, in UTF-16 units.
    uint32_t start16(int n) const { return n == 0 ? 0 : m_lines[static_cast<size_t>(n) - 1].end16 + 1; }
    int length16(int n) const { return static_cast<int>(m_lines[static_cast<size_t>(n)].end16 - start16(n)); }
    uint32_t end16(int n) const { return m_lines[static_cast<size_t>(n)].end16; }
    int characterCount() const { return m_lines.empty() ? 0 : static_cast<int>(m_lines.back().end16); }
    // The end of the last line ({0, 0} when there is none).
    ReportSpot end() const;
    // A place as an offset, and back; places and offsets beyond the text are taken to its ends.
    int offsetOf(ReportSpot spot) const;
    ReportSpot spotOf(int offset) const;

    // The longest line: its number and its length in UTF-16 units ({-1, 0} when there is none).
    struct Longest {
        int line = -1;
        int length = 0;
    };
    Longest longest() const { return m_longest; }

    // Lines from and to (both included) as runs of bytes, each the lines of one chunk joined by
    // "\n": the whole range is the runs joined by "\n", converted a run at a time.
    std::vector<std::string_view> runs(int from, int to) const;

  private:
    struct Line {
        uint32_t chunk = 0;  // where its bytes are
        uint32_t start = 0;  // in the chunk
        uint32_t length = 0; // in bytes
        uint32_t end16 = 0;  // the lines' UTF-16 units up to its end, a separator after each line
        bool red = false;
    };
    // Each line's bytes are followed by "\n".
    std::vector<std::string> m_chunks;
    std::deque<Line> m_lines;
    Longest m_longest;
};

} // namespace voltisk
