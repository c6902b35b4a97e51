#pragma once

#include <QString>

namespace orvinet {

enum class RunEnd {
    Early, // a precondition failed, or nothing was left selected
    Normal,
    Stopped, // a stop was asked for; the WorkLog's last line says after how many pictures
};

// What a run did with its pictures, counted as it goes. The WorkLog's summary line and the
// window's status line after the run give the same counts.
struct RunSummary
{
    qint32 written = 0; // thumbnails written
    qint32 current = 0; // thumbnails kept as current (OnlyChanged)
    qint32 skipped = 0; // pictures not converted by rule: too small, or one of the program's own thumbnails
    qint32 failed = 0; // pictures that could not be read, drawn or written
    bool stopped = false; // end is Stopped
    RunEnd end = RunEnd::Normal;
    // Ended early because a setting was refused before anything was written (a name part that
    // would make a path, thumbnails that would replace their pictures); the user was told why.
    bool refused = false;
};

// "Result : 12 written, 3 skipped", followed by ", 2 current" and ", 1 failed" when there are any.
QString summaryLogLine(const RunSummary& summary);

// The same counts for the status bar, led by whether the run went through or was stopped.
QString summaryStatusText(const RunSummary& summary);

} // namespace orvinet
