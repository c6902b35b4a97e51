// The page of a single picture, made from the user's template.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "catalog/classichtmlcatalog.h"
#include "catalogtestsupport.h"
#include "optionsettings.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "base/error.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet::test {
namespace {

const QString kMarker = QStringLiteral("<!--**** IMAGE Insert ****-->");
const QString kPictureLine = QStringLiteral(R"(<IMG SRC="a.jpg" BORDER=0 WIDTH=1600 HEIGHT=1200>)");

struct TemplateCase
{
    const char* name;
    QString imgHtml;
    OptionSettings options;
    QStringList lines; // of the page "a.html"
};

void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PicturePages : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(PicturePages, CopyTheTemplateAndPutThePictureAfterTheMarker)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("ImgHTML", GetParam().imgHtml);
    for (const auto& [name, value] : GetParam().options)
        options.set(name, value);
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    run.picturePagesOn = true;
    PictureValues picture;
    picture.fileName = QStringLiteral("a.jpg");
    picture.picturePath = sandbox.filePath(picture.fileName);
    picture.sourceWidth = 1600;
    picture.sourceHeight = 1200;
    picture.pageName = QStringLiteral("a.html");

    catalog.writePicturePage(run, picture);

    EXPECT_TRUE(sameLines(readFile(sandbox.filePath(QStringLiteral("a.html"))), crlfLines(GetParam().lines)));
}

INSTANTIATE_TEST_SUITE_P(Templates, PicturePages,
    ::testing::Values(
        TemplateCase { "TheExample",
            "<HTML><BODY>\r\n" + kMarker + "\r\n(picture)\r\n<P>Back to the catalog</P>\r\n</BODY></HTML>\r\n", {},
            { "<HTML><BODY>", kMarker, kPictureLine, "<P>Back to the catalog</P>", "</BODY></HTML>" } },
        TemplateCase { "NoMarkerNoPicture", "<HTML>\n\n</HTML>", {}, { "<HTML>", "", "</HTML>" } },
        TemplateCase { "MarkerAsTheLastLine", "<HTML>\r\n" + kMarker, {}, { "<HTML>", kMarker, kPictureLine } },
        TemplateCase {
            "TwoMarkersInARow", kMarker + "\r\n" + kMarker + "\r\nend", {}, { kMarker, kPictureLine, "end" } },
        TemplateCase { "MarkerWithATrailingBlankDoesNotMatch", kMarker + " \r\nnext", {}, { kMarker + " ", "next" } },
        TemplateCase { "MarkerInLowerCaseDoesNotMatch", "<!--**** image insert ****-->\r\nnext", {},
            { "<!--**** image insert ****-->", "next" } },
        TemplateCase { "BorderOptionHasNoEffect", kMarker + "\r\n\r\n</HTML>", { { "ImgBorder", "1" } },
            { kMarker, kPictureLine, "</HTML>" } }),
    [](const auto& info) { return std::string(info.param.name); });

// Without a template the program writes its own page: the catalog's head and character set, the
// picture's name with a link back to the catalog, and the picture.
TEST(BuiltInPicturePage, StandsInForAnEmptyTemplate)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    run.picturePagesOn = true;
    driveRun(catalog, run, [&](qint32 n) {
        PictureValues picture = numberedPicture(run, n);
        picture.fileName = QStringLiteral("a.jpg");
        picture.pageName = QStringLiteral("a.html");
        return picture;
    });

    EXPECT_TRUE(sameLines(readFile(sandbox.filePath(QStringLiteral("a.html"))),
        crlfLines({ "<HTML>", "<HEAD>", R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; CHARSET=x-sjis">)",
            R"(<META NAME="GENERATOR" CONTENT="Orvinet 2.0J Win">)", "<TITLE>a.jpg</TITLE>", "</HEAD>", "<BODY>",
            R"(<P><B>a.jpg</B> [<A HREF="index.html">Back</A>]</P>)", kPictureLine, "</BODY>", "</HTML>" })));
}

