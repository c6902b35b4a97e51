#pragma once

namespace orvinet {

struct ConversionRun;
class MessageSink;
class OptionsSource;
class PicturePreview;
class RunReporter;

// Loads every selected picture once, as the run will, and deselects those that cannot be read
// or are not larger than the minimum size, so that every picture still selected fills one cell
// of the catalog.
void CheckPictureSizes(ConversionRun& run, RunReporter& reporter, MessageSink& messages, const OptionsSource& options,
    PicturePreview& preview);

} // namespace orvinet
