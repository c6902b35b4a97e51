#include "conversion.h"

#include <future>

#include <QDir>
#include <QFileInfo>

#include "engine/catalogwriter.h"
#include "engine/doublethumbnail.h"
#include "engine/conversionrun.h"
#include "engine/jpegfilelisting.h"
#include "engine/namepartrule.h"
#include "engine/pagenames.h"
#include "engine/picturepreview.h"
#include "engine/runfilenames.h"
#include "engine/runobserver.h"
#include "engine/ownthumbnails.h"
#include "engine/runpictures.h"
#include "engine/runrecord.h"
#include "engine/runrequest.h"
#include "engine/runsummary.h"
#include "engine/runtexts.h"
#include "engine/sizecheck.h"
#include "base/error.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet {

namespace {

Error notACountError(const QString& text)
{
    return Error(QStringLiteral("'%1' は1以上の整数ではありません").arg(text));
}

// A column or row count the catalog can divide by.
qint32 layoutCount(const OptionsSource& options, OptionName name)
{
    const QString text = options.text(name);
    const qint32 value = parseInteger(text);
    if (value < 1)
        throw notACountError(text);
    return value;
}

// No thumbnail takes the name of a picture selected for the run (pictureNames, those the size
// check took out included: a picture it cannot read is still the user's file), nor of a catalog
// page beside it; no picture page takes the name of a catalog page.
RunFileNames runFileNames(const ConversionRun& run, const RunRequest& request, const QStringList& pictureNames)
{
    RunFileNames names;
    if (run.modernPages)
        names.pairWithDoubleThumbnails();
    QStringList catalogPages;
    if (run.catalogOn) {
        for (qint32 page = 1; page <= std::max(1, run.pageCount); ++page)
            catalogPages.append(catalogPageName(run, page));
    }
    if (sameFolder(request.sourceFolder, request.thumbnailFolder)) {
        names.reserveThumbnailNames(pictureNames);
        names.reserveThumbnailNames(catalogPages);
    }
    names.reservePageNames(catalogPages);
    return names;
}

} // namespace

Conversion::Conversion(RunObserver& observer, MessageSink& messages, const OptionsSource& options,
    PicturePreview& preview, CatalogWriter* catalog)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
    , m_preview(preview)
    , m_catalog(catalog)
{ }

