/*
 * Joins the catalogs of a folder tree by putting a block of links, a trail upwards and a list of
 * the folders below, into the folders' first pages. readTree sums up the records from the deepest
 * folders upwards; writeAlbumPages then walks the same list downwards, keeps the trail and builds
 * the block in the style of the page. In a folder with a catalog of its own the block is replaced
 * inside the existing page, while a folder of folders may get a whole page and a new record.
 */
#include "albumpages.h"

#include <optional>
#include <vector>

#include <QFileInfo>

#include "albumblock.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/replacingfile.h"
#include "cp932encoder.h"
#include "engine/catalogrecord.h"
#include "engine/conversionrun.h"
#include "engine/foldertree.h"
#include "engine/pagenames.h"
#include "engine/pagestyle.h"
#include "engine/runobserver.h"
#include "htmlnames.h"
#include "modernpages.h"
#include "modernstylesheet.h"
#include "pagefile.h"
#include "pageframe.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

// A folder's cover as a page of the folder links to it.
struct Cover
{
    QString folder; // "" the folder itself, else the path below it
    QString name;
    QSize size;
    QString doubleName;
};

// One folder of the walk, as readTree fills it. The indexes in children point into the same
// vector, so its order must not change afterwards. A folder with ownCatalog is also joined, and a
// joined folder has a firstPage: its own, or the album page's name.
struct AlbumFolder
{
    TreeFolder place;
    std::optional<CatalogRecord> record;
    std::vector<size_t> children; // the joined folders directly below, in order
    qint64 pictures = 0; // with those below
    bool ownCatalog = false; // its pictures have a catalog of their own
    bool joined = false; // it, or a folder below it, has a catalog
    QString firstPage;
    std::optional<Cover> cover;
};

QString folderName(const AlbumFolder& folder)
{
    return folder.place.parts.isEmpty() ? sourceFolderNameOf(folder.place.path) : folder.place.parts.last();
}

// Either side may be empty, and then no slash is written: "a" and "" give "a", while "a" and "b/c"
// give "a/b/c".
QString joinedLink(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : name.isEmpty() ? folder : folder + u'/' + name;
}

// The folders of the tree with what their records say, each folder's children before it is
// summed up: the walk lists a folder before those below it.
std::vector<AlbumFolder> readTree(const QString& root, const QString& albumPage)
{
    std::vector<AlbumFolder> folders;
    for (const TreeFolder& place : listTreeFolders(root))
        folders.push_back({ place, CatalogRecord::read(place.path), {}, 0, false, false, {}, {} });
    // Backwards, so that the folders below are finished when their parent adds them up. The index
    // is compared before it is decremented, which lets the unsigned count end at 0 and copes with
    // an empty list.
    for (size_t i = folders.size(); i-- > 0;) {
        AlbumFolder& folder = folders[i];
        const std::optional<CatalogRecord>& record = folder.record;
        // A run that ended on an error leaves its record, but perhaps no first page: only a page
        // that is there is linked, and only a thumbnail that is there is shown.
        folder.ownCatalog = record && record->pictureCount > 0 && !record->firstPage.isEmpty()
            && QFileInfo(joinPath(folder.place.path, record->firstPage)).isFile();
        if (folder.ownCatalog) {
            folder.pictures = record->pictureCount;
            folder.firstPage = record->firstPage;
            if (!record->coverName.isEmpty()
                && QFileInfo(joinPath(record->coverFolder.isEmpty() ? folder.place.path : joinPath(folder.place.path, record->coverFolder),
                                 record->coverName))
                       .isFile())
                folder.cover = Cover { record->coverFolder, record->coverName, record->coverSize, record->coverDoubleName };
        }
        // The folders directly below come after it in the walk, one part deeper.
        for (size_t j = i + 1; j < folders.size() && folders[j].place.parts.size() > folder.place.parts.size(); ++j) {
            const AlbumFolder& below = folders[j];
            // Deeper folders are passed over, as their own parent has taken them in. With the walk
            // top, A, A/x, B, the scan for A takes A/x at depth 2 and stops at B, whose depth 1 is
            // no greater than A's.
            if (below.place.parts.size() != folder.place.parts.size() + 1 || !below.joined)
                continue;
            folder.children.push_back(j);
            // below.pictures is already a sum: with catalogs of 3 pictures in A and 5 in A/x, A
            // counts 8, and a top folder with nothing else also counts 8.
            folder.pictures += below.pictures;
            // The folder's own cover wins, else the first child that has one lends it. The path
            // gains a part at each level: a cover lying directly in A/x has the folder "" there,
            // "x" in A and "A/x" in the top folder.
            if (!folder.cover && below.cover) {
                Cover cover = *below.cover;
                cover.folder = joinedLink(below.place.parts.last(), cover.folder);
                folder.cover = cover;
            }
        }
        // A joined child makes its parent joined, and so on up to the top, so the trail of a
        // joined folder has no gaps.
        folder.joined = folder.ownCatalog || !folder.children.empty();
        if (folder.joined && !folder.ownCatalog)
            folder.firstPage = albumPage;
    }
    return folders;
}

