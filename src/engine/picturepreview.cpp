#include "picturepreview.h"

#include "engine/jpegcodec.h"
#include "engine/runreporter.h"
#include "engine/thumbnailgeometry.h"
#include "settings/integerconversion.h"
#include "settings/messagesink.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

// The busy pointer stays up for exactly the load and draw, whichever way they end.
class BusyCursor
{
public:
    explicit BusyCursor(RunReporter& reporter)
        : m_reporter(reporter)
    {
        m_reporter.setBusyCursor(true);
    }
    ~BusyCursor() { m_reporter.setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    RunReporter& m_reporter;
};

} // namespace

PicturePreview::PicturePreview(RunReporter& reporter, MessageSink& messages, const OptionsSource& options)
    : m_reporter(reporter)
    , m_messages(messages)
    , m_options(options)
{
}

PicturePreview::~PicturePreview() = default;

bool PicturePreview::LoadAndPreview(const QString& path)
{
    const BusyCursor busy(m_reporter);

    enum class Failure { None, Load, Draw };
    Failure failure = Failure::None;

    std::optional<LoadedPicture> picture = loadPicture(path);
    qint32 boxWidth = 0;
    qint32 boxHeight = 0;
    if (!picture) {
        failure = Failure::Load;
    } else {
        m_pictureWidth = picture->width;
        m_pictureHeight = picture->height;
        // A size box that does not hold a number makes every picture a load failure.
        const auto x = tryParseBox("ThumbX");
        const auto y = tryParseBox("ThumbY");
        if (!x || !y) {
            failure = Failure::Load;
        } else {
            boxWidth = *x;
            boxHeight = *y;
        }
    }

    if (failure == Failure::None) {
        const QSize size = FitInBox(picture->width, picture->height, boxWidth, boxHeight);
        std::optional<Raster> thumbnail = renderThumbnail(*picture, size.width(), size.height());
        if (thumbnail) {
            m_thumbnail = std::move(*thumbnail);
            m_reporter.showPreview(m_thumbnail);
            return true;
        }
        failure = Failure::Draw;
    }

    m_reporter.appendLogLine(path + (failure == Failure::Load ? QStringLiteral(" is corrupt.")
                                                              : QStringLiteral(" ファイルが壊れています！")));
    if (m_options.flag("Warning"))
        m_messages.showMessage(path + QStringLiteral(" ファイルが壊れています！"), MessageKind::Warning, MessageButtons::Ok);
    return false;
}

std::optional<qint32> PicturePreview::tryParseBox(std::string_view name) const
{
    return tryParseInteger(m_options.text(name));
}

void PicturePreview::SaveThumbnail(const QString& path, const QString& sourcePicturePath) const
{
    saveThumbnail(m_thumbnail, path, sourcePicturePath);
}

} // namespace orvinet
