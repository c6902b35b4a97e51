#pragma once

#include <optional>

#include <QString>

namespace orvinet {

class OptionsSource;
struct RunRequest;

// Thumbnails in the source folder with neither prefix nor suffix would be written over the
// pictures they are made from. The folders are compared as the folders they name, not as texts,
// so a link or a trailing separator cannot slip past.
std::optional<QString> thumbnailOverPictureRefusal(const OptionsSource& options, const RunRequest& request);

// The parts a run builds file names from (Preamble, Postamble, IndexName, IndexExt) are parts of
// one name in its folder, never a path: a folder separator ("/", and "\" as Windows reads it),
// a control character, or "." or ".." as the whole value would make the run write outside its
// folder or over a file it does not own. The message for the first part refused.
std::optional<QString> namePartRefusal(const OptionsSource& options);

// With the catalog on, a catalog page named like a picture of the source list (IndexName
// "photo" with IndexExt "jpg") would replace the picture with HTML.
std::optional<QString> catalogPageOverPictureRefusal(const OptionsSource& options, const RunRequest& request);

// The three checks, in that order: what a run refuses before it writes anything.
std::optional<QString> runNameRefusal(const OptionsSource& options, const RunRequest& request);

} // namespace orvinet
