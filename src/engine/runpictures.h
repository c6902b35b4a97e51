#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include <QString>

#include "engine/rememberedthumbnails.h"
#include "engine/renderahead.h"
#include "imaging/picturerendering.h"

namespace orvinet {

class RunObserver;
struct RunRequest;

// Where the size check and the conversion get each picture from: rendered ahead on the workers,
// or kept from the size check, and in every case the file as it is when the run reaches it.
// Every picture of a run is rendered with the same options, those the run read when it started.
// Used only on the thread that owns the run.
class RunPictures
{
public:
    RunPictures(RunObserver& observer, const RenderOptions& options, int jobs, std::stop_token stop,
        PictureRenderer renderer = renderPicture);

    // The selected pictures of the request, in list order, are the next the run will take;
    // those kept from the size check are not rendered again, nor those `rendered` says the run
    // takes from elsewhere.
    void plan(const RunRequest& request, const std::function<bool(const QString& fileName)>& rendered = {});

    // While keeping, each picture taken is kept for the conversion that follows.
    void setKeeping(bool on) { m_keeping = on; }

    // Whether the picture was kept from the size check: after a stop, the run still writes it.
    bool holds(const QString& path) const { return m_kept.contains(path); }

    // Waits for the picture's rendering (the window keeps answering meanwhile) and hands it over;
    // nothing when a stop came first, and nothing the user or a file sees has happened yet for
    // the picture then. A picture kept from the size check is handed over after a stop too, as
    // long as it needs no rendering again. A rendering that failed is handed over too: the caller
    // reports it.
    std::optional<RenderedPicture> take(const QString& path);

private:
    std::optional<RenderedPicture> wait(QFuture<RenderedPicture> rendering);

    RunObserver& m_observer;
    RenderOptions m_options;
    std::stop_token m_stop;
    RenderAhead m_ahead;
    RememberedThumbnails m_kept;
    bool m_keeping = false;
};

} // namespace orvinet
