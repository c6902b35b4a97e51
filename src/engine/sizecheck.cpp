#include "sizecheck.h"

#include "base/messagesink.h"
#include "base/paths.h"
#include "engine/renderingreport.h"
#include "engine/runfilenames.h"
#include "engine/runobserver.h"
#include "engine/runpictures.h"
#include "engine/runprogress.h"
#include "engine/runrecord.h"
#include "engine/runrequest.h"
#include "engine/runtexts.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

void deselect(RunRequest& request, RunObserver& observer, int index)
{
    request.selected.at(size_t(index)) = false;
    observer.entryDeselected(request.listIndexOf(index));
}

} // namespace

SizeCheckResult CheckPictureSizes(RunRequest& request, QSize minimum, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, RunPictures& pictures, const RunRecord& record, const RunFileNames& names,
    RunClock& clock, const std::stop_token& stop)
{
    const qint32 entryCount = request.entryCount();
    const qint32 selectedCount = request.selectedCount();
    observer.logLine(QStringLiteral("***** Check Size Log *****"));
    observer.logLine(QStringLiteral("Number of files : %1").arg(entryCount));
    observer.logLine(QStringLiteral("Number of Selected Files : %1").arg(selectedCount));

    SizeCheckResult result;
    qint32 position = 0;
    // One picture: measured, and deselected when it cannot be read or is too small. False when a
    // stop came while it was being rendered. A current thumbnail's record gives the size.
    const auto checkPicture = [&](const QString& fileName, const QString& picturePath) {
        const RecordedThumbnail* current = record.currentThumbnail(fileName,
            names.thumbnailName(fileName, options.text("Preamble"), options.text("Postamble")), request.render.box);
        std::optional<QSize> size; // nothing for a picture that cannot be read or drawn
        if (current) {
            size = current->uprightSize;
        } else {
            const BusyCursor busy(observer);
            const std::optional<RenderedPicture> picture = pictures.take(picturePath);
            if (!picture)
                return false;
            if (showRendering(observer, messages, options.flag("Warning"), picturePath, *picture))
                size = QSize(picture->pictureWidth, picture->pictureHeight);
        }
        clock.stepDone(current ? RunClock::Step::Passing : RunClock::Step::Making);
        if (!size) {
            // Its one line and box, with the reason, came with the rendering.
            deselect(request, observer, position);
            ++result.failed;
            observer.pictureFailed(picturePath);
        } else if (size->height() <= minimum.height() || size->width() <= minimum.width()) {
            observer.logLine(tooSmallLogLine(picturePath, size->width(), size->height()));
            ++result.skipped;
            if (options.flag("Warning"))
                messages.showMessage(tooSmallMessage(fileName, size->width(), size->height()), MessageKind::Information,
                    MessageButtons::Yes);
            deselect(request, observer, position);
        }
        return true;
    };

    const auto stopped = [&](qint32 checked) {
        observer.status(QString());
        result.stopped = true;
        result.checked = checked;
        result.stoppedAt = position;
        return result;
    };
    qint32 reached = 0;
    while (reached <= selectedCount && position <= entryCount - 1) {
        if (request.isSelected(position)) {
            if (stop.stop_requested())
                return stopped(reached);
            ++reached;
            const QString fileName = request.entryNames.at(position);
            const QString picturePath = joinPath(request.sourceFolder, fileName);
            // The check reads and draws the pictures: the thumbnails are made here, and written
            // by the conversion after it.
            observer.status(
                QStringLiteral("Making thumbnails (%1/%2)  %3").arg(reached).arg(selectedCount).arg(fileName));
            observer.runProgress(clock.progress());

            // The program's own thumbnails are no pictures, unless the user named them.
            if (!request.namedFiles && record.isOwnThumbnail(fileName)) {
                observer.logLine(ownThumbnailLogLine(picturePath));
                ++result.skipped;
                deselect(request, observer, position);
                clock.stepDone(RunClock::Step::Passing);
            } else if (!checkPicture(fileName, picturePath)) {
                return stopped(reached - 1);
            }
        }
        ++position;
        observer.entryPassed();
    }
    observer.status(QString());
    result.checked = reached;
    return result;
}

} // namespace orvinet
