#include "conversion.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <future>
#include <utility>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "base/error.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "base/paths.h"
#include "base/placedfile.h"
#include "base/replacingfile.h"
#include "engine/catalogrecord.h"
#include "engine/catalogwriter.h"
#include "engine/conversionrun.h"
#include "engine/jpegfilelisting.h"
#include "engine/namepartrule.h"
#include "engine/ownthumbnails.h"
#include "engine/pagenames.h"
#include "engine/pictureorder.h"
#include "engine/picturefaulttexts.h"
#include "engine/renderingreport.h"
#include "engine/runfilenames.h"
#include "engine/runobserver.h"
#include "engine/runoptions.h"
#include "engine/runpictures.h"
#include "engine/runprogress.h"
#include "engine/runrecord.h"
#include "engine/runrequest.h"
#include "engine/runtexts.h"
#include "engine/sizecheck.h"
#include "imaging/doublethumbnail.h"
#include "imaging/screencopy.h"
#include "imaging/thumbnailgeometry.h"
#include "settings/optionssource.h"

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
RunFileNames runFileNames(const CatalogPlan& plan, const RunRequest& request, const QStringList& pictureNames)
{
    RunFileNames names;
    if (plan.modernPages)
        names.pairWithDoubleThumbnails();
    if (request.render.displaySize > 0)
        names.pairWithScreenCopies();
    if (request.render.heifCopySize > 0)
        names.pairHeifWithScreenCopies();
    QStringList catalogPages;
    if (plan.catalogOn) {
        for (qint32 page = 1; page <= std::max(1, plan.pageCount); ++page)
            catalogPages.append(catalogPageName(plan, page));
    }
    if (sameFolder(request.sourceFolder, request.thumbnailFolder)) {
        names.reserveThumbnailNames(pictureNames);
        names.reserveThumbnailNames(catalogPages);
    }
    names.reservePageNames(catalogPages);
    return names;
}

} // namespace

struct Conversion::Pass
{
    Pass(RunRequest& request, bool catalogOn, bool onlyChanged, QSize minimum, RunObserver& observer,
        PictureRenderer renderer, std::stop_token stop)
        : request(request)
        , catalogOn(catalogOn)
        , minimum(minimum)
        , record(request.sourceFolder, request.thumbnailFolder, request.render.autoRotate, onlyChanged,
              request.pageStyle == PageStyle::Modern, rendererVersionOf(request.render), request.render.displaySize,
              screenCopyRendererVersionOf(request.render), request.render.heifCopySize)
        , pictures(observer, request.render, request.jobs, stop, std::move(renderer))
    {
        for (int i = 0; i < request.entryCount(); ++i) {
            if (request.isSelected(i) && !leftOut(request.entryNames.at(i)))
                pictureNames.append(request.entryNames.at(i));
        }
    }

    // The size check takes the program's own thumbnails out of the selection; they are no
    // pictures whose names a thumbnail must keep off.
    bool leftOut(const QString& fileName) const
    {
        return catalogOn && !request.namedFiles && record.isOwnThumbnail(fileName);
    }

    // The record's entry when the picture's thumbnail, under the name `names` gives it, is current.
    const RecordedThumbnail* currentOf(
        const RunFileNames& names, const QString& fileName, const OptionsSource& options) const
    {
        return record.currentThumbnail(fileName,
            names.thumbnailName(fileName, options.text("Preamble"), options.text("Postamble")), request.render.box);
    }

    // Whether the conversion can deal with the picture without rendering it: after a stop it
    // still writes those, so that no rendering made is lost.
    bool atHand(const PictureValues& picture, const OptionsSource& options) const
    {
        return pictures.holds(picture.picturePath) || currentOf(names, picture.fileName, options);
    }

    RunRequest& request;
    const bool catalogOn;
    const QSize minimum;
    RunRecord record;
    QStringList pictureNames; // the selected pictures the run will convert, by name
    RunPictures pictures;
    RunClock clock;
    // Once the sizes are checked: the catalog's plan, where the run stands, and the names taken.
    ConversionRun run;
    RunFileNames names;
    qint32 openedPage = -1; // the page last opened, which decides when the next one is due
    bool pageOpen = false;
    // A stop during the size check: how many of how many selected pictures it got through.
    std::optional<std::pair<qint32, qint32>> checkStopped;
    // The source folder's catalog record as the run found it, and what the run's catalog shows:
    // its picture pages, how many pictures, the first one's thumbnail.
    std::optional<CatalogRecord> catalogRecord;
    std::vector<RecordedPicturePage> picturePages;
    qint32 cataloguedPictures = 0;
    std::optional<PictureValues> cover;
    // The pictures' details, by name, when the order or the captions need them.
    bool detailsWanted = false;
    QHash<QString, ReadDetails> details;
};

