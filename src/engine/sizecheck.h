#pragma once

#include <stop_token>

namespace orvinet {

struct ConversionRun;
class MessageSink;
class OptionsSource;
class RunObserver;
class RunFileNames;
class RunPictures;
class RunRecord;
struct RunRequest;
struct RunSummary;

// Loads every selected picture once, as the run will, and deselects those that cannot be read
// or are not larger than the minimum size (in the request, and through the observer), so that
// every picture still selected fills one cell of the catalog; each is counted in summary. False
// when a stop came before the check was through; run.met then holds how many pictures it
// checked, for the run's last WorkLog lines.
//
// A picture whose thumbnail the record holds as current (under the name `names` gives it) is
// measured by the record instead of being rendered; a file the record names as a thumbnail is
// deselected, unless the request named its files.
bool CheckPictureSizes(ConversionRun& run, RunRequest& request, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, RunPictures& pictures, const RunRecord& record, const RunFileNames& names,
    RunSummary& summary, const std::stop_token& stop);

} // namespace orvinet
