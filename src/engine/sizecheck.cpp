#include "sizecheck.h"

#include "engine/conversionrun.h"
#include "engine/picturepreview.h"
#include "engine/runreporter.h"
#include "engine/runtexts.h"
#include "settings/messagesink.h"
#include "settings/optionssource.h"
#include "settings/paths.h"

namespace orvinet {

void CheckPictureSizes(ConversionRun& run, RunReporter& reporter, MessageSink& messages, const OptionsSource& options,
    PicturePreview& preview)
{
    reporter.appendLogLine(QStringLiteral("***** Check Size Log *****"));
    reporter.appendLogLine(QStringLiteral("Number of files : %1").arg(run.entryCount));
    reporter.appendLogLine(QStringLiteral("Number of Selected Files : %1").arg(run.selectedCount));

    run.met = 0;
    qint32 position = 0;
    while (run.met <= run.selectedCount && position <= run.entryCount - 1) {
        if (reporter.isSourceEntrySelected(position)) {
            ++run.met;
            reporter.setProgressPosition(run.met);
            const QString fileName = reporter.sourceEntryName(position);
            const QString picturePath = joinPath(reporter.sourceFolderPath(), fileName);
            reporter.setStatusText(
                QStringLiteral("Checking Picture Size (%1/%2)  %3").arg(run.met).arg(run.selectedCount).arg(fileName));

            if (preview.LoadAndPreview(picturePath)) {
                const qint32 width = preview.pictureWidth();
                const qint32 height = preview.pictureHeight();
                if (height <= run.minHeight || width <= run.minWidth) {
                    reporter.appendLogLine(tooSmallLogLine(picturePath, width, height));
                    if (options.flag("Warning"))
                        messages.showMessage(
                            tooSmallMessage(fileName, width, height), MessageKind::Information, MessageButtons::Yes);
                    reporter.deselectEntry(position);
                }
            } else {
                reporter.appendLogLine(picturePath + QStringLiteral(" is corrupt."));
                if (options.flag("Warning"))
                    messages.showMessage(fileName + QStringLiteral("\nファイルが壊れています！"),
                        MessageKind::Information, MessageButtons::Yes);
                reporter.deselectEntry(position);
            }
        }
        ++position;
        reporter.processPendingEvents();
    }
    reporter.setStatusText(QString());
}

} // namespace orvinet