Conversion::Conversion(
    RunObserver& observer, MessageSink& messages, const OptionsSource& options, CatalogWriter* catalog)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
    , m_catalog(catalog)
{ }

RunEnd Conversion::run(RunRequest request, std::stop_token stop)
{
    m_summary = RunSummary();
    // Thumbnails named like their sources, name parts that would make a path, a catalog page
    // that would replace a picture: refused before anything is written.
    if (const auto refusal = runNameRefusal(m_options, request))
        return refuse(*refusal, true);
    if (request.selectedCount() == 0)
        return refuse(noSelectionMessage(), false);
    request.render = renderOptionsOf(m_options);
    request.pageStyle = pageStyleOf(m_options);
    // Copies are for the picture pages, which only a catalog has.
    if (!request.catalogOn || !m_catalog) {
        request.render.displaySize = 0;
        request.render.heifCopySize = 0;
    }

    const QSize minimum(m_options.integer("IgnoreX"), m_options.integer("IgnoreY"));
    startLog(request);
    // Files a killed run was writing when it ended lie hidden where it wrote; nothing else would
    // ever remove them.
    removeLeftoverTemporaryFiles(request.thumbnailFolder);
    if (request.catalogOn && m_catalog)
        removeLeftoverTemporaryFiles(request.sourceFolder);
    // The record of the thumbnail folder: which thumbnails are current, which files are the
    // program's own. A picture whose thumbnail is current is neither rendered nor written again.
    Pass pass(request, request.catalogOn && m_catalog != nullptr, m_options.flag("OnlyChanged"), minimum, m_observer,
        m_renderer, stop);
    logRecordState(pass);
    if (pass.catalogOn)
        pass.catalogRecord = CatalogRecord::read(request.sourceFolder);
    m_observer.runProgress(pass.clock.progress());
    // Ordered by date, the run needs every picture's date before its first picture; captions from
    // the pictures' data need them by the time their cells are written. Ordered by name with no
    // such caption, nothing is read.
    const PictureOrder order = pictureOrderOf(m_options);
    pass.detailsWanted = order == PictureOrder::ByDateTaken
        || (pass.catalogOn
            && (m_options.flag("DateTakenInfo") || m_options.flag("CameraInfo") || m_options.flag("TitleInfo")));
    if (pass.detailsWanted && !readDetails(pass, stop)) {
        pass.checkStopped.emplace(0, request.selectedCount());
        return endRun(pass, RunEnd::Stopped, false);
    }
    if (order != PictureOrder::ByName) {
        orderSelectedEntries(request, [&](int index) {
            const QString& name = request.entryNames.at(index);
            const auto read = pass.details.constFind(name);
            return orderKey(order, FileStamp::of(joinPath(request.sourceFolder, name)),
                read == pass.details.cend() ? nullptr : &read->details);
        });
    }
    // The size check renders every picture the run will convert; the run reuses those renderings.
    // Stopped there, the run still converts the pictures it checked, so that what was rendered
    // is written and recorded and a re-run of the changed pictures takes up where it stopped.
    if (pass.catalogOn && !checkSizes(pass, stop) && request.selectedCount() == 0)
        return endRun(pass, RunEnd::Stopped, false);
    if (request.selectedCount() == 0)
        return refuse(noSelectionMessage(), false);

    pass.run = ConversionRun { planCatalog(request, pass.catalogOn), {} };
    logConversionHeader(pass.run);
    pass.names = runFileNames(pass.run, request, pass.pictureNames);
    planClock(pass);
    const bool stopped = convertPictures(pass, stop) || pass.checkStopped;
    return endRun(pass, stopped ? RunEnd::Stopped : RunEnd::Normal, true);
}

RunEnd Conversion::refuse(const QString& message, bool settingRefused)
{
    m_messages.showMessage(message, MessageKind::Warning, MessageButtons::Ok);
    m_summary.end = RunEnd::Early;
    m_summary.refused = settingRefused;
    m_observer.ended(m_summary);
    return RunEnd::Early;
}

