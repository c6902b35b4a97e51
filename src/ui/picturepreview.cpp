/*
 * Renders one picture within the call, using the current options cut down to what a preview needs,
 * and leaves showing it or reporting its failure to showRendering.
 */
#include "ui/picturepreview.h"

#include "engine/renderingreport.h"
#include "engine/runobserver.h"
#include "engine/runoptions.h"
#include "imaging/picturerendering.h"
#include "settings/optionssource.h"

namespace orvinet {

PicturePreview::PicturePreview(RunObserver& observer, MessageSink& messages, const OptionsSource& options)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
{ }

bool PicturePreview::LoadAndPreview(const QString& path)
{
    const BusyCursor busy(m_observer);
    // Only shown: neither encoded nor drawn at twice the box, and no screen-size copy.
    RenderOptions options = renderOptionsOf(m_options);
    // These changes touch only the local options; the next call reads m_options afresh.
    options.encode = false;
    options.doubleThumbnail = false;
    options.displaySize = 0;
    options.heifCopySize = 0;
    return showRendering(m_observer, m_messages, m_options.flag("Warning"), path, renderPicture(path, options));
}

} // namespace orvinet