// The name is data: escaped as the catalog escapes names, in the text and in the link. The link
// goes back to the page that holds the picture's cell; the page takes the catalog's look (its
// HEAD block, BODY options and centring) and its character set.
TEST(BuiltInPicturePage, EscapesTheNameAndLinksBackToThePageHoldingThePicture)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("HEADBlock", QStringLiteral("<STYLE>body{}</STYLE>"));
    options.set("BODYOption", QStringLiteral("BGCOLOR=\"#FFFFFF\""));
    options.set("Centering", QStringLiteral("1"));
    options.set("IndexName", QStringLiteral("top"));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), true, 5, 1, 7);
    run.indexName = QStringLiteral("top");
    run.picturePagesOn = true;
    const QString name = QStringLiteral("日本 & \"x\" <#1>.jpg");
    driveRun(catalog, run, [&](qint32 n) {
        PictureValues picture = numberedPicture(run, n);
        if (n == 7) {
            picture.fileName = name;
            picture.pageName = QStringLiteral("special.html");
        }
        return picture;
    });

    // "@" stands for the CP932 bytes of "日本".
    QByteArray expected
        = crlfLines({ "<HTML>", "<HEAD>", R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; CHARSET=x-sjis">)",
            R"(<META NAME="GENERATOR" CONTENT="Orvinet 2.0J Win">)", "<STYLE>body{}</STYLE>",
            "<TITLE>@ &amp; &quot;x&quot; &lt;#1&gt;.jpg</TITLE>", "</HEAD>", R"(<BODY BGCOLOR="#FFFFFF">)", "<CENTER>",
            R"(<P><B>@ &amp; &quot;x&quot; &lt;#1&gt;.jpg</B> [<A HREF="top2.html">Back</A>]</P>)",
            R"(<IMG SRC="@ &amp; &quot;x&quot; &lt;%231&gt;.jpg" BORDER=0 WIDTH=1600 HEIGHT=1200>)", "</CENTER>",
            "</BODY>", "</HTML>" });
    expected.replace("@", "\x93\xfa\x96\x7b");
    EXPECT_TRUE(sameLines(readFile(sandbox.filePath(QStringLiteral("special.html"))), expected));
    // a picture of the first page goes back to the first page
    EXPECT_TRUE(readFile(sandbox.filePath(QStringLiteral("p3.html")))
                    .contains(R"(<P><B>p3.jpg</B> [<A HREF="top.html">Back</A>]</P>)"));
}

// The page's name comes from the run; the picture line refers to the picture by its bare name,
// made safe the way every name from the disk is.
TEST(PicturePage, StandsBesideThePictureUnderTheRunsPageName)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("ImgHTML", kMarker + "\r\n");
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    run.picturePagesOn = true;
    PictureValues picture;
    picture.fileName = QStringLiteral("50% \"off\".jpeg");
    picture.sourceWidth = 640;
    picture.sourceHeight = 480;
    picture.pageName = QStringLiteral("50% \"off\"..html");

    catalog.writePicturePage(run, picture);

    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files), QStringList({ "50% \"off\"..html" }));
    EXPECT_TRUE(sameLines(readFile(joinPath(sandbox.path(), picture.pageName)),
        crlfLines({ kMarker, R"(<IMG SRC="50%25 &quot;off&quot;.jpeg" BORDER=0 WIDTH=640 HEIGHT=480>)" })));
}

// The picture line's SRC is a link like any other: a name that reads as a URL scheme is led by
// "./", and a plain name keeps its bytes (the cases above).
TEST(PicturePage, APictureNameNeverReadsAsAScheme)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("ImgHTML", kMarker + "\r\n");
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    run.picturePagesOn = true;
    PictureValues picture;
    picture.fileName = QStringLiteral("javascript:alert(1).jpg");
    picture.sourceWidth = 640;
    picture.sourceHeight = 480;
    picture.pageName = QStringLiteral("javascript:alert(1).html");

    catalog.writePicturePage(run, picture);

    EXPECT_TRUE(sameLines(readFile(joinPath(sandbox.path(), picture.pageName)),
        crlfLines({ kMarker, R"(<IMG SRC="./javascript:alert(1).jpg" BORDER=0 WIDTH=640 HEIGHT=480>)" })));
}