void Conversion::logRecordState(const Pass& pass)
{
    for (const QString& path : pass.record.ignoredFiles())
        m_observer.logLine(recordFileIgnoredLogLine(path));
    for (int i = 0; i < pass.request.entryCount(); ++i) {
        const QString& name = pass.request.entryNames.at(i);
        if (pass.request.isSelected(i) && pass.record.isChangedThumbnail(name))
            m_observer.logLine(changedThumbnailLogLine(joinPath(pass.request.sourceFolder, name)));
    }
}

void Conversion::startLog(const RunRequest& request)
{
    m_observer.logCleared();
    for (const QString& name : request.unreadableNames) {
        const QString path = joinPath(request.sourceFolder, name);
        m_observer.logLine(unreadableNameLogLine(path));
        pictureFailed(path);
    }
}

bool Conversion::readDetails(Pass& pass, const std::stop_token& stop)
{
    const RunRequest& request = pass.request;
    QStringList names;
    QStringList paths;
    for (int i = 0; i < request.entryCount(); ++i) {
        const QString& name = request.entryNames.at(i);
        if (!request.isSelected(i) || pass.leftOut(name))
            continue;
        const QString path = joinPath(request.sourceFolder, name);
        // An unchanged picture says what it said when it was recorded: it is not opened.
        if (pass.record.onlyChanged()) {
            const std::optional<FileStamp> stamp = FileStamp::ofEntry(path);
            if (const auto recorded = stamp ? pass.record.recordedDetails(name, *stamp) : std::nullopt) {
                pass.details.insert(name, ReadDetails { stamp, *recorded });
                continue;
            }
        }
        names.append(name);
        paths.append(path);
    }
    if (!paths.isEmpty())
        m_observer.status(QStringLiteral("Reading the pictures' details (%1)").arg(paths.size()));
    const auto read = readDetailsAhead(paths, request.jobs, m_detailsReader, m_observer, stop);
    if (!paths.isEmpty())
        m_observer.status(QString());
    if (!read)
        return false;
    for (qsizetype i = 0; i < names.size(); ++i)
        pass.details.insert(names.at(i), (*read)[size_t(i)]);
    return true;
}

void Conversion::takeDetails(Pass& pass, PictureValues& picture, const RenderedPicture& made) const
{
    if (!pass.detailsWanted)
        return;
    const auto read = pass.details.constFind(picture.fileName);
    if (read != pass.details.cend() && read->before == made.before) {
        picture.details = read->details;
        return;
    }
    // The file changed between its reading and its drawing: its captions are those of the file
    // drawn, read again, and its record entry keeps none, not knowing which state they are of.
    picture.details = m_detailsReader(picture.picturePath);
}

bool Conversion::checkSizes(Pass& pass, const std::stop_token& stop)
{
    // The names the thumbnails would take, before the run takes any.
    RunFileNames checkNames;
    if (pass.request.pageStyle == PageStyle::Modern)
        checkNames.pairWithDoubleThumbnails();
    if (pass.request.render.displaySize > 0)
        checkNames.pairWithScreenCopies();
    if (pass.request.render.heifCopySize > 0)
        checkNames.pairHeifWithScreenCopies();
    if (sameFolder(pass.request.sourceFolder, pass.request.thumbnailFolder))
        checkNames.reserveThumbnailNames(pass.pictureNames);
    pass.pictures.setKeeping(true);
    qint32 making = 0;
    pass.pictures.plan(pass.request, [&](const QString& fileName) {
        const bool rendered = !pass.leftOut(fileName) && !pass.currentOf(checkNames, fileName, m_options);
        making += rendered ? 1 : 0;
        return rendered;
    });
    pass.clock.plan(making, pass.request.selectedCount());
    // Until the plan is made, the run's counts are those of the request as it came.
    pass.run.entryCount = pass.request.entryCount();
    pass.run.selectedCount = pass.request.selectedCount();
    const SizeCheckResult checked = CheckPictureSizes(pass.request, pass.minimum, m_observer, m_messages, m_options,
        pass.pictures, pass.record, checkNames, pass.clock, stop);
    m_summary.skipped += checked.skipped;
    m_summary.failed += checked.failed;
    pass.run.picturesReached = checked.checked;
    pass.pictures.setKeeping(false);
    if (checked.stopped) {
        pass.checkStopped.emplace(checked.checked, pass.run.selectedCount);
        // The pictures the check did not reach are left out of this run; the list shows them as
        // the user selected them until it is read again.
        for (int i = checked.stoppedAt; i < pass.request.entryCount(); ++i)
            pass.request.selected.at(size_t(i)) = false;
    }
    return !checked.stopped;
}

