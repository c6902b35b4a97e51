#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "engine/runobserver.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QWidget;

namespace orvinet {

class FileListBox;
class TformLogViewer;

// What a run shows on the main window: its progress bar, status bar, preview, source list and
// browser button, and the WorkLog in the log viewer. The run shares the window's thread, so
// the window's events are let through after every entry, and while the run waits for a picture
// from the workers the window goes on answering in an event loop of its own.
class MainWindowRunObserver : public RunObserver
{
public:
    struct Controls
    {
        QProgressBar* progressBar = nullptr;
        QWidget* statusBar = nullptr;
        QLabel* statusPanel = nullptr;
        QWidget* previewPanel = nullptr;
        QScrollArea* previewBox = nullptr;
        QLabel* previewImage = nullptr;
        QLineEdit* boxWidth = nullptr;
        QLineEdit* boxHeight = nullptr;
        FileListBox* sourceFiles = nullptr;
        FileListBox* thumbnailFiles = nullptr;
        QPushButton* browserButton = nullptr;
    };

    explicit MainWindowRunObserver(const Controls& controls);

    // The log viewer that holds the WorkLog; until one is set, log lines go nowhere.
    void setLogViewer(TformLogViewer* viewer) { m_log = viewer; }

    void logCleared() override;
    void logLine(const QString& line) override;
    // The bar over the whole run, and the run's time before the status text
    void runProgress(const RunProgress& progress) override;
    void status(const QString& text) override;
    void busy(bool on) override;
    void preview(const Raster& thumbnail) override;
    void previewHidden() override;
    void entryDeselected(int index) override;
    void entryPassed() override;
    void waitFor(const QFuture<void>& work, const std::stop_token& stop) override;
    void finished() override;
    // The run's counts in the status bar; the window takes them away at the next run or folder.
    void ended(const RunSummary& summary) override;

private:
    void showStatus();

    Controls m_ui;
    TformLogViewer* m_log = nullptr;
    RunProgress m_progress;
    QString m_status;
    // The run's time goes on while it waits for a picture: the text follows it each second.
    QTimer m_tick;
    QElapsedTimer m_sinceProgress;
};

} // namespace orvinet
