/*
 * Turns one rendering's outcome into either a preview or a failure report, and tells the caller
 * which of the two happened.
 */
#include "engine/renderingreport.h"

#include "base/messagesink.h"
#include "engine/runobserver.h"
#include "imaging/picturerendering.h"

namespace orvinet {

bool showRendering(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture)
{
    using Outcome = RenderedPicture::Outcome;
    if (picture.rendered()) {
        observer.preview(picture.thumbnail);
        return true;
    }
    observer.logLine(path
        + (picture.outcome == Outcome::LoadFailure ? QStringLiteral(" is corrupt.")
                                                   : QStringLiteral(" ファイルが壊れています！")));
    // The log line is written even with warnings off; the box always uses the second wording,
    // whatever the outcome.
    if (warnings)
        messages.showMessage(
            path + QStringLiteral(" ファイルが壊れています！"), MessageKind::Warning, MessageButtons::Ok);
    return false;
}

} // namespace orvinet