void Conversion::planClock(Pass& pass)
{
    // After a size check every picture is made: what is left is writing. Without one, each
    // picture that is not current is made and written in one step.
    qint32 making = 0;
    if (!pass.catalogOn) {
        for (int i = 0; i < pass.request.entryCount(); ++i) {
            if (pass.request.isSelected(i) && !pass.currentOf(pass.names, pass.request.entryNames.at(i), m_options))
                ++making;
        }
    }
    pass.clock.plan(making, pass.request.selectedCount() - making);
}

CatalogPlan Conversion::planCatalog(const RunRequest& request, bool catalogOn) const
{
    CatalogPlan plan;
    plan.catalogOn = catalogOn;
    plan.picturePagesOn = m_options.flag("CreateImgHTML");
    plan.modernPages = request.pageStyle == PageStyle::Modern;
    plan.sourceFolder = request.sourceFolder;
    plan.sourceFolderName = sourceFolderNameOf(plan.sourceFolder);
    plan.relThumbFolder = sameFolder(plan.sourceFolder, request.thumbnailFolder)
        ? QString()
        : QFileInfo(QDir::cleanPath(request.thumbnailFolder)).fileName() + u'/'; // the name the source folder links by
    plan.entryCount = request.entryCount();
    plan.selectedCount = request.selectedCount();
    plan.indexName = m_options.text("IndexName");
    plan.indexExt = m_options.text("IndexExt");
    plan.maintainerName = m_options.text("MaintainerName");
    plan.maintainerEmail = m_options.text("MaintainerEmail");
    plan.columns = layoutCount(m_options, "Column");
    plan.rows = layoutCount(m_options, "Row");
    const qint64 perPage = qint64(plan.columns) * plan.rows;
    if (perPage > INT32_MAX)
        throw notACountError(m_options.text("Row"));
    plan.perPage = qint32(perPage);
    plan.multiPage = m_options.integer("SingleMultiPage") == 1;
    plan.pageCount = qint32((qint64(plan.selectedCount) + plan.perPage - 1) / plan.perPage);
    plan.keepUnchangedPages = m_options.flag("OnlyChanged");
    return plan;
}

void Conversion::logConversionHeader(const CatalogPlan& plan)
{
    RunObserver& r = m_observer;
    r.logLine(QStringLiteral("***** Conversion Log *****"));
    r.logLine(QStringLiteral("Number of Files : %1").arg(plan.entryCount));
    r.logLine(QStringLiteral("Number of Selected Files : %1").arg(plan.selectedCount));
    if (plan.catalogOn) {
        r.logLine(plan.multiPage ? QStringLiteral("Page Mode: Multi Page") : QStringLiteral("Page Mode: Single Page"));
        r.logLine(QStringLiteral("Column : %1").arg(plan.columns));
        if (plan.multiPage) {
            r.logLine(QStringLiteral("Row : %1").arg(plan.rows));
            r.logLine(QStringLiteral("Number of Page : %1").arg(plan.pageCount));
        }
    }
}

bool Conversion::convertPictures(Pass& pass, const std::stop_token& stop)
{
    ConversionRun& run = pass.run;
    // From here on thumbnails are written: the record is written too, however the run ends, and
    // names only thumbnails that are there.
    try {
        pass.pictures.plan(
            pass.request, [&](const QString& fileName) { return !pass.currentOf(pass.names, fileName, m_options); });
        bool stopped = false;
        while (run.picturesReached <= run.selectedCount && run.index <= run.entryCount - 1) {
            if (pass.request.isSelected(run.index)) {
                PictureValues picture;
                picture.fileName = pass.request.entryNames.at(run.index);
                picture.picturePath = joinPath(pass.request.sourceFolder, picture.fileName);
                // After a stop no picture is rendered any more; those rendered already are written.
                if ((stop.stop_requested() && !pass.atHand(picture, m_options)) || !convertPicture(pass, picture)) {
                    stopped = true;
                    break;
                }
            }
            ++run.index;
            m_observer.entryPassed();
        }
        if (stopped)
            m_observer.status(QString());
        // A stopped run finishes its open page as the last one: its row, its table and its footer;
        // the pages before it then link to no page after it.
        if (run.catalogOn && stopped)
            m_catalog->finishStopped(run);
        else if (run.catalogOn && pass.pageOpen)
            m_catalog->finishCatalog(run);
        if (run.catalogOn)
            m_catalog->writeHeldPages(run);
        // Every picture may have been at hand after the stop: the run got through, but was stopped.
        return stopped || stop.stop_requested();
    } catch (...) {
        if (run.catalogOn) {
            m_catalog->endOnError(run);
            try {
                if (const auto record = catalogRecordAfter(pass, false))
                    record->write(pass.request.sourceFolder);
            } catch (...) {
                // The run's own error is the one reported.
            }
        }
        pass.record.saveQuietly();
        throw;
    }
}