// The folder `levels` above a page: "..", "../..", ...
QString upFolder(size_t levels)
{
    QStringList parts;
    for (size_t n = 0; n < levels; ++n)
        parts.append(QStringLiteral(".."));
    return parts.join(u'/');
}

QString countText(qint64 pictures)
{
    return QStringLiteral("%1 枚").arg(pictures);
}

// The block as text; empty when the folder has neither a trail nor folders below.
QString modernBlock(const std::vector<AlbumFolder>& folders, const std::vector<size_t>& trail, const AlbumFolder& folder)
{
    // An empty text makes withAlbumBlock take an old block out of the page, comment lines
    // included.
    if (trail.empty() && folder.children.empty())
        return {};
    QString out = QString::fromLatin1(albumBlockStartLine());
    if (!trail.empty()) {
        out += QStringLiteral("<nav class=\"breadcrumb\" aria-label=\"パンくずリスト\">\r\n<ol>\r\n");
        for (size_t k = 0; k < trail.size(); ++k) {
            const AlbumFolder& above = folders[trail[k]];
            // The position in the trail stands for the depth: with two folders in it, the first is
            // reached by "../.." and the second by "..". A gap in the trail would make the links
            // climb too few steps.
            const QString up = upFolder(trail.size() - k);
            out += QStringLiteral("<li><a href=\"") + htmlLinkPath(up, above.firstPage) + QStringLiteral("\">") + htmlName(folderName(above))
                + QStringLiteral("</a></li>\r\n");
        }
        out += QStringLiteral("<li aria-current=\"page\">") + htmlName(folderName(folder)) + QStringLiteral("</li>\r\n</ol>\r\n</nav>\r\n");
    }
    if (!folder.children.empty()) {
        out += QStringLiteral("<ul class=\"albums\" aria-label=\"フォルダ\">\r\n");
        for (const size_t index : folder.children) {
            const AlbumFolder& below = folders[index];
            const QString name = below.place.parts.last();
            out += QStringLiteral("<li class=\"album\"><a href=\"") + htmlLinkPath(name, below.firstPage) + QStringLiteral("\">");
            if (below.cover) {
                // The cover's folder is told from the folder below, but the link starts at this
                // page, so that folder's name goes in front.
                const QString coverFolder = joinedLink(name, below.cover->folder);
                out += QStringLiteral("<span class=\"cover\"><img src=\"") + htmlLinkPath(coverFolder, below.cover->name) + QStringLiteral("\"");
                if (!below.cover->doubleName.isEmpty())
                    out += QStringLiteral(" srcset=\"") + htmlSrcsetPath(coverFolder, below.cover->doubleName) + QStringLiteral(" 2x\"");
                out += QStringLiteral(" alt=\"") + htmlName(name)
                    + QStringLiteral("\" width=\"%1\" height=\"%2\"></span>")
                          .arg(below.cover->size.width())
                          .arg(below.cover->size.height());
            } else {
                out += QStringLiteral("<span class=\"cover empty\"></span>");
            }
            out += QStringLiteral("<span class=\"album-name\">") + htmlBreakableName(name) + QStringLiteral("</span><span class=\"album-count\">")
                + countText(below.pictures) + QStringLiteral("</span></a></li>\r\n");
        }
        out += QStringLiteral("</ul>\r\n");
    }
    // findAlbumBlockPlace needs the end line as well as the start line; without it the block could
    // not be replaced later.
    return out + QString::fromLatin1(albumBlockEndLine());
}

