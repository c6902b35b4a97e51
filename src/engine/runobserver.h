#pragma once

#include <QString>

namespace orvinet {

struct Raster;

// What a conversion run, the size check and the preview show while they work. Every method
// does nothing unless a front end wants it: the window shows it on its controls, the batch
// command on the terminal, tests record it.
class RunObserver
{
public:
    virtual ~RunObserver() = default;

    // The WorkLog
    virtual void logCleared() { }
    virtual void logLine(const QString& line) { (void)line; }

    // Progress and status; an empty status text clears it
    virtual void progressRange(int lower, int upper) { (void)lower, (void)upper; }
    virtual void progress(int position) { (void)position; }
    virtual void status(const QString& text) { (void)text; }

    // A picture being read and drawn, and the preview of its thumbnail
    virtual void busy(bool on) { (void)on; }
    virtual void preview(const Raster& thumbnail) { (void)thumbnail; }
    virtual void previewHidden() { }

    // The size check took an entry out of the run's selection
    virtual void entryDeselected(int index) { (void)index; }

    // The run has passed one entry of the list. A front end that shares its thread with the run
    // lets its own events through here.
    virtual void entryPassed() { }

    // The run went through the whole list: the files it wrote are there to be shown
    virtual void finished() { }
};

} // namespace orvinet