RunEnd Conversion::run(RunRequest request, std::stop_token stop)
{
    RunObserver& r = m_observer;

    // Thumbnails named like their sources, name parts that would make a path, a catalog page
    // that would replace a picture: refused before anything is written.
    if (const auto refusal = runNameRefusal(m_options, request)) {
        m_messages.showMessage(*refusal, MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }
    if (request.selectedCount() == 0) {
        m_messages.showMessage(noSelectionMessage(), MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }

    m_summary = RunSummary();
    ConversionRun run;
    run.catalogOn = request.catalogOn && m_catalog != nullptr;
    run.picturePagesOn = m_options.flag("CreateImgHTML");
    run.modernPages = m_options.integer("PageStyle") == 1;
    run.sourceFolder = request.sourceFolder;
    run.sourceFolderName = sourceFolderNameOf(run.sourceFolder);
    const QString& thumbnailFolder = request.thumbnailFolder;
    run.relThumbFolder = sameFolder(run.sourceFolder, thumbnailFolder)
        ? QString()
        : QFileInfo(QDir::cleanPath(thumbnailFolder)).fileName() + u'/'; // the name the source folder links by
    run.entryCount = request.entryCount();
    r.progressRange(1, run.entryCount);
    run.minWidth = m_options.integer("IgnoreX");
    run.minHeight = m_options.integer("IgnoreY");
    r.logCleared();
    for (const QString& name : request.unreadableNames) {
        const QString path = joinPath(request.sourceFolder, name);
        r.logLine(unreadableNameLogLine(path));
        pictureFailed(path);
    }
    run.selectedCount = request.selectedCount();
    r.progressRange(1, run.selectedCount);
    run.entryCount = request.entryCount();
    // The record of the thumbnail folder: which thumbnails are current, which files are the
    // program's own. A picture whose thumbnail is current is neither rendered nor written again.
    RunRecord record(request.sourceFolder, request.thumbnailFolder, m_preview.renderOptions().autoRotate,
        m_options.flag("OnlyChanged"), run.modernPages);
    // The size check takes the program's own thumbnails out of the selection; they are no pictures
    // whose names a thumbnail must keep off.
    const auto leftOut = [&](const QString& fileName) {
        return run.catalogOn && !request.namedFiles && record.isOwnThumbnail(fileName);
    };
    QStringList pictureNames;
    for (int i = 0; i < request.entryCount(); ++i) {
        if (request.isSelected(i) && !leftOut(request.entryNames.at(i)))
            pictureNames.append(request.entryNames.at(i));
    }
    const auto currentOf = [&](const RunFileNames& names, const QString& fileName) {
        return record.currentThumbnail(fileName,
            names.thumbnailName(fileName, m_options.text("Preamble"), m_options.text("Postamble")),
            m_preview.renderOptions().box);
    };

    // The size check renders every picture the run will convert; the run reuses those renderings.
    RunPictures pictures(r, m_preview, request.jobs, stop, m_renderer);
    const auto endStopped = [&] {
        m_summary.stopped = true;
        logRunEnd(run);
        r.previewHidden();
        r.progress(0);
        r.ended(m_summary);
        return RunEnd::Stopped;
    };
    if (run.catalogOn) {
        // The names the thumbnails would take, before the run takes any.
        RunFileNames checkNames;
        if (run.modernPages)
            checkNames.pairWithDoubleThumbnails();
        if (sameFolder(request.sourceFolder, request.thumbnailFolder))
            checkNames.reserveThumbnailNames(pictureNames);
        pictures.setKeeping(true);
        pictures.plan(
            request, [&](const QString& fileName) { return !leftOut(fileName) && !currentOf(checkNames, fileName); });
        if (!CheckPictureSizes(run, request, r, m_messages, m_options, pictures, record, checkNames, m_summary, stop))
            return endStopped();
        pictures.setKeeping(false);
    }

    run.selectedCount = request.selectedCount();
    if (run.selectedCount == 0) {
        m_messages.showMessage(noSelectionMessage(), MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }

    r.progressRange(1, run.selectedCount);
    run.indexName = m_options.text("IndexName");
    run.indexExt = m_options.text("IndexExt");
    run.maintainerName = m_options.text("MaintainerName");
    run.maintainerEmail = m_options.text("MaintainerEmail");
    run.columns = layoutCount(m_options, "Column");
    run.rows = layoutCount(m_options, "Row");
    const qint64 perPage = qint64(run.columns) * run.rows;
    if (perPage > INT32_MAX)
        throw notACountError(m_options.text("Row"));
    run.perPage = qint32(perPage);
    run.multiPage = m_options.integer("SingleMultiPage") == 1;
    run.pageCount = qint32((qint64(run.selectedCount) + run.perPage - 1) / run.perPage);

    run.met = 0;
    run.index = 0;

    r.logLine(QStringLiteral("***** Conversion Log *****"));
    r.logLine(QStringLiteral("Number of Files : %1").arg(run.entryCount));
    r.logLine(QStringLiteral("Number of Selected Files : %1").arg(run.selectedCount));
    if (run.catalogOn) {
        r.logLine(run.multiPage ? QStringLiteral("Page Mode: Multi Page") : QStringLiteral("Page Mode: Single Page"));
        r.logLine(QStringLiteral("Column : %1").arg(run.columns));
        if (run.multiPage) {
            r.logLine(QStringLiteral("Row : %1").arg(run.rows));
            r.logLine(QStringLiteral("Number of Page : %1").arg(run.pageCount));
        }
    }

    RunFileNames names = runFileNames(run, request, pictureNames);

    qint32 openedPage = -1; // the page last opened, which decides when the next one is due
    bool pageOpen = false;
    bool stopped = false;
    const auto openPageIfDue = [&] {
        if (!run.catalogOn)
            return;
        run.pageNumber = qint32((qint64(run.met) + run.perPage - 1) / run.perPage);
        const bool due = run.multiPage ? run.pageNumber != openedPage : run.pageNumber == 1 && openedPage == -1;
        if (due) {
            m_catalog->openCatalogPage(run);
            openedPage = run.pageNumber;
            pageOpen = true;
        }
    };
    // From here on thumbnails are written: the record is written too, however the run ends, and
    // names only thumbnails that are there.
    try {
        pictures.plan(request, [&](const QString& fileName) { return !currentOf(names, fileName); });
        while (run.met <= run.selectedCount && run.index <= run.entryCount - 1) {
            if (request.isSelected(run.index)) {
                if (stop.stop_requested()) {
                    stopped = true;
                    break;
                }
                ++run.met;
                PictureValues picture;
                picture.fileName = request.entryNames.at(run.index);
                picture.picturePath = joinPath(request.sourceFolder, picture.fileName);

                r.progress(run.met);
                r.status(
                    QStringLiteral("Converting (%1/%2)  %3").arg(run.met).arg(run.selectedCount).arg(picture.fileName));

                // The rendering is waited for before the picture's page is opened, so that a stop
                // during the wait leaves no page without its picture. A current thumbnail needs
                // none: the record gives the sizes.
                const RecordedThumbnail* current = currentOf(names, picture.fileName);
                bool loaded = false;
                NewThumbnail made;
                if (current) {
                    openPageIfDue();
                    loaded = true;
                } else {
                    const BusyCursor busy(r);
                    std::optional<RenderedPicture> rendered = pictures.take(picture.picturePath);
                    if (!rendered) {
                        --run.met;
                        stopped = true;
                        break;
                    }
                    made.picture = { rendered->before.size, rendered->before.modified.toMSecsSinceEpoch() };
                    made.box = rendered->options.box.value_or(QSize());
                    openPageIfDue();
                    loaded = pictures.show(picture.picturePath, std::move(*rendered));
                }

                if (loaded) {
                    picture.sourceWidth = current ? current->uprightSize.width() : m_preview.pictureWidth();
                    picture.sourceHeight = current ? current->uprightSize.height() : m_preview.pictureHeight();
                    if (picture.sourceWidth > run.minWidth && picture.sourceHeight > run.minHeight) {
                        picture.thumbWidth = current ? current->thumbnailSize.width() : m_preview.thumbnail().width;
                        picture.thumbHeight = current ? current->thumbnailSize.height() : m_preview.thumbnail().height;
                        const bool written
                            = writePictureFiles(run, request, names, record, picture, current ? nullptr : &made);
                        if (run.catalogOn)
                            m_catalog->writeThumbnailCell(run, written ? &picture : nullptr);
                    } else {
                        r.logLine(tooSmallLogLine(picture.picturePath, picture.sourceWidth, picture.sourceHeight));
                        ++m_summary.skipped;
                        if (m_options.flag("Warning"))
                            m_messages.showMessage(
                                tooSmallMessage(picture.fileName, picture.sourceWidth, picture.sourceHeight),
                                MessageKind::Information, MessageButtons::Yes);
                        if (run.catalogOn)
                            m_catalog->writeThumbnailCell(run, nullptr);
                    }
                } else {
                    m_messages.showMessage(QStringLiteral("予期せぬエラーです！ File name is ") + picture.picturePath,
                        MessageKind::Warning, MessageButtons::Ok);
                    pictureFailed(picture.picturePath);
                    if (run.catalogOn)
                        m_catalog->writeThumbnailCell(run, nullptr);
                }

                r.status(QString());

                if (run.catalogOn && run.multiPage && run.met % run.perPage == 0) {
                    r.logLine(QStringLiteral("Footer block. Count=%1").arg(run.met));
                    m_catalog->closePage(run);
                    pageOpen = false;
                }
            }
            ++run.index;
            r.entryPassed();
        }

        if (stopped)
            r.status(QString());
        // A stopped run finishes its open page as the last one: its row, its table and its footer.
        if (run.catalogOn && pageOpen)
            m_catalog->finishCatalog(run);
    } catch (...) {
        record.saveQuietly();
        throw;
    }
    if (record.onlyChanged()) {
        r.logLine(keptThumbnailsLogLine(record.keptCount()));
        m_summary.current = record.keptCount();
    }
    m_summary.stopped = stopped;
    logRunEnd(run);
    record.save();

    r.previewHidden();
    r.progress(0);
    r.finished();
    r.ended(m_summary);
    return stopped ? RunEnd::Stopped : RunEnd::Normal;
}

void Conversion::logRunEnd(const ConversionRun& run)
{
    // The counts first: a stopped run's last line stays the one that says it stopped.
    m_observer.logLine(summaryLogLine(m_summary));
    if (m_summary.stopped)
        m_observer.logLine(stoppedLogLine(run.met, run.selectedCount));
}

void Conversion::pictureFailed(const QString& picturePath)
{
    ++m_summary.failed;
    m_observer.pictureFailed(picturePath);
}

bool Conversion::writePictureFiles(const ConversionRun& run, const RunRequest& request, RunFileNames& names,
    RunRecord& record, PictureValues& picture, const NewThumbnail* made)
{
    picture.thumbName
        = names.takeThumbnailName(picture.fileName, m_options.text("Preamble"), m_options.text("Postamble"));
    const QString thumbnailPath = joinPath(request.thumbnailFolder, picture.thumbName);
    const QString doubleName = doubleThumbnailName(picture.thumbName);
    const QString doublePath = joinPath(request.thumbnailFolder, doubleName);
    try {
        if (!made) {
            if (run.modernPages)
                picture.doubleThumbName = doubleName;
        } else {
            const bool withDouble = run.modernPages && m_preview.hasDoubleThumbnail();
            // A file at the thumbnail's place that is not a thumbnail of the program's is the
            // user's: it stays, and so does the picture's place in the catalog, empty.
            if (!mayWriteThumbnail(record.target(picture.thumbName)))
                throw FileNameError(notAThumbnailError(thumbnailPath));
            if (withDouble && !mayWriteThumbnail(record.target(doubleName, 2)))
                throw FileNameError(notAThumbnailError(doublePath));
            const QSize upright(picture.sourceWidth, picture.sourceHeight);
            // Each file waits for the disk to hold it before it takes its place; the two files of
            // one picture wait side by side, and both are in place before the run goes on.
            std::future<void> doubleWritten;
            const auto recordDouble = [&] {
                doubleWritten.get();
                const Raster& doubled = m_preview.doubleThumbnail();
                record.written(picture.fileName, made->picture, doubleBox(made->box), doubleName, upright,
                    QSize(doubled.width, doubled.height));
            };
            if (withDouble) {
                doubleWritten = std::async(
                    std::launch::async, [&] { m_preview.SaveDoubleThumbnail(doublePath, picture.picturePath); });
            }
            try {
                m_preview.SaveThumbnail(thumbnailPath, picture.picturePath);
            } catch (...) {
                // The file at twice the box may have taken its place all the same: the record names
                // it, or the next run would take it for a picture. The first failure is the one told.
                if (withDouble) {
                    try {
                        recordDouble();
                    } catch (...) { }
                }
                throw;
            }
            record.written(picture.fileName, made->picture, made->box, picture.thumbName, upright,
                QSize(picture.thumbWidth, picture.thumbHeight));
            if (withDouble) {
                recordDouble();
                picture.doubleThumbName = doubleName;
            }
        }
        // The page before the cell, so that a cell never links to a page that could not be written.
        if (run.catalogOn && run.picturePagesOn) {
            picture.pageName = names.takePageName(picture.fileName);
            m_catalog->writePicturePage(run, picture);
        }
        // Counted once the picture's page stands too: a picture fails or counts, never both.
        if (made)
            ++m_summary.written;
        else
            record.countKept();
        return true;
    } catch (const FileNameError& error) {
        // A failure of this picture's own name (a folder stands there, the name is too long): the
        // picture fails, the run goes on. A failing folder or disk raises Error and ends the run.
        m_observer.logLine(pictureWriteFailedLogLine(picture.picturePath, error.message()));
        m_messages.showMessage(
            pictureWriteFailedMessage(picture.fileName, error.message()), MessageKind::Warning, MessageButtons::Ok);
        pictureFailed(picture.picturePath);
        return false;
    }
}

} // namespace orvinet