bool Conversion::convertPicture(Pass& pass, const PictureValues& named)
{
    ConversionRun& run = pass.run;
    RunObserver& r = m_observer;
    PictureValues picture = named;
    ++run.picturesReached;
    // With a catalog, the size check made the thumbnails; this writes them and the pages.
    const QString phase = run.catalogOn ? QStringLiteral("Writing thumbnails and pages") : QStringLiteral("Converting");
    r.status(QStringLiteral("%1 (%2/%3)  %4")
                 .arg(phase)
                 .arg(run.picturesReached)
                 .arg(run.selectedCount)
                 .arg(picture.fileName));
    r.runProgress(pass.clock.progress());

    const auto openPageIfDue = [&] {
        if (!run.catalogOn)
            return;
        run.pageNumber = qint32((qint64(run.picturesReached) + run.perPage - 1) / run.perPage);
        const bool due
            = run.multiPage ? run.pageNumber != pass.openedPage : run.pageNumber == 1 && pass.openedPage == -1;
        if (due) {
            m_catalog->openCatalogPage(run);
            pass.openedPage = run.pageNumber;
            pass.pageOpen = true;
        }
    };
    // The rendering is waited for before the picture's page is opened, so that a stop during the
    // wait leaves no page without its picture. A current thumbnail needs none: the record gives
    // the sizes.
    const RecordedThumbnail* current = pass.currentOf(pass.names, picture.fileName, m_options);
    std::optional<RenderedPicture> made;
    bool loaded = true;
    if (current) {
        openPageIfDue();
        picture.sourceWidth = current->uprightSize.width();
        picture.sourceHeight = current->uprightSize.height();
        picture.thumbWidth = current->thumbnailSize.width();
        picture.thumbHeight = current->thumbnailSize.height();
        if (pass.detailsWanted) {
            const auto read = pass.details.constFind(picture.fileName);
            if (read != pass.details.cend()) {
                picture.details = read->details;
                // Read for this run from a picture recorded without them: kept for the next.
                // (The entry is added to the record; `current` is not used after this.)
                if (!current->details && read->before == current->origin.picture)
                    pass.record.learnedDetails(*current, read->details);
            }
        }
    } else {
        const BusyCursor busy(r);
        made = pass.pictures.take(picture.picturePath);
        if (!made) {
            --run.picturesReached;
            return false;
        }
        openPageIfDue();
        // A picture that fails is told of once, in the run's own box below.
        loaded = showRendering(r, m_messages, false, picture.picturePath, *made);
        picture.sourceWidth = made->pictureWidth;
        picture.sourceHeight = made->pictureHeight;
        picture.thumbWidth = made->thumbnail.width;
        picture.thumbHeight = made->thumbnail.height;
        takeDetails(pass, picture, *made);
    }

    if (!loaded) {
        m_messages.showMessage(unexpectedFailureMessage(picture.picturePath, made ? made->fault : PictureFault::None),
            MessageKind::Warning, MessageButtons::Ok);
        pictureFailed(picture.picturePath);
        if (run.catalogOn)
            m_catalog->writeThumbnailCell(run, nullptr);
    } else if (picture.sourceWidth > pass.minimum.width() && picture.sourceHeight > pass.minimum.height()) {
        const bool written = writePictureFiles(pass, picture, made ? &*made : nullptr);
        if (written && made)
            reportConvertedDamage(r, m_messages, m_options.flag("Warning"), picture.picturePath, *made);
        if (run.catalogOn) {
            m_catalog->writeThumbnailCell(run, written ? &picture : nullptr);
            if (written) {
                ++pass.cataloguedPictures;
                if (!pass.cover)
                    pass.cover = picture;
            }
        }
    } else {
        r.logLine(tooSmallLogLine(picture.picturePath, picture.sourceWidth, picture.sourceHeight));
        ++m_summary.skipped;
        if (m_options.flag("Warning"))
            m_messages.showMessage(tooSmallMessage(picture.fileName, picture.sourceWidth, picture.sourceHeight),
                MessageKind::Information, MessageButtons::Yes);
        if (run.catalogOn)
            m_catalog->writeThumbnailCell(run, nullptr);
    }

    pass.clock.stepDone(run.catalogOn || current ? RunClock::Step::Writing : RunClock::Step::Making);
    r.status(QString());
    if (run.catalogOn && run.multiPage && run.picturesReached % run.perPage == 0) {
        r.logLine(QStringLiteral("Footer block. Count=%1").arg(run.picturesReached));
        m_catalog->closePage(run);
        pass.pageOpen = false;
    }
    return true;
}

