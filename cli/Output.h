#pragma once

#include "app/model/Columns.h"
#include "cli/Json.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace voltisk {

// How the companion writes what it found on stdout: rows for people, or one JSON document for
// scripts.
//
// Rows are their cells joined by TAB, each cell as it is (a Windows path keeps its single
// backslashes), unless it holds a TAB, a line break or another control character, which is then
// written in the $'...' form GNU ls uses for such names. On a terminal, rows are aligned under
// a header line of their columns' titles, shortened to the terminal's width unless `wide`.
class Output {
  public:
    struct Form {
        bool json = false;
        bool terminal = false; // stdout is a terminal (a console on Windows)
        int columns = 0;       // its width; 0 when unknown
        bool wide = false;     // on a terminal, whole cells however wide the rows come out
        bool french = false;   // the columns' titles
    };
    Output(std::ostream& out, Form form) : m_out(out), m_form(form) {}

    bool json() const { return m_form.json; }
    void setFrench(bool french) { m_form.french = french; }

    void print(const Json& document);
    // A list for people: its cells joined by TAB, or aligned under its titles on a terminal; the
    // columns for scripts alone left out.
    void rows(const Sheet& sheet);
    // Facts, a key and its value each: TAB-separated, or aligned without a header on a terminal
    // (the keys are the same in every language; a header in the interface's would stand over
    // them in another).
    void fields(const std::vector<std::vector<std::string>>& rows);
    // A list for scripts: an array of objects, one a row, named by the columns' keys.
    static Json objects(const Sheet& sheet);
    // A list: rows for people, or its objects for scripts.
    void table(const Sheet& sheet);
    // A report's lines for scripts, with the messages shown on the way and the outcome.
    void reportDocument(const Json& lines, const std::vector<std::string>& messages,
                        std::string_view outcome);

    // Whether cells were shortened to the terminal's width: --wide would show them whole.
    bool shortened() const { return m_shortened; }

  private:
    size_t width() const; // the terminal's columns the rows fit in; 0: no bound
    std::ostream& m_out;
    Form m_form;
    bool m_shortened = false;
};

// A cell as a row shows it: as it is, or in the $'...' form when it holds a control character.
std::string shownCell(const std::string& cell);
// Rows under a header line (none where `titles` is empty), each column as wide as its widest
// cell, two spaces apart; on a terminal `available` columns wide (0: no bound) narrower than
// that, the titles and then the widest cells shortened so that each row stays one line, the
// columns that tell the rows apart (`keep`) last. Returns whether a cell (not a title) was
// shortened.
bool printAligned(std::ostream& out, const std::vector<std::string>& titles,
                  const std::vector<std::vector<std::string>>& rows, size_t available,
                  const std::vector<bool>& keep = {});

} // namespace voltisk
