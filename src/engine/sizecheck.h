#pragma once

namespace orvinet {

struct ConversionRun;
class MessageSink;
class OptionsSource;
class PicturePreview;
class RunObserver;
struct RunRequest;

// Loads every selected picture once, as the run will, and deselects those that cannot be read
// or are not larger than the minimum size (in the request, and through the observer), so that
// every picture still selected fills one cell of the catalog.
void CheckPictureSizes(ConversionRun& run, RunRequest& request, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, PicturePreview& preview);

} // namespace orvinet
