// The window's thread during a run: the longest time between two ticks of a 10 ms timer while
// the create button converts every picture of a folder (catalog on, as stored). Run it on the
// offscreen platform with its own settings folder; bench/ui_gap_bench.sh does both.
//
//   ui_gap_bench FOLDER

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#if __has_include("base/messagesink.h")
#include "base/messagesink.h"
#else
#include "settings/messagesink.h"
#endif
#include "app/programwindows.h"
#include "ui/filelistbox.h"
#include "ui/formmain.h"

namespace {

// Boxes would wait for a click; the benchmark prints them instead.
class PrintingSink : public orvinet::MessageSink
{
public:
    void showMessage(const QString& text, orvinet::MessageKind, orvinet::MessageButtons) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    }
    void showErrorReport(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_gap_bench FOLDER (stored as the source folder)\n");
        return 2;
    }
    PrintingSink sink;
    orvinet::ProgramWindows program(sink);
    orvinet::TformMain* window = program.main();
    window->show();
    window->controls().filelistboxOriginal->selectAll();
    const int pictures = int(window->controls().filelistboxOriginal->selectedItems().size());
    // The window's first painting (fonts and all) is start-up, not the run: let it happen first.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    int ticks = 0;
    QString during; // what the status bar showed when the longest gap ended
    QTimer timer;
    timer.setInterval(10);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0 && now - last > longest) {
            longest = now - last;
            during = window->controls().statusPanel0->text();
        }
        last = now;
        ++ticks;
    });
    clock.start();
    timer.start();
    window->controls().bitbtnSave->click(); // returns when the run has ended
    const qint64 total = clock.nsecsElapsed();
    timer.stop();

    std::printf("pictures %d  run %.0f ms  ticks %d  longest gap %.1f ms (ended during \"%s\")\n", pictures,
        double(total) / 1e6, ticks, double(longest) / 1e6, qPrintable(during));
    program.shutdown();
    return 0;
}
