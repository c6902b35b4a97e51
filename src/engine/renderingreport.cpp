/*
 * Turns the outcome of a rendering into what the user sees: the preview for a drawn picture, a log
 * line and perhaps a box for a failed or damaged one.
 */
#include "engine/renderingreport.h"

#include "base/messagesink.h"
#include "engine/picturefaulttexts.h"
#include "engine/runobserver.h"
#include "imaging/picturerendering.h"

namespace orvinet {

namespace {

void report(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture)
{
    observer.logLine(failedPictureLogLine(path, picture.fault));
    if (warnings)
        messages.showMessage(failedPictureMessage(path, picture.fault), MessageKind::Warning, MessageButtons::Ok);
}

} // namespace

bool showRendering(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture)
{
    if (picture.rendered()) {
        observer.preview(picture.thumbnail);
        return true;
    }
    report(observer, messages, warnings, path, picture);
    return false;
}

void reportConvertedDamage(
    RunObserver& observer, MessageSink& messages, bool warnings, const QString& path, const RenderedPicture& picture)
{
    // A picture can be drawn and still carry a fault; showRendering previews it without a word, so
    // its damage is told only here.
    if (picture.rendered() && picture.fault != PictureFault::None)
        report(observer, messages, warnings, path, picture);
}

} // namespace orvinet
