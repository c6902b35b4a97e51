#pragma once

#include <QString>

namespace orvinet {

class MessageSink;
class RunObserver;
struct RenderedPicture;

// Shows a rendering's thumbnail in the preview or, for a picture that could not be read or
// drawn, says so and why: one WorkLog line that starts with its path and, with warnings on, one
// box. True when the picture was rendered. The run, the size check and the window's preview all
// report through here, so a picture fails in the same words wherever it fails.
bool showRendering(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture);

// For a picture converted from a damaged file (one cut short), says so in the same words: a
// WorkLog line and, with warnings on, a box. Nothing for a whole file.
void reportConvertedDamage(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture);

} // namespace orvinet
