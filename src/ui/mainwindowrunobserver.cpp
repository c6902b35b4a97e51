#include "mainwindowrunobserver.h"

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
{ }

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
    const bool timeChanged = progress.running != m_progress.running
        || progress.elapsedMs / 1000 != m_progress.elapsedMs / 1000
        || progress.leftMs.value_or(-1) / 1000 != m_progress.leftMs.value_or(-1) / 1000;
    m_progress = progress;
    QProgressBar* bar = m_ui.progressBar;
    bar->setRange(0, RunProgress::kScale);
    bar->setValue(progress.running ? progress.done : 0);
    if (timeChanged && !m_status.isEmpty())
        showStatus();
}

void MainWindowRunObserver::status(const QString& text)
{
    m_status = text;
    showStatus();
}

void MainWindowRunObserver::showStatus()
{
    m_ui.statusPanel->setText(m_status.isEmpty() ? QString() : runProgressLine(m_progress, m_status));
    // During a run the queue is served once a picture, so the text is painted now.
    m_ui.statusBar->repaint();
}

void MainWindowRunObserver::busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindowRunObserver::preview(const Raster& thumbnail)
{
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
    watcher.setFuture(work);
    // The stop button, Esc and closing the window ask for the stop from inside this loop.
    const std::stop_callback quitOnStop(
        stop, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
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