// The run writes each passing picture's page right after its cell, while the catalog page is
// open; the cell links to the page.
TEST(PicturePage, IsWrittenForEveryPictureWithAThumbnailAndLinkedFromItsCell)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("ImgHTML", QStringLiteral("<HTML>\r\n") + kMarker + "\r\n\r\n</HTML>");
    options.set("NoAlt", QStringLiteral("1"));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 3);
    run.picturePagesOn = true;
    driveRun(catalog, run, [&](qint32 n) -> std::optional<PictureValues> {
        if (n == 2)
            return std::nullopt;
        return numberedPicture(run, n);
    });

    EXPECT_EQ(
        QDir(sandbox.path()).entryList(QDir::Files, QDir::Name), QStringList({ "index.html", "p1.html", "p3.html" }));
    EXPECT_TRUE(sameLines(readFile(sandbox.filePath(QStringLiteral("p3.html"))),
        crlfLines({ "<HTML>", kMarker, R"(<IMG SRC="p3.jpg" BORDER=0 WIDTH=1600 HEIGHT=1200>)", "</HTML>" })));
    const QByteArray page = readFile(sandbox.filePath(QStringLiteral("index.html")));
    EXPECT_TRUE(page.contains(
        "<TD>\r\n<A HREF=\"p3.html\"><IMG SRC=\"nails/_p3.jpg\" WIDTH=160 HEIGHT=120 BORDER=0><BR>p3.jpg</A></TD>"))
        << page.data();
}

struct NameCase
{
    const char* name;
    bool multiPage;
    qint32 count; // pictures, 5 by 4 on a page
    qint32 position; // Met of the picture with the special name
    QString fileName;
    QString pageName;
    bool refused;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageNames : public ::testing::TestWithParam<NameCase>
{
};

// A picture page never takes the place of a page of the catalog being written: not of the page
// that is open, nor of one closed before it or still to come.
TEST_P(PageNames, APicturePageNeverReplacesACatalogPage)
{
    const NameCase& c = GetParam();
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("ImgHTML", kMarker);
    const QString pagePath = sandbox.filePath(c.pageName);
    try {
        ClassicHtmlCatalog catalog(options, fixedEnvironment());
        ConversionRun run = makeRun(sandbox.path(), c.multiPage, 5, 4, c.count);
        run.picturePagesOn = true;
        driveRun(catalog, run, [&](qint32 n) {
            PictureValues picture = numberedPicture(run, n);
            if (n == c.position) {
                picture.fileName = c.fileName;
                picture.pageName = c.pageName;
            }
            return picture;
        });
        EXPECT_FALSE(c.refused) << "the picture page was written over " << c.pageName.toStdString();
    } catch (const Error& error) {
        EXPECT_TRUE(c.refused) << error.message().toStdString();
        EXPECT_EQ(error.message(), u"ファイル "_qs + pagePath + u" はカタログのページなので上書きできません"_qs);
    }
    const QByteArray page = readFile(pagePath);
    if (c.refused) {
        // A page still to come does not exist yet; one written or open holds the catalog's bytes.
        if (QFile::exists(pagePath)) {
            EXPECT_TRUE(page.startsWith("<HTML>\r\n<HEAD>\r\n")) << page.left(200).toStdString();
        }
    } else
        EXPECT_EQ(
            page, crlfLines({ kMarker, u"<IMG SRC=\""_qs + c.fileName + u"\" BORDER=0 WIDTH=1600 HEIGHT=1200>"_qs }));
}

INSTANTIATE_TEST_SUITE_P(Names, PageNames,
    ::testing::Values(NameCase { "TheOpenSinglePage", false, 3, 2, u"index.jpg"_qs, u"index.html"_qs, true },
        NameCase { "TheOpenFirstPage", true, 45, 7, u"index.jpg"_qs, u"index.html"_qs, true },
        NameCase { "APageToCome", true, 45, 7, u"index3.jpg"_qs, u"index3.html"_qs, true },
        NameCase { "APageClosedBefore", true, 45, 30, u"index.jpg"_qs, u"index.html"_qs, true },
        NameCase { "TheOpenSecondPage", true, 45, 30, u"index2.jpg"_qs, u"index2.html"_qs, true },
        NameCase { "NoSuchPage", true, 45, 7, u"index4.jpg"_qs, u"index4.html"_qs, false },
        NameCase { "NumberNotAsPagesSpellIt", true, 45, 7, u"index02.jpg"_qs, u"index02.html"_qs, false },
        NameCase { "NumberedNameInASinglePageCatalog", false, 45, 7, u"index2.jpg"_qs, u"index2.html"_qs, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvinet::test
