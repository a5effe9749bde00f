#pragma once

#include "app/model/Progress.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string_view>
#include <thread>

namespace voltisk {

class ActionHost; // host/ActionHost.h

// One line on a terminal that tells what a long command is doing (the landscape under way and
// the files counted so far), redrawn ten times a second and erased when the command ends. Any
// other output goes through write(), which erases the line first, so the two never mix.
class ProgressLine {
  public:
    // `columns`: the terminal's width; the line is cut to fit it. `host` counts the files.
    ProgressLine(std::ostream& terminal, int columns, bool french, const ActionHost& host);
    ~ProgressLine(); // erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void item(int index, int count, std::string_view name,
              ProgressItemKind kind = ProgressItemKind::Landscape);
    void check(std::string_view what);
    // Runs `output` (which writes to the terminal) with the line erased.
    void write(const std::function<void()>& output);

  private:
    void run();
    void draw(); // with m_mutex held
    void drawIfDue();
    void erase(); // with m_mutex held

    std::ostream& m_terminal;
    const size_t m_columns;
    const bool m_french;
    const ActionHost& m_host;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    ProgressState m_state;
    size_t m_drawn = 0;                               // characters on the line now
    std::chrono::steady_clock::time_point m_lastDraw; // never, at first
    std::thread m_thread;
};

} // namespace voltisk
