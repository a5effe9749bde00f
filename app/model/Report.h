#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// Where findings go: whole lines appended at the end. The window's report pane, a terminal,
// or a list in tests.
class Report {
  public:
    virtual ~Report() = default;
    virtual void appendLine(std::string_view line) = 0;
    // The verification writes its three header lines in red.
    virtual void setRed(bool red) { (void)red; }
};

// Whether a report line is a bad finding: three blanks and "- " (a per-file detail, "   -- ",
// is not one).
inline bool isBadFinding(std::string_view line) {
    return line.substr(0, 5) == "   - ";
}

class LinesReport : public Report {
  public:
    void appendLine(std::string_view line) override { lines.emplace_back(line); }
    void setRed(bool red) override {
        if (red) redLines.push_back(lines.size());
    }
    std::vector<std::string> lines;
    std::vector<size_t> redLines; // index of the first line written after each switch to red
};

} // namespace voltisk
