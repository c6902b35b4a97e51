/*
 * Shows a run's state on the main window's controls. runProgress keeps the latest report and
 * restarts a clock, status keeps the latest text, and showStatus joins the two into the status
 * line. A one-second timer calls showStatus again, so the times move on between reports. That
 * timer needs an event loop, which waitFor supplies while the run waits for a worker.
 */
#include "mainwindowrunobserver.h"

#include <algorithm>

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "imaging/raster.h"
#include "engine/runsummary.h"
#include "filelistbox.h"
#include "formlogviewer.h"
#include "base/integerconversion.h"

namespace orvinet {

MainWindowRunObserver::MainWindowRunObserver(const Controls& controls)
    : m_ui(controls)
{
    m_tick.setInterval(1000);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        if (!m_status.isEmpty())
            showStatus();
    });
}

void MainWindowRunObserver::logCleared()
{
    if (m_log)
        m_log->clearLog();
}

void MainWindowRunObserver::logLine(const QString& line)
{
    if (m_log)
        m_log->appendLogLine(line);
}

void MainWindowRunObserver::runProgress(const RunProgress& progress)
{
    m_progress = progress;
    // showStatus adds this clock's time to the stored report, so the two are renewed together.
    m_sinceProgress.start();
    QProgressBar* bar = m_ui.progressBar;
    bar->setRange(0, RunProgress::kScale);
    bar->setValue(progress.running ? progress.done : 0);
    // Starting an active timer would begin its second anew, and reports closer together than that
    // would hold off every tick.
    if (progress.running && !m_tick.isActive())
        m_tick.start();
    else if (!progress.running)
        m_tick.stop();
}

void MainWindowRunObserver::status(const QString& text)
{
    m_status = text;
    showStatus();
}

void MainWindowRunObserver::showStatus()
{
    // A copy, since adding to m_progress would count the same wait again at each tick. Two seconds
    // after a report of 5000 ms elapsed and 1500 ms left, this gives 7000 and 0.
    RunProgress now = m_progress;
    if (now.running) {
        const qint64 since = m_sinceProgress.elapsed();
        now.elapsedMs += since;
        if (now.leftMs)
            now.leftMs = std::max<qint64>(0, *now.leftMs - since);
    }
    m_ui.statusPanel->setText(m_status.isEmpty() ? QString() : runProgressLine(now, m_status));
    // During a run the queue is served once a picture, so the text is painted now.
    m_ui.statusBar->repaint();
}

void MainWindowRunObserver::busy(bool on)
{
    // Override cursors stack, so each call with true needs its own call with false.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindowRunObserver::preview(const Raster& thumbnail)
{
    // The image borrows the raster's bytes, and fromImage copies them before this call returns.
    // The row length is given because these rows are packed, while QImage otherwise assumes rows
    // padded to four bytes.
    const QImage image(
        thumbnail.rgb.data(), thumbnail.width, thumbnail.height, thumbnail.width * 3, QImage::Format_RGB888);
    m_ui.previewImage->setPixmap(QPixmap::fromImage(image));
    // The preview area takes the thumbnail box's size; the panel clips what does not fit.
    const int boxWidth = tryParseInteger(m_ui.boxWidth->text()).value_or(thumbnail.width);
    const int boxHeight = tryParseInteger(m_ui.boxHeight->text()).value_or(thumbnail.height);
    m_ui.previewBox->resize(boxWidth, boxHeight);
    m_ui.previewImage->show();
    m_ui.previewPanel->repaint();
}

void MainWindowRunObserver::previewHidden()
{
    m_ui.previewImage->hide();
}

void MainWindowRunObserver::entryDeselected(int index)
{
    m_ui.sourceFiles->setEntrySelected(index, false);
}

void MainWindowRunObserver::entryPassed()
{
    QCoreApplication::processEvents();
}

void MainWindowRunObserver::waitFor(const QFuture<void>& work, const std::stop_token& stop)
{
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // Set after the connection, so that the finished signal cannot be missed.
    watcher.setFuture(work);
    // The stop button, Esc and closing the window ask for the stop from inside this loop.
    const std::stop_callback quitOnStop(
        stop, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    // A quit before exec has no effect, hence this check; a stop requested just after it is still
    // caught, as its quit waits in the queue. After a stop, the work may still be running on
    // return.
    if (!work.isFinished() && !stop.stop_requested())
        loop.exec();
}

void MainWindowRunObserver::finished()
{
    m_ui.browserButton->setEnabled(true);
    m_ui.sourceFiles->reread();
    m_ui.thumbnailFiles->reread();
}

void MainWindowRunObserver::ended(const RunSummary& summary)
{
    // A run that ended before converting anything has said why in its box.
    if (summary.end == RunEnd::Early)
        return;
    status(summaryStatusText(summary));
}

} // namespace orvinet
