#pragma once

#include <stop_token>

#include <QSize>

namespace orvinet {

class MessageSink;
class OptionsSource;
class RunObserver;
class RunClock;
class RunFileNames;
class RunPictures;
class RunRecord;
struct RunRequest;

// What the size check did: how many pictures it got through (all, unless a stop came first)
// and how many it took out of the run, by rule or as unreadable.
struct SizeCheckResult
{
    bool stopped = false;
    qint32 checked = 0;
    // The list entry a stop came at: this one and those after it were not checked.
    qint32 stoppedAt = 0;
    qint32 skipped = 0;
    qint32 failed = 0;
};

// Loads every selected picture once, as the run will, and deselects those that cannot be read
// or are not larger than the minimum size (in the request, and through the observer), so that
// every picture still selected fills one cell of the catalog.
//
// A picture whose thumbnail the record holds as current (under the name `names` gives it) is
// measured by the record instead of being rendered; a file the record names as a thumbnail is
// deselected, unless the request named its files. Each picture is a step of the run's clock.
SizeCheckResult CheckPictureSizes(RunRequest& request, QSize minimum, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, RunPictures& pictures, const RunRecord& record, const RunFileNames& names,
    RunClock& clock, const std::stop_token& stop);

} // namespace orvinet
