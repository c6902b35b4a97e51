#pragma once

#include <stop_token>

namespace orvinet {

struct ConversionRun;
class MessageSink;
class OptionsSource;
class RunObserver;
class RunPictures;
struct RunRequest;

// Loads every selected picture once, as the run will, and deselects those that cannot be read
// or are not larger than the minimum size (in the request, and through the observer), so that
// every picture still selected fills one cell of the catalog. False when a stop came before the
// check was through; the WorkLog then ends with the line that says so.
bool CheckPictureSizes(ConversionRun& run, RunRequest& request, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, RunPictures& pictures, const std::stop_token& stop);

} // namespace orvinet