RunEnd Conversion::endRun(Pass& pass, RunEnd end, bool converted)
{
    // A run stopped in the size check before any picture passed it has written nothing: no
    // record, no files to show.
    if (converted && pass.record.onlyChanged()) {
        m_observer.logLine(keptThumbnailsLogLine(pass.record.keptCount()));
        m_summary.current = pass.record.keptCount();
    }
    // What no longer belongs goes only after a run that went through: a stopped run has not
    // reached every picture, and its catalog is the pages it got to.
    if (converted && end == RunEnd::Normal)
        removeGoneThumbnails(pass);
    std::optional<CatalogRecord> catalogRecord;
    if (converted && pass.run.catalogOn)
        catalogRecord = catalogRecordAfter(pass, end == RunEnd::Normal);
    m_summary.stopped = end == RunEnd::Stopped;
    m_summary.end = end;
    const auto [reached, selected]
        = pass.checkStopped.value_or(std::make_pair(pass.run.picturesReached, pass.run.selectedCount));
    logRunEnd(reached, selected);
    // Both records are written, whichever fails; the first failure is the one told.
    std::exception_ptr failure;
    try {
        if (converted)
            pass.record.save();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (catalogRecord)
            catalogRecord->write(pass.request.sourceFolder);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    m_observer.previewHidden();
    m_observer.runProgress(RunProgress());
    if (converted)
        m_observer.finished();
    m_observer.ended(m_summary);
    return end;
}

void Conversion::removeGoneThumbnails(Pass& pass)
{
    for (const RunRecord::GoneThumbnail& file : pass.record.removeGoneThumbnails())
        m_observer.logLine(file.removed ? pictureGoneRemovedLogLine(file.path) : changedThumbnailKeptLogLine(file.path));
}

std::optional<CatalogRecord> Conversion::catalogRecordAfter(Pass& pass, bool cleanUp)
{
    const ConversionRun& run = pass.run;
    const QString& folder = pass.request.sourceFolder;
    CatalogRecord record;
    record.pageStyle = run.modernPages ? 1 : 0;
    record.firstPage = catalogPageName(run, 1);
    record.pictureCount = pass.cataloguedPictures;
    if (pass.cover) {
        record.coverFolder = thumbnailLinkFolder(run);
        record.coverName = pass.cover->thumbName;
        record.coverSize = QSize(pass.cover->thumbWidth, pass.cover->thumbHeight);
        record.coverDoubleName = pass.cover->doubleThumbName;
    }
    // A folder may hold tens of thousands of pages: every look-up below goes through a hash.
    const std::vector<RecordedFile> placed = m_catalog->placedFiles();
    QHash<QString, const RecordedFile*> placedByName;
    for (const RecordedFile& file : placed)
        placedByName.insert(file.name, &file);
    QHash<QString, QString> pictureOfPage; // of the pages the record will name
    QSet<QString> recorded;
    // This run's files as they stand: one the run took away again, or another has written since,
    // is not claimed.
    const auto keep = [&](const RecordedFile& file) {
        if (recorded.contains(file.name) || FileStamp::of(joinPath(folder, file.name)) != file.stamp)
            return;
        record.files.push_back(file);
        recorded.insert(file.name);
    };
    // Only a record that can be read tells which files are the program's: without one, no page
    // of the folder is taken for its own.
    if (pass.catalogRecord) {
        const CatalogRecord& before = *pass.catalogRecord;
        QHash<QString, QString> pictureBefore;
        for (const RecordedPicturePage& page : before.picturePages)
            pictureBefore.insert(page.page, page.picture);
        for (const RecordedFile& file : before.files) {
            // Where it was first put, with the stamp this run gave it.
            if (const auto it = placedByName.constFind(file.name); it != placedByName.cend()) {
                keep(**it);
                continue;
            }
            const auto picture = pictureBefore.constFind(file.name);
            const bool picturePage = picture != pictureBefore.cend();
            // A picture page whose picture is gone, or a catalog page after the new last one.
            const bool doomed = picturePage ? nothingAt(joinPath(folder, *picture))
                                            : file.name != record.firstPage
                    && isCatalogPageName(run.indexName, run.indexExt, true, INT32_MAX, file.name);
            if (cleanUp && doomed) {
                const QString path = joinPath(folder, file.name);
                switch (removePlacedFile(folder, file.name, file.stamp)) {
                case PlacedFileRemoval::Removed:
                    m_observer.logLine(picturePage ? pictureGoneRemovedLogLine(path) : fewerPagesRemovedLogLine(path));
                    break;
                case PlacedFileRemoval::Changed:
                    m_observer.logLine(changedPageKeptLogLine(path));
                    break;
                case PlacedFileRemoval::Missing:
                    break;
                }
                continue;
            }
            // A file of the catalog this run did not write (a page of a picture left out of the
            // run, a page another pass wrote) stays the program's own while it is unchanged.
            keep(file);
            if (picturePage)
                pictureOfPage.insert(file.name, *picture);
        }
    }
    for (const RecordedFile& file : placed)
        keep(file);
    for (const RecordedPicturePage& page : pass.picturePages)
        pictureOfPage.insert(page.page, page.picture);
    for (const RecordedFile& file : record.files) {
        if (const auto it = pictureOfPage.constFind(file.name); it != pictureOfPage.cend())
            record.picturePages.push_back({ file.name, *it });
    }
    if (pass.catalogRecord && *pass.catalogRecord == record)
        return std::nullopt;
    return record;
}

void Conversion::logRunEnd(qint32 reached, qint32 selected)
{
    // The counts first: a stopped run's last line stays the one that says it stopped.
    m_observer.logLine(summaryLogLine(m_summary));
    if (m_summary.stopped)
        m_observer.logLine(stoppedLogLine(reached, selected));
}

void Conversion::pictureFailed(const QString& picturePath)
{
    ++m_summary.failed;
    m_observer.pictureFailed(picturePath);
}

QString Conversion::takeThumbnailName(
    Pass& pass, const PictureValues& picture, const RenderedPicture* made, bool withDouble, QStringList& replaced)
{
    const QString preamble = m_options.text("Preamble");
    const QString postamble = m_options.text("Postamble");
    if (!made)
        return pass.names.takeThumbnailName(picture.fileName, preamble, postamble);
    // A file at the thumbnail's place (or at its place at twice the box) that is not what the
    // program writes there is the user's: it stays, and its name is passed over as a name taken.
    const QString& folder = pass.request.thumbnailFolder;
    QStringList kept;
    for (;;) {
        const QString name = pass.names.thumbnailName(picture.fileName, preamble, postamble);
        struct Place
        {
            QString name;
            QSize size;
            ThumbnailKind kind;
        };
        std::vector<Place> places { { name, QSize(made->thumbnail.width, made->thumbnail.height),
            ThumbnailKind::Thumbnail } };
        if (withDouble)
            places.push_back({ doubleThumbnailName(name),
                QSize(made->doubleThumbnail.width, made->doubleThumbnail.height), ThumbnailKind::Double });
        if (!made->screenCopySize.isEmpty())
            places.push_back({ screenCopyName(name), made->screenCopySize, ThumbnailKind::ScreenCopy });
        replaced.clear();
        bool free = true;
        for (const Place& place : places) {
            const ThumbnailTarget target = pass.record.target(place.name, place.size, place.kind);
            if (!mayWriteThumbnail(target)) {
                kept.append(place.name);
                pass.names.reserveThumbnailNames({ place.name });
                free = false;
            } else if (target == ThumbnailTarget::EarlierThumbnail) {
                replaced.append(joinPath(folder, place.name));
            }
        }
        if (free)
            break;
    }
    const QString taken = pass.names.takeThumbnailName(picture.fileName, preamble, postamble);
    for (const QString& name : kept)
        m_observer.logLine(usersFileKeptLogLine(picture.picturePath, joinPath(folder, name), joinPath(folder, taken)));
    return taken;
}

bool Conversion::writePictureFiles(Pass& pass, PictureValues& picture, const RenderedPicture* made)
{
    const ConversionRun& run = pass.run;
    const QString& thumbnailFolder = pass.request.thumbnailFolder;
    const bool withDouble = made && run.modernPages && !made->doubleThumbnail.isEmpty();
    QStringList replaced;
    picture.thumbName = takeThumbnailName(pass, picture, made, withDouble, replaced);
    const QString thumbnailPath = joinPath(thumbnailFolder, picture.thumbName);
    const QString doubleName = doubleThumbnailName(picture.thumbName);
    const QString doublePath = joinPath(thumbnailFolder, doubleName);
    const int displaySize = screenCopySizeOf(pass.request.render, picture.fileName);
    const bool withCopy = made ? !made->screenCopySize.isEmpty() : displaySize > 0;
    const QString copyName = screenCopyName(picture.thumbName);
    const QString copyPath = joinPath(thumbnailFolder, copyName);
    try {
        if (!made) {
            if (run.modernPages)
                picture.doubleThumbName = doubleName;
        } else {
            RunRecord& record = pass.record;
            const QSize upright(picture.sourceWidth, picture.sourceHeight);
            const FileStamp source = made->before.value_or(FileStamp());
            const QSize box = made->options.box.value_or(QSize());
            // The thumbnail's entry keeps the details of the picture as it was drawn: those read
            // for this run from that very file, else those recorded of it.
            std::optional<PictureDetails> details;
            const auto read = pass.details.constFind(picture.fileName);
            if (read != pass.details.cend() && read->before == made->before)
                details = read->details;
            else if (made->before)
                details = record.recordedDetails(picture.fileName, *made->before);
            // Each file's entry is journalled before the file takes its place, so that the next
            // run knows it whatever becomes of this one.
            const auto journalled = [&record, &picture, source, upright, details](const QString& name, QSize inBox,
                                        QSize size, ThumbnailKind kind = ThumbnailKind::Thumbnail) -> BeforeRename {
                return [&record, &picture, source, upright, name, inBox, size, kind, details](const FileStamp& stamp) {
                    record.placing(picture.fileName, source, inBox, name, upright, size, stamp, kind,
                        kind == ThumbnailKind::Thumbnail ? details : std::nullopt);
                };
            };
            // Each file waits for the disk to hold it before it takes its place; the files of one
            // picture wait side by side, and all are in place before the run goes on.
            std::vector<std::future<void>> companions;
            if (withDouble) {
                companions.push_back(std::async(std::launch::async,
                    [&,
                        before = journalled(doubleName, doubleBox(box),
                            QSize(made->doubleThumbnail.width, made->doubleThumbnail.height))] {
                        writeDoubleThumbnail(*made, doublePath, picture.picturePath, before);
                    }));
            }
            if (withCopy) {
                companions.push_back(std::async(std::launch::async,
                    [&,
                        before = journalled(
                            copyName, screenCopyBox(displaySize), made->screenCopySize, ThumbnailKind::ScreenCopy)] {
                        writeScreenCopy(*made, copyPath, picture.picturePath, before);
                    }));
            }
            // Every file is awaited, whatever fails; the first failure is the one told.
            std::exception_ptr failure;
            try {
                writeThumbnail(*made, thumbnailPath, picture.picturePath,
                    journalled(picture.thumbName, box, QSize(picture.thumbWidth, picture.thumbHeight)));
            } catch (...) {
                failure = std::current_exception();
            }
            for (std::future<void>& written : companions) {
                try {
                    written.get();
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                }
            }
            if (failure)
                std::rethrow_exception(failure);
            if (withDouble)
                picture.doubleThumbName = doubleName;
            for (const QString& path : replaced)
                m_observer.logLine(unrecordedThumbnailReplacedLogLine(picture.picturePath, path));
        }
        if (withCopy) {
            picture.screenCopyName = copyName;
            const QSize copySize = FitInBox(picture.sourceWidth, picture.sourceHeight, displaySize, displaySize);
            picture.screenCopyWidth = copySize.width();
            picture.screenCopyHeight = copySize.height();
        }
        // The page before the cell, so that a cell never links to a page that could not be written.
        if (run.catalogOn && run.picturePagesOn) {
            picture.pageName = pass.names.takePageName(picture.fileName);
            m_catalog->writePicturePage(run, picture);
            pass.picturePages.push_back({ picture.pageName, picture.fileName });
        }
        // Counted once the picture's page stands too: a picture fails or counts, never both.
        if (made)
            ++m_summary.written;
        else
            pass.record.countKept();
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