// Follows the order of modernBlock in the older markup, and leaves out a cover's double-size file.
// A folder without a cover keeps an empty first cell, so that the names stay in one column.
QString classicBlock(const std::vector<AlbumFolder>& folders, const std::vector<size_t>& trail, const AlbumFolder& folder)
{
    if (trail.empty() && folder.children.empty())
        return {};
    QString out = QString::fromLatin1(albumBlockStartLine());
    if (!trail.empty()) {
        out += QStringLiteral("<P>");
        for (size_t k = 0; k < trail.size(); ++k) {
            const AlbumFolder& above = folders[trail[k]];
            const QString up = upFolder(trail.size() - k);
            out += QStringLiteral("<A HREF=\"") + htmlLinkPath(up, above.firstPage) + QStringLiteral("\">") + htmlName(folderName(above))
                + QStringLiteral("</A> &gt; ");
        }
        out += htmlName(folderName(folder)) + QStringLiteral("</P>\r\n");
    }
    if (!folder.children.empty()) {
        out += QStringLiteral("<TABLE>\r\n");
        for (const size_t index : folder.children) {
            const AlbumFolder& below = folders[index];
            const QString name = below.place.parts.last();
            const QString link = QStringLiteral("<A HREF=\"") + htmlLinkPath(name, below.firstPage) + QStringLiteral("\">");
            out += QStringLiteral("<TR><TD>");
            if (below.cover) {
                out += link + QStringLiteral("<IMG SRC=\"") + htmlLinkPath(joinedLink(name, below.cover->folder), below.cover->name)
                    + QStringLiteral("\" ALT=\"") + htmlName(name)
                    + QStringLiteral("\" WIDTH=%1 HEIGHT=%2 BORDER=0></A>")
                          .arg(below.cover->size.width())
                          .arg(below.cover->size.height());
            }
            out += QStringLiteral("</TD><TD>") + link + htmlName(name) + QStringLiteral("</A><BR>") + countText(below.pictures)
                + QStringLiteral("</TD></TR>\r\n");
        }
        out += QStringLiteral("</TABLE>\r\n");
    }
    return out + QString::fromLatin1(albumBlockEndLine());
}

// The block is spliced into the page as bytes, so it must have that page's encoding: UTF-8 for a
// modern page, CP932 for a classic one.
QByteArray encodedBlock(const QString& text, PageStyle style)
{
    if (style == PageStyle::Modern)
        return text.toUtf8();
    Cp932Encoder encoder;
    return encoder.encode(text);
}

// The plan the page frame reads for a page of the folder alone.
ConversionRun albumPageRun(const AlbumFolder& folder, const OptionsSource& options, PageStyle style)
{
    ConversionRun run;
    run.catalogOn = true;
    run.modernPages = style == PageStyle::Modern;
    run.sourceFolder = folder.place.path;
    run.sourceFolderName = sourceFolderNameOf(folder.place.path);
    run.indexName = options.text("IndexName");
    run.indexExt = options.text("IndexExt");
    run.maintainerName = options.text("MaintainerName");
    run.maintainerEmail = options.text("MaintainerEmail");
    run.pageNumber = 1;
    run.pageCount = 1;
    return run;
}

// Writes the page whole, in the order opening, block, closing; the block is encoded already and so
// goes through writeEncoded. An Error raised on the way reaches the handler in writeAlbumPages, so
// that no record is written for a page that failed.
void writeAlbumPage(const AlbumFolder& folder, const QByteArray& block, const OptionsSource& options, PageStyle style,
    const CatalogEnvironment& environment)
{
    const ConversionRun run = albumPageRun(folder, options, style);
    const QString path = joinPath(folder.place.path, folder.firstPage);
    if (style == PageStyle::Modern) {
        writeModernStyleSheet(folder.place.path);
        PageFile file(path, PageEncoding::Utf8);
        writeModernPageOpening(file, options, run, environment);
        file.writeEncoded(block);
        writeModernPageEnd(file, options, run);
        file.close();
        return;
    }
    PageFile file(path, PageEncoding::Cp932);
    writePageOpening(file, options, run, environment);
    file.writeEncoded(block);
    writePageClosing(file, options, run);
    file.close();
}

// The record of a folder that holds only folders: its album page, and its style sheet.
void writeAlbumRecord(const AlbumFolder& folder, PageStyle style)
{
    CatalogRecord record;
    // writeAlbumPages compares this number with int(style) and casts it back to PageStyle, so it
    // has to agree with the values of that enum.
    record.pageStyle = style == PageStyle::Modern ? 1 : 0;
    record.firstPage = folder.firstPage;
    QStringList names { folder.firstPage };
    if (style == PageStyle::Modern)
        names.prepend(modernStyleSheetName());
    for (const QString& name : names) {
        // The stamps come from the disk, so the files must be in place before this runs; a name
        // without a regular file gets no entry.
        if (const auto stamp = FileStamp::of(joinPath(folder.place.path, name)))
            record.put({ name, *stamp });
    }
    record.write(folder.place.path);
}

} // namespace

