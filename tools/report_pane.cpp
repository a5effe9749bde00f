// For the report benchmark (scripts/bench.sh report): streams LINES report lines (300 000 by
// default) into the window's report pane in the batches the long actions hand it, each batch
// followed by the pane's flush as a frame would, and prints the longest flush and the whole
// time in milliseconds, the time the lines took to append alone, and what going to editing (F2)
// and back (Escape, after a word typed) then take, with the longest the window went without
// answering while the editor was prepared:
// "END lines=300000 longest_flush_ms=… total_ms=… appends_ms=… editing_ms=… editing_longest_event_ms=…
// reading_ms=…". With LENGTH, each line is that many characters long (one line of 10 000 000).
//   voltisk-report-pane [LINES [LENGTH]]
#include "app/gui/ReportPane.h"
#include "app/gui/ReportView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const long lines = argc > 1 ? std::stol(argv[1]) : 300000;
    const long length = argc > 2 ? std::stol(argv[2]) : 0;
    ReportView edit;
    edit.resize(880, 460);
    edit.show();
    ReportPane pane(&edit);
    pane.clear();
    QCoreApplication::processEvents();
    QElapsedTimer whole, flush, append;
    qint64 appending = 0; // nanoseconds
    whole.start();
    std::vector<qint64> flushes; // microseconds
    constexpr int kBatch = 500;  // what the runner lays out at most between two frames
    for (long n = 0; n < lines;) {
        append.start();
        for (int k = 0; k < kBatch && n < lines; ++k, ++n)
            pane.appendLine(length > 0
                                ? std::string(static_cast<size_t>(length), 'x')
                                : "   -- File AA3\\Textures\\t" + std::to_string(n % 10000) + ".dds missing");
        appending += append.nsecsElapsed();
        flush.start();
        pane.flush();
        QCoreApplication::processEvents(); // the frame: layout and paint
        flushes.push_back(flush.nsecsElapsed() / 1000);
    }
    const qint64 total = whole.elapsed();
    // what F2 costs on such a report, and Escape after a word typed at its end
    QElapsedTimer mode, event;
    mode.start();
    event.start();
    pane.setEditing(true);
    qint64 longestEvent = event.elapsed(); // the window answers between two of these
    while (!pane.editing() && pane.preparing()) {
        event.start();
        QCoreApplication::processEvents();
        longestEvent = std::max(longestEvent, event.elapsed());
    }
    QCoreApplication::processEvents();
    const qint64 toEditing = mode.elapsed();
    const bool edited = pane.editing(); // a report with a line too long to edit stays read only
    QTextCursor end(pane.editor()->document());
    end.movePosition(QTextCursor::End);
    if (edited) end.insertText(" ok");
    mode.start();
    pane.setEditing(false);
    QCoreApplication::processEvents();
    const qint64 toReading = mode.elapsed();
    // whether a flush costs the same at the end of a long report as at its start: the median of
    // the first and of the last twenty
    auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const size_t n = std::min<size_t>(20, flushes.size());
    const qint64 first = median({flushes.begin(), flushes.begin() + static_cast<long>(n)});
    const qint64 last = median({flushes.end() - static_cast<long>(n), flushes.end()});
    const qint64 longest = flushes.empty() ? 0 : *std::max_element(flushes.begin(), flushes.end());
    std::printf(
        "END lines=%ld longest_flush_ms=%lld first_flushes_us=%lld last_flushes_us=%lld total_ms=%lld "
        "appends_ms=%lld edited=%d editing_ms=%lld editing_longest_event_ms=%lld reading_ms=%lld\n",
        lines, static_cast<long long>(longest / 1000), static_cast<long long>(first),
        static_cast<long long>(last), static_cast<long long>(total),
        static_cast<long long>(appending / 1000000), edited ? 1 : 0, static_cast<long long>(toEditing),
        static_cast<long long>(longestEvent), static_cast<long long>(toReading));
    return 0;
}
