// For the report benchmark (scripts/bench.sh report): streams LINES report lines (300 000 by
// default) into the window's report pane in the batches the long actions hand it, each batch
// followed by the pane's flush as a frame would, and prints the longest flush and the whole
// time in milliseconds: "END lines=300000 longest_flush_ms=… total_ms=…".
//   voltisk-report-pane [LINES]
#include "app/gui/ReportPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const long lines = argc > 1 ? std::stol(argv[1]) : 300000;
    QPlainTextEdit edit;
    edit.resize(880, 460);
    edit.show();
    ReportPane pane(&edit);
    pane.clear();
    QCoreApplication::processEvents();
    QElapsedTimer whole, flush;
    whole.start();
    qint64 longest = 0;
    constexpr int kBatch = 500; // what the runner lays out at most between two frames
    for (long n = 0; n < lines;) {
        for (int k = 0; k < kBatch && n < lines; ++k, ++n)
            pane.appendLine("   -- File AA3\\Textures\\t" + std::to_string(n % 10000) + ".dds missing");
        flush.start();
        pane.flush();
        QCoreApplication::processEvents(); // the frame: layout and paint
        longest = std::max(longest, flush.elapsed());
    }
    std::printf("END lines=%ld longest_flush_ms=%lld total_ms=%lld\n", lines, static_cast<long long>(longest),
                static_cast<long long>(whole.elapsed()));
    return 0;
}
