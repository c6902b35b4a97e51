#pragma once

#include <QString>

namespace orvinet {

struct Raster;

// What a conversion run and the size check need of the window that started them. The main
// window implements it with its lists, progress bar, status bar, log and preview; the batch
// command with the terminal; tests with a recorder.
class RunReporter
{
public:
    virtual ~RunReporter() = default;

    // The source file list
    virtual int sourceEntryCount() const = 0;
    virtual int sourceSelectedCount() const = 0;
    virtual bool isSourceEntrySelected(int index) const = 0;
    virtual QString sourceEntryName(int index) const = 0;
    virtual void deselectEntry(int index) = 0;

    // The folders as the two folder lists show them right now, and the catalog switch
    virtual QString sourceFolderPath() const = 0;
    virtual QString thumbnailFolderPath() const = 0;
    virtual bool catalogSwitchOn() const = 0;

    // The WorkLog
    virtual void clearLog() = 0;
    virtual void appendLogLine(const QString& line) = 0;

    // Progress and status
    virtual void setProgressRange(int lower, int upper) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void setStatusText(const QString& text) = 0; // repainted at once; empty clears it

    // The preview and the busy pointer while a picture is read and drawn
    virtual void setBusyCursor(bool busy) = 0;
    virtual void showPreview(const Raster& thumbnail) = 0;
    virtual void hidePreview() = 0;

    // End of a run
    virtual void refreshFileLists() = 0;
    virtual void enableBrowserButton() = 0;

    // Lets the user-interface events queued so far run, then returns
    virtual void processPendingEvents() = 0;
};

} // namespace orvinet
