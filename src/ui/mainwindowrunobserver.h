#pragma once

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
    void progressRange(int lower, int upper) override;
    void progress(int position) override;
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
    Controls m_ui;
    TformLogViewer* m_log = nullptr;
};

} // namespace orvinet
