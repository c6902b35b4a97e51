#include "sizecheck.h"

#include "engine/conversionrun.h"
#include "engine/picturepreview.h"
#include "engine/runfilenames.h"
#include "engine/runpictures.h"
#include "engine/runrecord.h"
#include "engine/runobserver.h"
#include "engine/runrequest.h"
#include "engine/runsummary.h"
#include "engine/runtexts.h"
#include "base/messagesink.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet {

namespace {

void deselect(RunRequest& request, RunObserver& observer, int index)
{
    request.selected.at(size_t(index)) = false;
    observer.entryDeselected(index);
}

bool stopped(qint32 done, ConversionRun& run, RunObserver& observer)
{
    observer.status(QString());
    run.met = done;
    return false;
}

} // namespace

bool CheckPictureSizes(ConversionRun& run, RunRequest& request, RunObserver& observer, MessageSink& messages,
    const OptionsSource& options, RunPictures& pictures, const RunRecord& record, const RunFileNames& names,
    RunSummary& summary, const std::stop_token& stop)
{
    observer.logLine(QStringLiteral("***** Check Size Log *****"));
    observer.logLine(QStringLiteral("Number of files : %1").arg(run.entryCount));
    observer.logLine(QStringLiteral("Number of Selected Files : %1").arg(run.selectedCount));

    qint32 position = 0;
    // One picture: measured, and deselected when it cannot be read or is too small. False when a
    // stop came while it was being rendered. A current thumbnail's record gives the size.
    const auto checkPicture = [&](const QString& fileName, const QString& picturePath) {
        const RecordedThumbnail* current = record.currentThumbnail(fileName,
            names.thumbnailName(fileName, options.text("Preamble"), options.text("Postamble")),
            pictures.preview().renderOptions().box);
        std::optional<bool> loaded;
        if (current) {
            loaded = true;
        } else {
            const BusyCursor busy(observer);
            if (std::optional<RenderedPicture> picture = pictures.take(picturePath))
                loaded = pictures.show(picturePath, std::move(*picture));
        }
        if (!loaded)
            return false;
        if (*loaded) {
            const qint32 width = current ? current->uprightSize.width() : pictures.preview().pictureWidth();
            const qint32 height = current ? current->uprightSize.height() : pictures.preview().pictureHeight();
            if (height <= run.minHeight || width <= run.minWidth) {
                observer.logLine(tooSmallLogLine(picturePath, width, height));
                ++summary.skipped;
                if (options.flag("Warning"))
                    messages.showMessage(
                        tooSmallMessage(fileName, width, height), MessageKind::Information, MessageButtons::Yes);
                deselect(request, observer, position);
            }
        } else {
            observer.logLine(picturePath + QStringLiteral(" is corrupt."));
            if (options.flag("Warning"))
                messages.showMessage(fileName + QStringLiteral("\nファイルが壊れています！"), MessageKind::Information,
                    MessageButtons::Yes);
            deselect(request, observer, position);
            ++summary.failed;
            observer.pictureFailed(picturePath);
        }
        return true;
    };

    run.met = 0;
    while (run.met <= run.selectedCount && position <= run.entryCount - 1) {
        if (request.isSelected(position)) {
            if (stop.stop_requested())
                return stopped(run.met, run, observer);
            ++run.met;
            observer.progress(run.met);
            const QString fileName = request.entryNames.at(position);
            const QString picturePath = joinPath(request.sourceFolder, fileName);
            observer.status(
                QStringLiteral("Checking Picture Size (%1/%2)  %3").arg(run.met).arg(run.selectedCount).arg(fileName));

            // The program's own thumbnails are no pictures, unless the user named them.
            if (!request.namedFiles && record.isOwnThumbnail(fileName)) {
                observer.logLine(ownThumbnailLogLine(picturePath));
                ++summary.skipped;
                deselect(request, observer, position);
            } else if (!checkPicture(fileName, picturePath)) {
                return stopped(run.met - 1, run, observer);
            }
        }
        ++position;
        observer.entryPassed();
    }
    observer.status(QString());
    return true;
}

} // namespace orvinet
