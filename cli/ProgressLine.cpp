#include "cli/ProgressLine.h"
#include "host/ActionHost.h"

#include "host/text/Text.h"

#include <chrono>

namespace voltisk {

namespace {
// The longest start of `text` that takes at most `columns`, cut between characters.
std::string fitted(const std::string& text, size_t columns) {
    return text.substr(0, characterStart(text, columns));
}
} // namespace

ProgressLine::ProgressLine(std::ostream& terminal, int columns, bool french, const ActionHost& host)
    : m_terminal(terminal), m_columns(columns > 1 ? static_cast<size_t>(columns) - 1 : 1), m_french(french),
      m_host(host), m_thread([this] { run(); }) {}

ProgressLine::~ProgressLine() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    erase();
    m_terminal.flush();
}

void ProgressLine::item(int index, int count, std::string_view name, ProgressItemKind kind) {
    std::lock_guard lock(m_mutex);
    // a name from the disk may hold control characters: shown, never sent to the terminal
    m_state = {index, count, visibleControls(name), {}, kind};
    drawIfDue();
}

void ProgressLine::check(std::string_view what) {
    std::lock_guard lock(m_mutex);
    m_state.check = visibleControls(what);
    drawIfDue();
}

void ProgressLine::drawIfDue() {
    // a new landscape shows at once, but a terminal is not written more than ten times a second
    if (std::chrono::steady_clock::now() - m_lastDraw >= std::chrono::milliseconds(100)) draw();
}

void ProgressLine::write(const std::function<void()>& output) {
    std::lock_guard lock(m_mutex);
    erase();
    output();
    m_terminal.flush();
}

void ProgressLine::run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; }))
        draw();
}

void ProgressLine::draw() {
    const std::string text = fitted(progressText(m_french, m_state, m_host.filesSeen()), m_columns);
    const size_t width = terminalColumns(text);
    // the old line is overwritten, and what it had beyond the new one blanked
    m_terminal << '\r' << text;
    if (m_drawn > width) m_terminal << std::string(m_drawn - width, ' ') << '\r' << text;
    m_terminal.flush();
    m_drawn = width;
    m_lastDraw = std::chrono::steady_clock::now();
}

void ProgressLine::erase() {
    if (m_drawn == 0) return;
    m_terminal << '\r' << std::string(m_drawn, ' ') << '\r';
    m_drawn = 0;
}

} // namespace voltisk
