#pragma once

#include <stop_token>

#include <QFuture>
#include <QString>

#include "engine/runprogress.h"

namespace orvinet {

struct Raster;
struct RunSummary;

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

    // One progress over the whole run, its phases together, with its time; status names what
    // the run does with the picture at hand, and an empty text clears it. The status comes first
    // when both change.
    virtual void runProgress(const RunProgress& progress) { (void)progress; }
    virtual void status(const QString& text) { (void)text; }

    // A picture being read and drawn, and the preview of its thumbnail
    virtual void busy(bool on) { (void)on; }
    virtual void preview(const Raster& thumbnail) { (void)thumbnail; }
    virtual void previewHidden() { }

    // The size check took an entry out of the run's selection
    virtual void entryDeselected(int index) { (void)index; }

    // A picture of the run was not converted: it cannot be read or drawn, or a file of its own
    // (thumbnail, picture page) cannot be written. Its reports are already made; this only counts.
    virtual void pictureFailed(const QString& picturePath) { (void)picturePath; }

    // The run has passed one entry of the list. A front end that shares its thread with the run
    // lets its own events through here.
    virtual void entryPassed() { }

    // The run needs the result of work going on in another thread. Returns once the work has
    // finished or a stop has been asked for through `stop`, whichever comes first. This one
    // blocks the thread; a front end whose thread must keep answering waits in its own event
    // loop instead.
    virtual void waitFor(const QFuture<void>& work, const std::stop_token& stop);

    // The run went through the whole list: the files it wrote are there to be shown
    virtual void finished() { }

    // The run has ended, through its list or stopped: what it did, for the user to see until the
    // next run or another folder. The WorkLog already holds the same counts.
    virtual void ended(const RunSummary& summary) { (void)summary; }
};

// The busy pointer stays up for exactly the reading and drawing of a picture, however they end.
class BusyCursor
{
public:
    explicit BusyCursor(RunObserver& observer)
        : m_observer(observer)
    {
        m_observer.busy(true);
    }
    ~BusyCursor() { m_observer.busy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    RunObserver& m_observer;
};

} // namespace orvinet
