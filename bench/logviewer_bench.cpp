// How the log viewer copes with a very long WorkLog: appending 100,000 lines (hidden and shown),
// reading the lines back, scrolling through them and clearing them.
//
//   QT_QPA_PLATFORM=offscreen logviewer_bench [LINES]

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include "base/messagesink.h"
#include "settings/settingsstore.h"
#include "ui/formlogviewer.h"

namespace {

class SilentSink : public orvinet::MessageSink
{
public:
    void showMessage(const QString&, orvinet::MessageKind, orvinet::MessageButtons) override { }
    void showErrorReport(const QString&) override { }
};

QString logLine(int i)
{
    return QStringLiteral("/home/user/photos/2024/DSC%1.JPG : Image size is too small (%2x%3)")
        .arg(i, 5, 10, QLatin1Char('0'))
        .arg(100 + i % 97)
        .arg(80 + i % 53);
}

// The time includes clearing the lines of an earlier call, so the second measurement also pays for
// removing the first one's lines.
double appendAll(orvinet::TformLogViewer& viewer, int lines)
{
    QElapsedTimer timer;
    timer.start();
    viewer.clearLog();
    for (int i = 0; i < lines; ++i) {
        viewer.appendLogLine(logLine(i));
        if (i % 1000 == 999)
            QApplication::processEvents(); // as the run serves the event queue after each picture
    }
    // Serves what the last full thousand left over: with 2,500 lines the loop stops for events
    // twice and the final 500 wait for this call.
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is built; a platform
    // the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number turns into 0, and both append rounds then add nothing.
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTemporaryDir store;
    orvinet::setSettingsFilePathForTesting(store.filePath(QStringLiteral("Dorlesk_Mivra.ini")));
    SilentSink sink;
    orvinet::TformLogViewer viewer(sink);

    std::printf("lines: %d\n", lines);
    std::printf("append, viewer hidden: %.0f ms\n", appendAll(viewer, lines));
    QElapsedTimer showing;
    showing.start();
    viewer.show();
    QApplication::processEvents();
    std::printf("show the hidden viewer's lines: %.0f ms\n", showing.nsecsElapsed() / 1e6);
    std::printf("append, viewer shown:  %.0f ms\n", appendAll(viewer, lines));

    QElapsedTimer timer;
    timer.start();
    const QStringList copy = viewer.logLines();
    std::printf("logLines(): %.3f ms (%lld lines)\n", timer.nsecsElapsed() / 1e6, static_cast<long long>(copy.size()));

    QScrollBar* bar = viewer.controls().memoLog->verticalScrollBar();
    timer.restart();
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        // Even turns count down from the maximum and odd ones up from the top: in 200ths the
        // positions go 200, 1, 198, 3, so the jumps shrink to one step around i = 100 and then
        // grow again.
        bar->setValue(bar->maximum() * (i % 2 ? i : steps - i) / steps); // jumps from end to end
        // repaint() draws at once; update() would only queue a paint, and the loop would time no
        // drawing.
        viewer.controls().memoLog->viewport()->repaint();
    }
    std::printf("scroll: %.2f ms per jump and repaint\n", timer.nsecsElapsed() / 1e6 / (steps + 1));

    timer.restart();
    viewer.appendLogLine(QStringLiteral("one more line"));
    QApplication::processEvents();
    std::printf("one more line at the end: %.3f ms\n", timer.nsecsElapsed() / 1e6);

    timer.restart();
    viewer.clearLog();
    QApplication::processEvents();
    std::printf("clearLog(): %.0f ms\n", timer.nsecsElapsed() / 1e6);
    orvinet::setSettingsFilePathForTesting(QString());
    return 0;
}