// Brings the first page of the joined folders up to date, from the top down. A page is refused,
// written whole, given a new block or left as it is; the last counts neither as written nor as
// failed. An Error ends the work on its own folder, and the loop goes on.
AlbumCounts writeAlbumPages(
    const QString& root, const OptionsSource& options, RunObserver& log, const CatalogEnvironment& environment)
{
    AlbumCounts counts;
    const PageStyle treeStyle = pageStyleOf(options);
    const QString albumPage = catalogPageName(options.text("IndexName"), options.text("IndexExt"), false, 1);
    const std::vector<AlbumFolder> folders = readTree(root, albumPage);
    log.logLine(QStringLiteral("***** Albums *****"));
    std::vector<size_t> trail; // the joined folders above the one at hand
    for (size_t i = 0; i < folders.size(); ++i) {
        const AlbumFolder& folder = folders[i];
        // Leaves the folders above this one. With top, A and A/x in the trail, B at depth 1 drops
        // A/x and A and keeps the top.
        while (!trail.empty() && folders[trail.back()].place.parts.size() >= folder.place.parts.size())
            trail.pop_back();
        if (!folder.joined)
            continue;
        // An existing catalog page keeps the style it was written in, whatever the options say
        // now, because just its block is replaced.
        const PageStyle style = folder.ownCatalog ? PageStyle(folder.record->pageStyle) : treeStyle;
        const QString text = style == PageStyle::Modern ? modernBlock(folders, trail, folder)
                                                        : classicBlock(folders, trail, folder);
        const QByteArray block = encodedBlock(text, style);
        const QString path = joinPath(folder.place.path, folder.firstPage);
        // Pushed after the block is built, since a folder is not above itself, and before the work
        // that may fail, so that a folder whose page is refused still counts as a level for those
        // under it.
        trail.push_back(i);
        try {
            // Only a page the record names, as the program left it, is written into.
            const bool own = folder.record && folder.record->firstPage == folder.firstPage
                && folder.record->isOwn(folder.place.path, folder.firstPage);
            const bool sameStyle = folder.record && folder.record->pageStyle == int(style);
            // A catalog page must be the program's own. For a folder of folders the name may also
            // be free, and the page is then made below.
            if (!own && (folder.ownCatalog || FileStamp::ofEntry(path))) {
                log.logLine(QStringLiteral("%1 is not a page of this program: its albums are not written.").arg(path));
                ++counts.failed;
                continue;
            }
            // A folder of folders whose page is missing, or of another style, gets it whole.
            if (!folder.ownCatalog && !(own && sameStyle)) {
                // The page comes first, as its record takes the stamp from the disk. When the
                // options change from classic to modern, own is true but sameStyle is false, and
                // the page is written anew rather than given a block in foreign markup.
                writeAlbumPage(folder, block, options, style, environment);
                writeAlbumRecord(folder, style);
                log.logLine(QStringLiteral("Album page written : %1").arg(path));
                ++counts.written;
                continue;
            }
            const RegularFileReading reading = readFirstPage(path);
            const auto place = reading.status == RegularFileReading::Status::Read
                ? findAlbumBlockPlace(reading.bytes)
                : std::nullopt;
            if (!place) {
                log.logLine(QStringLiteral("%1 has no place for its albums: they are not written.").arg(path));
                ++counts.failed;
                continue;
            }
            const QByteArray page = withAlbumBlock(reading.bytes, *place, block);
            // With the same bytes neither page nor record is written, so the page keeps its time
            // and the recorded stamp still fits.
            if (page == reading.bytes)
                continue;
            // The stamp of the page as it takes its name: another writer's file later at the
            // name is not taken for it.
            std::optional<FileStamp> stamp;
            // The stamp arrives before the rename; if the rename then fails, the Error skips the
            // record below, which goes on describing the old page.
            replaceFileWith(path, page, [&](const FileStamp& placed) { stamp = placed; });
            // A copy of the whole record with one entry put in, so that what it says of the
            // catalog, such as its cover and picture count, is kept.
            CatalogRecord record = *folder.record;
            if (stamp)
                record.put({ folder.firstPage, *stamp });
            record.write(folder.place.path);
            log.logLine(QStringLiteral("Albums written : %1").arg(path));
            ++counts.written;
        } catch (const Error& error) {
            log.logLine(QStringLiteral("%1 cannot be written: %2").arg(path, error.message()));
            ++counts.failed;
        }
    }
    return counts;
}

} // namespace orvinet
