#include "conversion.h"

#include <QDir>
#include <QFileInfo>

#include "engine/catalogwriter.h"
#include "engine/conversionrun.h"
#include "engine/picturepreview.h"
#include "engine/runreporter.h"
#include "engine/runtexts.h"
#include "engine/sizecheck.h"
#include "settings/error.h"
#include "settings/integerconversion.h"
#include "settings/messagesink.h"
#include "settings/optionssource.h"
#include "settings/paths.h"

namespace orvinet {

namespace {

// Preamble + the name without its last extension + Postamble + ".jpg", whatever the source's
// extension was.
QString thumbnailName(const QString& fileName, const QString& preamble, const QString& postamble)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return preamble + base + postamble + QStringLiteral(".jpg");
}

// The picture's own page: the name without its last four characters, then ".html".
QString pictureName(const QString& fileName)
{
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4)) + QStringLiteral(".html");
}

Error notACountError(const QString& text)
{
    return Error(QStringLiteral("'%1' は1以上の整数ではありません").arg(text));
}

// A column or row count the catalog can divide by.
qint32 layoutCount(const OptionsSource& options, std::string_view name)
{
    const QString text = options.text(name);
    const qint32 value = parseInteger(text);
    if (value < 1)
        throw notACountError(text);
    return value;
}

} // namespace

Conversion::Conversion(RunReporter& reporter, MessageSink& messages, const OptionsSource& options,
    PicturePreview& preview, CatalogWriter* catalog)
    : m_reporter(reporter)
    , m_messages(messages)
    , m_options(options)
    , m_preview(preview)
    , m_catalog(catalog)
{ }

RunEnd Conversion::run()
{
    RunReporter& r = m_reporter;

    // A thumbnail must never land on its source: the folders are compared as the folders they
    // name, not as texts, so a link or a trailing separator cannot slip past.
    if (sameFolder(r.sourceFolderPath(), r.thumbnailFolderPath()) && m_options.text("Preamble").isEmpty()
        && m_options.text("Postamble").isEmpty()) {
        m_messages.showMessage(
            QStringLiteral("元画像とサムネイルの名前が同じです！"), MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }
    if (r.sourceSelectedCount() == 0) {
        m_messages.showMessage(noSelectionMessage(), MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }

    ConversionRun run;
    run.catalogOn = r.catalogSwitchOn() && m_catalog != nullptr;
    run.picturePagesOn = m_options.flag("CreateImgHTML");
    run.sourceFolder = r.sourceFolderPath();
    const QString thumbnailFolder = r.thumbnailFolderPath();
    run.relThumbFolder = sameFolder(run.sourceFolder, thumbnailFolder)
        ? QString()
        : QFileInfo(QDir::cleanPath(thumbnailFolder)).fileName() + u'/'; // the name the source folder links by
    run.entryCount = r.sourceEntryCount();
    r.setProgressRange(1, run.entryCount);
    run.minWidth = m_options.integer("IgnoreX");
    run.minHeight = m_options.integer("IgnoreY");
    r.clearLog();
    run.selectedCount = r.sourceSelectedCount();
    r.setProgressRange(1, run.selectedCount);
    run.entryCount = r.sourceEntryCount();

    // The size check renders every picture the run will convert; the run reuses those renderings.
    struct Forget
    {
        PicturePreview& preview;
        ~Forget()
        {
            preview.setRemembering(false);
            preview.forgetRemembered();
        }
    } forget { m_preview };
    if (run.catalogOn) {
        m_preview.setRemembering(true);
        CheckPictureSizes(run, r, m_messages, m_options, m_preview);
        m_preview.setRemembering(false);
    }

    run.selectedCount = r.sourceSelectedCount();
    if (run.selectedCount == 0) {
        m_messages.showMessage(noSelectionMessage(), MessageKind::Warning, MessageButtons::Ok);
        return RunEnd::Early;
    }

    r.setProgressRange(1, run.selectedCount);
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

    run.openPage = -1;
    run.met = 0;
    run.index = 0;
    run.firstRowPending = false;

    r.appendLogLine(QStringLiteral("***** Conversion Log *****"));
    r.appendLogLine(QStringLiteral("Number of Files : %1").arg(run.entryCount));
    r.appendLogLine(QStringLiteral("Number of Selected Files : %1").arg(run.selectedCount));
    if (run.catalogOn) {
        r.appendLogLine(
            run.multiPage ? QStringLiteral("Page Mode: Multi Page") : QStringLiteral("Page Mode: Single Page"));
        r.appendLogLine(QStringLiteral("Column : %1").arg(run.columns));
        if (run.multiPage) {
            r.appendLogLine(QStringLiteral("Row : %1").arg(run.rows));
            r.appendLogLine(QStringLiteral("Number of Page : %1").arg(run.pageCount));
        }
    }

    bool pageOpen = false;
    while (run.met <= run.selectedCount && run.index <= run.entryCount - 1) {
        if (r.isSourceEntrySelected(run.index)) {
            ++run.met;
            PictureValues picture;
            picture.fileName = r.sourceEntryName(run.index);
            picture.picturePath = joinPath(r.sourceFolderPath(), picture.fileName);

            if (run.catalogOn) {
                run.pageNumber = qint32((qint64(run.met) + run.perPage - 1) / run.perPage);
                const bool due
                    = run.multiPage ? run.pageNumber != run.openPage : run.pageNumber == 1 && run.openPage == -1;
                if (due) {
                    m_catalog->openCatalogPage(run);
                    run.openPage = run.pageNumber;
                    run.firstRowPending = true;
                    pageOpen = true;
                }
            }

            r.setProgressPosition(run.met);
            r.setStatusText(
                QStringLiteral("Converting (%1/%2)  %3").arg(run.met).arg(run.selectedCount).arg(picture.fileName));

            if (m_preview.LoadAndPreview(picture.picturePath)) {
                picture.sourceWidth = m_preview.pictureWidth();
                picture.sourceHeight = m_preview.pictureHeight();
                if (picture.sourceWidth > run.minWidth && picture.sourceHeight > run.minHeight) {
                    picture.thumbWidth = m_preview.thumbnail().width;
                    picture.thumbHeight = m_preview.thumbnail().height;
                    picture.thumbName
                        = thumbnailName(picture.fileName, m_options.text("Preamble"), m_options.text("Postamble"));
                    m_preview.SaveThumbnail(joinPath(r.thumbnailFolderPath(), picture.thumbName), picture.picturePath);
                    if (run.catalogOn) {
                        if (run.picturePagesOn)
                            picture.pageName = pictureName(picture.fileName);
                        m_catalog->writeThumbnailCell(run, &picture);
                        if (run.picturePagesOn)
                            m_catalog->writePicturePage(run, picture);
                    }
                } else {
                    r.appendLogLine(tooSmallLogLine(picture.picturePath, picture.sourceWidth, picture.sourceHeight));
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
                if (run.catalogOn)
                    m_catalog->writeThumbnailCell(run, nullptr);
            }

            r.setStatusText(QString());

            if (run.catalogOn && run.multiPage && run.met % run.perPage == 0) {
                r.appendLogLine(QStringLiteral("Footer block. Count=%1").arg(run.met));
                m_catalog->closePage(run);
                pageOpen = false;
            }
        }
        ++run.index;
        r.processPendingEvents();
    }

    if (run.catalogOn && pageOpen)
        m_catalog->finishCatalog(run);

    r.enableBrowserButton();
    r.hidePreview();
    r.setProgressPosition(0);
    r.refreshFileLists();
    return RunEnd::Normal;
}

} // namespace orvinet
