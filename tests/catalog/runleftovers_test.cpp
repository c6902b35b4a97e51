// What a run leaves when it does not end well: a run that ends on an error or is stopped leaves
// pages that link only to pages it left in place, and a run killed half-way leaves temporary files
// that the next run removes.

#include <memory>
#include <stop_token>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/replacingfile.h"
#include "catalog/htmlcatalog.h"
#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/runrequest.h"
#include "filesizelimit.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

const QStringList kPictures = { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
    QStringLiteral("d.jpg"), QStringLiteral("e.jpg") };

// Five pictures in "photos", their thumbnails in "photos/nails", picture pages on.
class RunLeftovers : public ::testing::TestWithParam<PageStyle>
{
protected:
    void SetUp() override
    {
        photos = dir.makeDir(QStringLiteral("photos"));
        nails = dir.makeDir(QStringLiteral("photos/nails"));
        for (const QString& name : kPictures)
            dir.writeFile(QStringLiteral("photos/") + name, encodeJpeg(texturedPixels(64, 48)));
        options.set("PageStyle", GetParam() == PageStyle::Modern ? QStringLiteral("1") : QStringLiteral("0"));
        options.set("CreateImgHTML", QStringLiteral("1"));
        options.set("SingleMultiPage", QStringLiteral("0"));
        options.set("IgnoreX", QStringLiteral("0"));
        options.set("IgnoreY", QStringLiteral("0"));
        observer.sourceFolder = photos;
        observer.thumbnailFolder = nails;
        observer.entries = listJpegFiles(photos);
        observer.selectAll();
    }

    void run()
    {
        const std::unique_ptr<CatalogWriter> catalog = makeHtmlCatalog(GetParam(), options);
        Conversion conversion(observer, sink, options, catalog.get());
        conversion.run(observer.request(), {});
    }

    // The page written for picture `name`.
    QString pagePath(const QString& name) const { return photos + u'/' + QFileInfo(name).completeBaseName() + ".html"; }

