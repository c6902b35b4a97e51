/*
 * Each catalog call goes to the wrapped writer first and is noted only once that returns, so a
 * page or cell whose writing raised Error leaves no trace here. The notes gather over one run, and
 * writeRecord turns them into the folder's record. Call it last: it stamps the pages as they then
 * stand on disk.
 */
#include "catalogrecordwriting.h"

#include "base/paths.h"
#include "engine/conversionrun.h"
#include "engine/pagenames.h"

namespace orvinet {

void CatalogRecording::openCatalogPage(const ConversionRun& run)
{
    m_catalog.openCatalogPage(run);
    const QString name = catalogPageName(run, run.pageNumber);
    if (!m_written.contains(name))
        m_written.append(name);
}

void CatalogRecording::writeThumbnailCell(const ConversionRun& run, const PictureValues* picture)
{
    m_catalog.writeThumbnailCell(run, picture);
    if (!picture)
        return;
    // Only the first picture finds the count at 0 and sets the cover; later ones just raise it.
    if (m_pictureCount++ == 0) {
        // "thumbs/" becomes "thumbs"; an empty folder stays empty.
        m_cover.coverFolder = run.relThumbFolder.endsWith(u'/') ? run.relThumbFolder.chopped(1) : run.relThumbFolder;
        m_cover.coverName = picture->thumbName;
        m_cover.coverSize = QSize(picture->thumbWidth, picture->thumbHeight);
        m_cover.coverDoubleName = picture->doubleThumbName;
    }
}

void CatalogRecording::writePicturePage(const ConversionRun& run, const PictureValues& picture)
{
    m_catalog.writePicturePage(run, picture);
    if (!m_written.contains(picture.pageName))
        m_written.append(picture.pageName);
}

void CatalogRecording::writeRecord(const QString& sourceFolder, bool modernPages, const QString& firstPage) const
{
    CatalogRecord record;
    if (const auto earlier = CatalogRecord::read(sourceFolder)) {
        for (const RecordedFile& file : earlier->files) {
            // An entry whose file has changed since is dropped here.
            if (earlier->isOwn(sourceFolder, file.name))
                record.put(file);
        }
    }
    record.pageStyle = modernPages ? 1 : 0;
    record.firstPage = firstPage;
    record.pictureCount = m_pictureCount;
    record.coverFolder = m_cover.coverFolder;
    record.coverName = m_cover.coverName;
    record.coverSize = m_cover.coverSize;
    record.coverDoubleName = m_cover.coverDoubleName;
    QStringList names = m_catalog.sharedFileNames();
    names += m_written;
    for (const QString& name : names) {
        // A name already carried over gets its new stamp; one that yields no stamp is not added.
        if (const auto stamp = FileStamp::of(joinPath(sourceFolder, name)))
            record.put({ name, *stamp });
    }
    record.write(sourceFolder);
}

} // namespace orvinet