    // Every HREF of the given pages in the source folder that leads to no file, as
    // "page: link"; mailto: links lead to no file and are left out.
    QStringList danglingLinks(const QStringList& pages) const
    {
        static const QRegularExpression href(
            QStringLiteral(R"re(\bhref="([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
        QStringList dangling;
        for (const QString& page : pages) {
            QFile file(photos + u'/' + page);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = href.globalMatch(text); match.hasNext();) {
                const QString link = match.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                if (link.startsWith(QStringLiteral("mailto:")))
                    continue;
                const QUrl reached = QUrl::fromLocalFile(file.fileName()).resolved(QUrl(link));
                if (!QFileInfo(reached.toLocalFile()).isFile())
                    dangling.append(page + QStringLiteral(": ") + link);
            }
        }
        return dangling;
    }

    QStringList allPages() const { return QDir(photos).entryList({ QStringLiteral("*.html") }, QDir::Files); }

    SandBoxDir dir;
    QString photos;
    QString nails;
    MapOptionsSource options;
    RecordingRunObserver observer;
    RecordingMessageSink sink;
};

bool endsAsAWholePage(const QByteArray& page)
{
    return page.toLower().endsWith("</html>\r\n");
}

// The thumbnail folder vanishes once the third picture's page stands: the fourth thumbnail cannot be
// written and the run ends. The catalog page the three picture pages link back to stands,
// finished with their three cells.
TEST_P(RunLeftovers, ThumbnailFolderRemovedMidRunLeavesTheOpenPageFinished)
{
    observer.onEvents = [&](int) {
        if (QFile::exists(pagePath(QStringLiteral("c.jpg"))))
            QDir(nails).removeRecursively();
    };
    EXPECT_THROW(run(), Error);

    QFile index(photos + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly)) << "the page the picture pages link to is there";
    const QByteArray page = index.readAll();
    EXPECT_TRUE(endsAsAWholePage(page));
    for (const char* name : { "a.html", "b.html", "c.html" })
        EXPECT_TRUE(page.contains(QByteArray("href=\"") + name) || page.contains(QByteArray("HREF=\"") + name)) << name;
    EXPECT_FALSE(page.contains("d.html"));
    EXPECT_FALSE(QFile::exists(pagePath(QStringLiteral("d.jpg"))));
    EXPECT_EQ(danglingLinks(allPages()), QStringList());
}

// The disk is full when the catalog page is put in place: the page cannot be finished at all,
// and the picture pages that would link back to it go with it.
TEST_P(RunLeftovers, FullDiskLeavesNoPicturePageLinkingTheLostPage)
{
    options.set("Footer", QString(40000, u'x'));
    const FileSizeLimit limit(16384);
    ASSERT_TRUE(limit.active());
    EXPECT_THROW(run(), Error);

    EXPECT_FALSE(QFile::exists(photos + QStringLiteral("/index.html")));
    for (const QString& name : kPictures)
        EXPECT_FALSE(QFile::exists(pagePath(name))) << name.toStdString();
    EXPECT_EQ(danglingLinks(allPages()), QStringList());
}

// Two pictures a page; the disk fills once the first catalog page stands, so the second cannot be put in
// place. The picture pages of the first page stay, and none of them links to a page that went:
// the modern style's last picture of the first page loses its link forward again.
TEST_P(RunLeftovers, FullDiskOnTheSecondPageKeepsThePicturePagesOfTheFirst)
{
    options.set("SingleMultiPage", QStringLiteral("1"));
    options.set("Column", QStringLiteral("2"));
    options.set("Row", QStringLiteral("1"));
    options.set("Footer", QString(40000, u'x'));
    std::unique_ptr<FileSizeLimit> limit;
    observer.onEvents = [&](int) {
        if (!limit && QFile::exists(photos + QStringLiteral("/index.html")))
            limit = std::make_unique<FileSizeLimit>(16384);
    };
    EXPECT_THROW(run(), Error);
    limit.reset();

    EXPECT_TRUE(QFile::exists(photos + QStringLiteral("/index.html")));
    EXPECT_FALSE(QFile::exists(photos + QStringLiteral("/index2.html")));
    QStringList picturePages;
    for (const QString& name : kPictures) {
        if (QFile::exists(pagePath(name)))
            picturePages.append(QFileInfo(pagePath(name)).fileName());
    }
    EXPECT_EQ(picturePages, QStringList({ QStringLiteral("a.html"), QStringLiteral("b.html") }));
    EXPECT_EQ(danglingLinks(picturePages), QStringList());
}

// Leftovers of a killed run, in both folders the run writes into, go at the run's start; the
// file another run is writing, and files of the user's that only look alike, stay.
TEST_P(RunLeftovers, LeftoverTemporaryFilesGoAtTheStartOfTheNextRun)
{
    const QStringList leftovers = { QStringLiteral(".orvinet-0123456789abcdef.tmp"), QStringLiteral(".orv3f~"),
        QStringLiteral(".orv0123456789abcdef~") };
    const QStringList usersOwn = { QStringLiteral(".orvinet-notes.tmp"), QStringLiteral(".orv-keep~"),
        QStringLiteral(".orvinet-0123456789ABCDEF.tmp"), QStringLiteral("orv3f~") };
    for (const QString& folder : { QStringLiteral("photos/"), QStringLiteral("photos/nails/") }) {
        for (const QString& name : leftovers + usersOwn)
            dir.writeFile(folder + name, "x");
    }
    ReplacingFile other(photos + QStringLiteral("/other.html")); // another run writing beside this one
    other.open();
    other.write("another run's page");
    const QStringList before = QDir(photos).entryList(QDir::Files | QDir::Hidden);

    run();

    for (const QString& folder : { photos, nails }) {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : leftovers)
            EXPECT_FALSE(names.contains(name)) << (folder + u'/' + name).toStdString();
        for (const QString& name : usersOwn)
            EXPECT_TRUE(names.contains(name)) << (folder + u'/' + name).toStdString();
    }
    for (const QString& name : before)
        EXPECT_TRUE(leftovers.contains(name) || QFile::exists(photos + u'/' + name)) << name.toStdString();
    other.commit();
    QFile written(photos + QStringLiteral("/other.html"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "another run's page");
}

// One picture a page, and a stop: in the size check once two pictures are made, or in the
// conversion once two are written, with the fourth changed since the check so that it would have
// to be made again. Either way the pages written link only to pages there are, the picture pages
// included, and each page says how many pages the catalog has.
TEST_P(RunLeftovers, AStoppedRunLeavesPagesThatLinkOnlyToPagesThere)
{
    options.set("SingleMultiPage", QStringLiteral("1"));
    options.set("Column", QStringLiteral("1"));
    options.set("Row", QStringLiteral("1"));
    const struct
    {
        const char* name;
        int stopAtTurn; // the check's five turns, then the conversion's
        int pages;
    } cases[] = { { "in the size check", 2, 2 }, { "in the conversion", 5 + 2, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& page : allPages())
            QFile::remove(photos + u'/' + page);
        observer.selectAll();
        std::stop_source stop;
        observer.onEvents = [&](int turn) {
            if (turn == 5)
                dir.writeFile(QStringLiteral("photos/d.jpg"), encodeJpeg(texturedPixels(64, 40)));
            if (turn == c.stopAtTurn)
                stop.request_stop();
        };
        observer.eventTurns = 0;
        const std::unique_ptr<CatalogWriter> catalog = makeHtmlCatalog(GetParam(), options);
        Conversion conversion(observer, sink, options, catalog.get());
        EXPECT_EQ(conversion.run(observer.request(), stop.get_token()), RunEnd::Stopped);

        QStringList catalogPages { QStringLiteral("index.html") };
        for (int page = 2; page <= c.pages; ++page)
            catalogPages.append(QStringLiteral("index%1.html").arg(page));
        QStringList expected = catalogPages;
        for (int picture = 0; picture < c.pages; ++picture)
            expected.append(QFileInfo(kPictures.at(picture)).completeBaseName() + QStringLiteral(".html"));
        expected.sort();
        EXPECT_EQ(allPages(), expected);
        EXPECT_EQ(danglingLinks(allPages()), QStringList());
        for (const QString& page : catalogPages) {
            QFile file(photos + u'/' + page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            EXPECT_TRUE(endsAsAWholePage(text)) << page.toStdString();
            const QByteArray count = GetParam() == PageStyle::Modern
                ? QByteArray("aria-label=\"%1 ページ\"").replace("%1", QByteArray::number(c.pages))
                : QByteArray("</B>/") + QByteArray::number(c.pages) + "</FONT>";
            EXPECT_TRUE(text.contains(count)) << page.toStdString();
            EXPECT_FALSE(text.contains(QByteArray("index") + QByteArray::number(c.pages + 1) + ".html"))
                << page.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, RunLeftovers, ::testing::Values(PageStyle::Classic, PageStyle::Modern),
    [](const auto& info) { return info.param == PageStyle::Modern ? std::string("Modern") : std::string("Classic"); });

} // namespace
} // namespace orvinet::test
