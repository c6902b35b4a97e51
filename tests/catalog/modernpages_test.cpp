// The catalog pages and picture pages of the modern style (PageStyle 1).

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "catalog/modernhtmlcatalog.h"
#include "catalog/modernstylesheet.h"
#include "catalogtestsupport.h"
#include "optionsettings.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

// Decodes the file as UTF-8, so fragments with Japanese text compare as characters. Checks on
// exact bytes, such as line ends or a byte order mark, read the file with readFile instead.
QString pageText(const SandBoxDir& sandbox, const QString& name)
{
    return QString::fromUtf8(readFile(sandbox.filePath(name)));
}

// Used where a fragment must appear an exact number of times: contains() would also pass on a
// second copy.
qsizetype countOf(const QString& text, const QString& fragment)
{
    return text.count(fragment);
}

// The numbered pictures of a modern run, each with its thumbnail at twice the box.
PictureValues modernPicture(const ConversionRun& run, qint32 n)
{
    PictureValues picture = numberedPicture(run, n);
    picture.doubleThumbName = QStringLiteral("_p%1@2x.jpg").arg(n);
    return picture;
}

// Runs the whole catalog with every picture succeeding except the numbers in failing, counted from
// 1. The default empty set makes a run without failures.
DrivenRun driveModernRun(CatalogWriter& catalog, ConversionRun& run, const std::set<qint32>& failing = {})
{
    return driveRun(catalog, run, [&](qint32 n) -> std::optional<PictureValues> {
        // An empty optional is how a failed picture is reported to driveRun; the page must then
        // show an empty cell for it.
        if (failing.contains(n))
            return std::nullopt;
        return modernPicture(run, n);
    });
}

// GoogleTest builds a new fixture for each test, so neither the options nor the files of one test
// reach the next.
class ModernCatalog : public ::testing::Test
{
protected:
    // The style is chosen before the test body runs. Tests then add their own options before they
    // build the catalog, so the set is complete whenever the catalog reads it.
    ModernCatalog() { options.set("PageStyle", QStringLiteral("1")); }

    ConversionRun modernRun(bool multiPage, qint32 columns, qint32 rows, qint32 count)
    {
        ConversionRun run = makeRun(sandbox.path(), multiPage, columns, rows, count);
        // Set apart from the PageStyle option: the run carries its own flag, and makeRun is not
        // told of the style. A test that calls the catalog directly also has to set
        // picturesReached and pageNumber on the run.
        run.modernPages = true;
        return run;
    }

    SandBoxDir sandbox;
    MapOptionsSource options;
};

// 23 pictures in 5 x 2 pages: three pages, each with the document frame, its cells and a
// navigation whose ends are not links.
TEST_F(ModernCatalog, EveryPageCarriesTheFrameTheCellsAndTheNavigation)
{
    // Characters outside ASCII, so that the title check below can compare the exact UTF-8 bytes,
    // three for each character.
    options.set("Title", QStringLiteral("旅の写真"));
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = modernRun(true, 5, 2, 23);
    driveModernRun(catalog, run);

    const QStringList pages = { "index.html", "index2.html", "index3.html" };
    // A page holds 5 x 2 = 10 cells, so 23 pictures give 10, 10 and 3. Only the exact class "cell"
    // is counted; an empty cell has another class and would not make up the number.
    const qsizetype cells[] = { 10, 10, 3 };
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].toStdString());
        const QByteArray bytes = readFile(sandbox.filePath(pages[i]));
        // Compared as bytes to pin the CRLF line ends and the place of the charset declaration,
        // which has to come before the title and its Japanese text.
        ASSERT_TRUE(
            bytes.startsWith("<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"));
        EXPECT_TRUE(bytes.endsWith("</body>\r\n</html>\r\n"));
        EXPECT_TRUE(bytes.contains("<title>\xE6\x97\x85\xE3\x81\xAE\xE5\x86\x99\xE7\x9C\x9F</title>")) << "UTF-8 title";
        const QString page = QString::fromUtf8(bytes);
        EXPECT_TRUE(page.contains(u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_qs));
        EXPECT_EQ(countOf(page, u"<link rel=\"stylesheet\" href=\"orvinet-catalog.css\">"_qs), 1);
        EXPECT_EQ(countOf(page, u"<li class=\"cell\">"_qs), cells[i]);
        EXPECT_EQ(countOf(page, u"<nav class=\"pages\" aria-label=\""_qs), 1);
        // The links to the first and last page stay links on every page, even on the page they
        // lead to; only the previous and next ones turn into plain text at the ends.
        EXPECT_TRUE(page.contains(u"<a class=\"first\" aria-label=\"最初のページ\" href=\"index.html\">"_qs));
        EXPECT_TRUE(page.contains(u"<a class=\"last\" aria-label=\"最後のページ\" href=\"index3.html\">"_qs));
        // The first arg() fills both places marked %1 and the second fills %2. For i = 1 this is
        // the link labelled "2 ページ" that leads to index2.html and shows 2.
        EXPECT_TRUE(page.contains(QStringLiteral("<a aria-label=\"%1 ページ\" aria-current=\"page\" href=\"%2\">%1</a>")
                                      .arg(i + 1)
                                      .arg(pages[i])));
        // With the check above, this proves that no page number but the page's own is marked as
        // current.
        EXPECT_EQ(countOf(page, u"aria-current"_qs), 1);
    }
    const QString first = pageText(sandbox, "index.html");
    // At an end the arrow stays as a span, so both are checked: the span is there and the link is
    // not.
    EXPECT_TRUE(first.contains(u"<span class=\"prev\">"_qs));
    EXPECT_FALSE(first.contains(u"<a class=\"prev\""_qs));
    EXPECT_TRUE(first.contains(u"<a class=\"next\" rel=\"next\" href=\"index2.html\">"_qs));
    const QString middle = pageText(sandbox, "index2.html");
    EXPECT_TRUE(middle.contains(u"<a class=\"prev\" rel=\"prev\" href=\"index.html\">"_qs));
    EXPECT_TRUE(middle.contains(u"<a class=\"next\" rel=\"next\" href=\"index3.html\">"_qs));
    const QString last = pageText(sandbox, "index3.html");
    EXPECT_TRUE(last.contains(u"<span class=\"next\">"_qs));
    EXPECT_FALSE(last.contains(u"<a class=\"next\""_qs));

    // One cell in full: one link around the thumbnail in its box and the caption as text.
    EXPECT_TRUE(first.contains(u"<li class=\"cell\"><a href=\"p1.jpg\"><span class=\"box\"><img src=\"nails/_p1.jpg\" "
                               "srcset=\"nails/_p1@2x.jpg 2x\" alt=\"1600x1200 0 Bytes\" width=\"160\" height=\"120\">"
                               "</span><span class=\"caption\">p1.<wbr>jpg</span></a></li>"_qs))
        << first.toStdString();
    // The grid: Column is the most a row holds, the box the thumbnail's.
    EXPECT_TRUE(first.contains(u"<ul class=\"grid\" style=\"--cols: 5; --box-w: 160px; --box-h: 120px\">"_qs));

    // The style sheet beside the pages: light and dark, nothing fetched.
    const QByteArray sheet = readFile(sandbox.filePath(modernStyleSheetName()));
    EXPECT_TRUE(sheet.contains("prefers-color-scheme: dark"));
    // A plain search of the text, so even a comment in the style sheet that holds "http" fails the
    // test.
    EXPECT_FALSE(sheet.contains("http"));
    EXPECT_FALSE(sheet.contains("@import"));
    EXPECT_FALSE(sheet.contains("url("));
}

TEST_F(ModernCatalog, AFailedPictureKeepsItsPlaceAsAnEmptyCellAndASinglePageHasOnePageInItsNavigation)
{
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = modernRun(false, 3, 4, 4);
    // Picture 2 of 4 fails. The page must hold three full cells and one empty one, so pictures 3
    // and 4 do not move up.
    driveModernRun(catalog, run, { 2 });
    const QString page = pageText(sandbox, "index.html");
    EXPECT_EQ(countOf(page, u"<li class=\"cell\">"_qs), 3);
    // The closing tag is part of the fragment, which proves that the empty cell holds no link,
    // image or caption.
    EXPECT_EQ(countOf(page, u"<li class=\"cell empty\"></li>"_qs), 1);
    EXPECT_FALSE(page.contains(u"_p2.jpg"_qs));
    EXPECT_TRUE(page.contains(u"aria-current=\"page\" href=\"index.html\">1</a>"_qs));
    EXPECT_FALSE(page.contains(u"index2.html"_qs));
    EXPECT_FALSE(page.contains(u"<a class=\"prev\""_qs));
    EXPECT_FALSE(page.contains(u"<a class=\"next\""_qs));
}

// One row of the table: the options set, then the fragments the catalog page must contain and
// those it must not. Fragments are searched in the whole page, so an absent one must not turn up
// anywhere, not even in the head.
struct OptionCase
{
    const char* name;
    OptionSettings options;
    QStringList present;
    QStringList absent;
    // A flag of the run, not an option, so it cannot be given among the options. It stands last
    // with a default so that most rows can leave it out.
    bool picturePages = false;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of OptionCase.
// It makes a failure name the row instead of dumping the struct.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam because ModernCatalog already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class ModernOptions : public ModernCatalog, public ::testing::WithParamInterface<OptionCase>
{
};

// Every option the classic pages honour shows on the modern page.
TEST_P(ModernOptions, ShowOnThePage)
{
    // Applied after the fixture's constructor, so a row adds to PageStyle 1 and would replace it
    // only by naming PageStyle itself.
    for (const auto& [name, value] : GetParam().options)
        options.set(name, value);
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = modernRun(false, 5, 4, 1);
    run.picturePagesOn = GetParam().picturePages;
    // The run is built by hand here, so the maintainer's name and address are copied into its own
    // fields as well. Options and run then agree, whichever of them the page takes the values
    // from.
    for (const auto& [name, value] : GetParam().options) {
        if (name == "MaintainerName")
            run.maintainerName = value;
        if (name == "MaintainerEmail")
            run.maintainerEmail = value;
    }
    // The serial number follows this counter and not the picture: the cell shows p1.jpg, yet the
    // "EveryCaption" row expects 007.
    run.picturesReached = 7; // the serial number shown
    run.pageNumber = 1;
    // The calls keep the order of a real run: open the page, write the picture page if there are
    // any, write the cell, finish. The file is read only after finishCatalog.
    catalog.openCatalogPage(run);
    const PictureValues picture = modernPicture(run, 1);
    if (run.picturePagesOn)
        catalog.writePicturePage(run, picture);
    catalog.writeThumbnailCell(run, &picture);
    catalog.finishCatalog(run);
    const QString page = pageText(sandbox, "index.html");
    for (const QString& fragment : GetParam().present)
        EXPECT_TRUE(page.contains(fragment)) << fragment.toStdString() << "\n" << page.toStdString();
    for (const QString& fragment : GetParam().absent)
        EXPECT_FALSE(page.contains(fragment)) << fragment.toStdString() << "\n" << page.toStdString();
}

// The ALT text takes up what the captions leave out: by default it holds the sizes, with every
// caption on it is empty, and with NameInfo 0 it gains the name. With neither caption nor ALT text
// the link gets an aria-label, or it would have no name at all. Title, comment and the user's code
// go in as markup, while the quote in the address becomes &quot;. TROption has no effect, as the
// grid has no rows. Column 9 leaves --cols at 5, because the column count comes from the run.
INSTANTIATE_TEST_SUITE_P(Options, ModernOptions,
    ::testing::Values(OptionCase { "Defaults", {},
                          { "<h1>JPEG File Catalog</h1>", "<p class=\"updated\">Last Update: 2001/05/12 (PM 03:07)</p>",
                              "<span class=\"caption\">p1.<wbr>jpg</span>", "alt=\"1600x1200 0 Bytes\"", "<main>" },
                          { "class=\"comment\"", "class=\"contact\"", "target=", "bordered" } },
        OptionCase { "TitleFolderCommentNoDate",
            { { "Title", "Trip & more" }, { "DirName", "1" }, { "Comment", "<b>夏</b>" }, { "DateAndTime", "0" } },
            { "<title>Trip & more trip</title>", "<h1>Trip & more trip</h1>", "<p class=\"comment\"><b>夏</b></p>" },
            { "Last Update" } },
        OptionCase { "EveryCaption", { { "PictureSizeInfo", "1" }, { "FileSizeInfo", "1" }, { "NumberingInfo", "1" } },
            { "<span class=\"caption\">p1.<wbr>jpg<br>1600x1200<br>0 Bytes<br>007</span>", "alt=\"\"" }, {} },
        OptionCase { "NoCaptionsTheAltNamesThePicture", { { "NameInfo", "0" } }, { "alt=\"p1.jpg 1600x1200 0 Bytes\"" },
            { "class=\"caption\"" } },
        OptionCase { "NoAltAndNoCaptionTheLinkIsNamed", { { "NoAlt", "1" }, { "NameInfo", "0" } },
            { "<a aria-label=\"p1.jpg\" href=\"p1.jpg\">", "alt=\"\"" }, { "class=\"caption\"" } },
        OptionCase { "CentringBorderNewPage", { { "Centering", "1" }, { "ImgBorder", "1" }, { "NewPage", "1" } },
            { "<main class=\"centred\">", "<ul class=\"grid bordered\"", "<a target=\"S\" href=\"p1.jpg\">" }, {} },
        OptionCase { "Maintainer", { { "MaintainerName", "山田" }, { "MaintainerEmail", "a\"b@example.jp" } },
            { "<link rel=\"author\" href=\"mailto:a&quot;b@example.jp\">",
                "<p class=\"contact\">email: <a href=\"mailto:a&quot;b@example.jp\">山田</a></p>" },
            {} },
        OptionCase { "AnAddressWithoutANameIsTheLinkText", { { "MaintainerEmail", "me@example.jp" } },
            { "<a href=\"mailto:me@example.jp\">me@example.jp</a>" }, {} },
        OptionCase { "UsersCode",
            { { "HEADBlock", "<meta name=\"author\" content=\"x\">" }, { "BODYOption", "class=\"mine\"" },
                { "Header", "<p>head1</p>\r\n<p>head2</p>" }, { "Footer", "<p>foot</p>" },
                { "TABLEOption", "data-t=\"1\"" }, { "TDOption", "data-d=\"2\"" }, { "TROption", "data-r=\"3\"" } },
            { "<meta name=\"author\" content=\"x\">\r\n<title>",
                "<body class=\"mine\">\r\n<p>head1</p>\r\n<p>head2</p>\r\n<main>", "</main>\r\n<p>foot</p>\r\n</body>",
                "--box-h: 120px\" data-t=\"1\">", "<li class=\"cell\" data-d=\"2\">" },
            { "data-r" } },
        OptionCase { "PicturePagesAreLinked", {}, { "<a href=\"p1.html\">" }, { "<a href=\"p1.jpg\">" }, true },
        OptionCase { "TheBoxComesFromTheSizeBoxes", { { "ThumbX", "200" }, { "ThumbY", "150" }, { "Column", "9" } },
            { "--cols: 5; --box-w: 200px; --box-h: 150px" }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// Names from the disk are text in captions and ALT texts, and links that reach their files.
TEST_F(ModernCatalog, NamesWithMarkupCharactersAndJapaneseReachTheirFiles)
{
    // Without the name in the caption it moves into the ALT text, where the test can check how it
    // is escaped.
    options.set("NameInfo", QStringLiteral("0"));
    options.set("CreateImgHTML", QStringLiteral("1"));
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = modernRun(false, 5, 4, 1);
    run.picturePagesOn = true;
    run.picturesReached = 1;
    run.pageNumber = 1;
    catalog.openCatalogPage(run);
    PictureValues picture = modernPicture(run, 1);
    // Each character tests a different rule: & and the quote matter to HTML, # to links, the comma
    // and the blank to srcset, and the Japanese letters must come through unchanged.
    picture.fileName = QStringLiteral("R&D #1 \"夏\", 海.jpg");
    picture.thumbName = QStringLiteral("_R&D #1 \"夏\", 海.jpg");
    picture.doubleThumbName = QStringLiteral("_R&D #1 \"夏\", 海@2x.jpg");
    picture.pageName = QStringLiteral("R&D #1 \"夏\", 海.html");
    catalog.writePicturePage(run, picture);
    catalog.writeThumbnailCell(run, &picture);
    catalog.finishCatalog(run);

    const QString page = pageText(sandbox, "index.html");
    // In a link # becomes %23, since a bare # would start a fragment and cut the file name short.
    // & and the quote are escaped for the attribute; blanks, the comma and Japanese stay as they
    // are.
    EXPECT_TRUE(page.contains(u"<a href=\"R&amp;D %231 &quot;夏&quot;, 海.html\">"_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"src=\"nails/_R&amp;D %231 &quot;夏&quot;, 海.jpg\""_qs));
    // Unlike src, srcset is a list in which blanks and commas separate the entries, so here they
    // are written as %20 and %2C.
    EXPECT_TRUE(page.contains(u"srcset=\"nails/_R&amp;D%20%231%20&quot;夏&quot;%2C%20海@2x.jpg 2x\""_qs));
    // The ALT text is no link, so # stays bare and only the HTML characters are escaped.
    EXPECT_TRUE(page.contains(u"alt=\"R&amp;D #1 &quot;夏&quot;, 海.jpg 1600x1200 0 Bytes\""_qs));
    // Opened under the raw name: escaping belongs to the links alone, and the file on disk keeps #
    // and the quotes.
    const QString picturePage = pageText(sandbox, picture.pageName);
    EXPECT_TRUE(picturePage.contains(u"<img class=\"photo\" src=\"R&amp;D %231 &quot;夏&quot;, 海.jpg\" "
                                     "alt=\"R&amp;D #1 &quot;夏&quot;, 海.jpg\" width=\"1600\" height=\"1200\">"_qs))
        << picturePage.toStdString();
    EXPECT_TRUE(picturePage.contains(u"<h1>R&amp;D #1 &quot;夏&quot;, 海.jpg</h1>"_qs));
}

// A long name in a caption may wrap after "_", "-", "." and a blank, not inside its parts; the
// ALT text, the links and the other captions keep the name as it is.
TEST_F(ModernCatalog, ALongNameInACaptionWrapsBetweenItsParts)
{
    // Puts a second line into the caption, which shows that the break points go into the name
    // only. As the picture size is now in the caption, the ALT text keeps just "0 Bytes".
    options.set("PictureSizeInfo", QStringLiteral("1"));
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = modernRun(false, 5, 4, 1);
    run.picturesReached = 1;
    run.pageNumber = 1;
    catalog.openCatalogPage(run);
    PictureValues picture = modernPicture(run, 1);
    picture.fileName = QStringLiteral("2024-08-15_北アルプス 縦走_0001.jpg");
    picture.thumbName = QStringLiteral("_2024-08-15_北アルプス 縦走_0001.jpg");
    // modernPicture had named it after p1, which no longer fits the names set here.
    picture.doubleThumbName.clear();
    catalog.writeThumbnailCell(run, &picture);
    catalog.finishCatalog(run);

    const QString page = pageText(sandbox, "index.html");
    EXPECT_TRUE(page.contains(u"<span class=\"caption\">2024-<wbr>08-<wbr>15_<wbr>北アルプス <wbr>縦走_<wbr>0001.<wbr>jpg"
                              "<br>1600x1200</span>"_qs))
        << page.toStdString();
    EXPECT_TRUE(page.contains(u"<a href=\"2024-08-15_北アルプス 縦走_0001.jpg\">"_qs));
    EXPECT_TRUE(page.contains(u"alt=\"0 Bytes\""_qs));
    // Two hyphens, two underscores, one blank and one full stop make six. Counting over the whole
    // page also proves that the link and the ALT text hold none.
    EXPECT_EQ(page.count(u"<wbr>"_qs), 6);
}

// Picture pages lead to the picture before and after and back to the catalog page that holds
// the picture; the ends have no link.
TEST_F(ModernCatalog, PicturePagesWalkEveryPictureInOrderAndStopAtTheEnds)
{
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    // Four places to a page. The failed picture 3 still uses its place, so 4 remains on
    // index.html, and 5 and 6 go to index2.html.
    ConversionRun run = modernRun(true, 2, 2, 6);
    run.picturePagesOn = true;
    driveModernRun(catalog, run, { 3 });

    const QStringList walked = { "p1.html", "p2.html", "p4.html", "p5.html", "p6.html" };
    const QStringList backTo = { "index.html", "index.html", "index.html", "index2.html", "index2.html" };
    for (qsizetype i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(walked[i].toStdString());
        const QByteArray bytes = readFile(sandbox.filePath(walked[i]));
        ASSERT_TRUE(bytes.startsWith("<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n"));
        const QString page = QString::fromUtf8(bytes);
        EXPECT_TRUE(page.contains(u"<meta name=\"viewport\""_qs));
        // chopped(5) takes off ".html", so "p4.html" gives "p4" and the picture's name "p4.jpg".
        EXPECT_TRUE(page.contains(QStringLiteral("<img class=\"photo\" src=\"%1.jpg\"").arg(walked[i].chopped(5))));
        EXPECT_TRUE(page.contains(QStringLiteral("<h1>%1.jpg</h1>").arg(walked[i].chopped(5))));
        EXPECT_TRUE(page.contains(QStringLiteral("<a class=\"back\" href=\"%1\">").arg(backTo[i])));
        // The neighbours come from the list of walked pages, so p4 must lead back to p2, past the
        // failed p3.
        if (i == 0)
            EXPECT_FALSE(page.contains(u"<a class=\"prev\""_qs));
        else
            EXPECT_TRUE(
                page.contains(QStringLiteral("<a class=\"prev\" rel=\"prev\" href=\"%1\">").arg(walked[i - 1])));
        // The link from p2 must lead to p4, which can be known only once picture 3 has failed and
        // 4 has not; the page before a failure therefore depends on pictures after it.
        if (i == walked.size() - 1)
            EXPECT_FALSE(page.contains(u"<a class=\"next\""_qs));
        else
            EXPECT_TRUE(
                page.contains(QStringLiteral("<a class=\"next\" rel=\"next\" href=\"%1\">").arg(walked[i + 1])));
        // Names of keyboard keys as browsers report them. Only their presence is checked, on the
        // end pages too; no script is run.
        EXPECT_TRUE(page.contains(u"ArrowLeft"_qs));
        EXPECT_TRUE(page.contains(u"ArrowRight"_qs));
    }
    // The failed picture gets no page of its own, in keeping with the links that pass it by.
    EXPECT_FALSE(QFileInfo::exists(sandbox.filePath("p3.html")));
}

// The user's template: the picture after the image marker and the links after the links
// marker, each in place of the template line that follows it.
TEST_F(ModernCatalog, TheUsersTemplateGetsThePictureAndTheLinksAtItsMarkers)
{
    // A template written for the classic pages, with their character set.
    options.set("ImgHTML",
        QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"ja\"><head><META HTTP-EQUIV=\"Content-Type\" "
                       "CONTENT=\"text/html; charset=x-sjis\"></head><body>\r\n<!--**** IMAGE Insert ****-->\r\n"
                       "(picture)\r\n<!--**** LINKS Insert ****-->\r\n(links)\r\n</body></html>\r\n"));
    ModernHtmlCatalog catalog(options, fixedEnvironment());
    // Two pictures are the fewest that give one page with a next link and one with a previous
    // link.
    ConversionRun run = modernRun(false, 5, 4, 2);
    run.picturePagesOn = true;
    driveModernRun(catalog, run);

    // The page is UTF-8 whatever the template declares: its byte order mark says so first.
    const QByteArray bytes = readFile(sandbox.filePath("p1.html"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    // Drops the three bytes of the byte order mark, so that the first line can be compared
    // exactly.
    const QString first = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = first.split(u"\r\n"_qs);
    // Stops the test before the lines are read by index, which would go past the end of a shorter
    // page.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], u"<!DOCTYPE html>"_qs);
    EXPECT_EQ(lines[2], u"<!--**** IMAGE Insert ****-->"_qs);
    EXPECT_TRUE(
        lines[3].startsWith(u"<img class=\"photo\" src=\"p1.jpg\" alt=\"p1.jpg\" width=\"1600\" height=\"1200\""_qs));
    // This template links no style sheet, so the limit on the picture's width has to be in the tag
    // itself.
    EXPECT_TRUE(lines[3].contains(u"max-width: 100%"_qs));
    EXPECT_EQ(lines[4], u"<!--**** LINKS Insert ****-->"_qs);
    EXPECT_FALSE(first.contains(u"(picture)"_qs));
    EXPECT_FALSE(first.contains(u"(links)"_qs));
    EXPECT_TRUE(first.contains(u"<a class=\"next\" rel=\"next\" href=\"p2.html\">"_qs));
    EXPECT_TRUE(first.contains(u"<a class=\"back\" href=\"index.html\">"_qs));
    // The rest of the template after the replaced line must follow unchanged, however many lines
    // the links take.
    EXPECT_TRUE(first.endsWith(u"</body></html>\r\n"_qs));
    EXPECT_TRUE(pageText(sandbox, "p2.html").contains(u"<a class=\"prev\" rel=\"prev\" href=\"p1.html\">"_qs));
}

} // namespace
} // namespace orvinet::test

namespace orvinet::test {
namespace {

// The picture's own details: caption lines after the others, escaped as names, and in the ALT
// text; a detail the picture lacks gets no line, and with every switch off the cell is as before.
TEST_F(ModernCatalog, DetailsFromThePictureAreCaptionLinesAndAltText)
{
    struct Case
    {
        const char* name;
        OptionSettings options;
        PictureDetails details;
        // Compared for equality and not searched for, so an extra line, a lost one or a changed
        // order in the cell fails the case.
        QString cell; // from the end of the img tag's src on
    };
    // The date goes in as 2023:08:15 14:05:09 and comes out as 2023/08/15 (PM 02:05), on the
    // 12-hour clock and without seconds. The title holds the characters that must be escaped.
    const PictureDetails all { u"2023:08:15 14:05:09"_qs, u"Canon EOS R5"_qs, u"港 <夕> & \"舟\""_qs };
    // A detail switched on is in both the caption and the ALT text, whereas the file name and the
    // sizes leave the ALT text once they are captions. NoAlt empties the ALT text but keeps the
    // caption line. A missing detail must not leave an empty <br> behind.
    const std::vector<Case> cases = {
        { "all three", { { "DateTakenInfo", "1" }, { "CameraInfo", "1" }, { "TitleInfo", "1" } }, all,
            u"alt=\"1600x1200 0 Bytes 2023/08/15 (PM 02:05) Canon EOS R5 港 &lt;夕&gt; &amp; &quot;舟&quot;\" "
            "width=\"160\" height=\"120\"></span><span class=\"caption\">p1.<wbr>jpg<br>2023/08/15 (PM 02:05)"
            "<br>Canon EOS R5<br>港 &lt;夕&gt; &amp; &quot;舟&quot;</span></a></li>"_qs },
        { "the title alone, after the numbering", { { "TitleInfo", "1" }, { "NumberingInfo", "1" } }, all,
            u"alt=\"1600x1200 0 Bytes 港 &lt;夕&gt; &amp; &quot;舟&quot;\" width=\"160\" height=\"120\"></span>"
            "<span class=\"caption\">p1.<wbr>jpg<br>007<br>港 &lt;夕&gt; &amp; &quot;舟&quot;</span></a></li>"_qs },
        { "a picture without them", { { "DateTakenInfo", "1" }, { "CameraInfo", "1" }, { "TitleInfo", "1" } }, {},
            u"alt=\"1600x1200 0 Bytes\" width=\"160\" height=\"120\"></span><span class=\"caption\">p1.<wbr>jpg"
            "</span></a></li>"_qs },
        { "switches off", {}, all,
            u"alt=\"1600x1200 0 Bytes\" width=\"160\" height=\"120\"></span><span class=\"caption\">p1.<wbr>jpg"
            "</span></a></li>"_qs },
        { "no ALT text", { { "NoAlt", "1" }, { "CameraInfo", "1" } }, all,
            u"alt=\"\" width=\"160\" height=\"120\"></span><span class=\"caption\">p1.<wbr>jpg<br>Canon EOS R5"
            "</span></a></li>"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New options for each case, since a switch set in the fixture's options would stay on for
        // the cases after it. PageStyle has to be set again for the same reason.
        MapOptionsSource caseOptions;
        caseOptions.set("PageStyle", QStringLiteral("1"));
        for (const auto& [name, value] : c.options)
            caseOptions.set(name, value);
        // All cases write index.html in the same sandbox, each over the one before, so the page is
        // read back within the same pass.
        ModernHtmlCatalog catalog(caseOptions, fixedEnvironment());
        ConversionRun run = modernRun(false, 5, 4, 1);
        // Gives the 007 of the case with numbering.
        run.picturesReached = 7;
        run.pageNumber = 1;
        catalog.openCatalogPage(run);
        PictureValues picture = modernPicture(run, 1);
        picture.details = c.details;
        catalog.writeThumbnailCell(run, &picture);
        catalog.finishCatalog(run);
        const QString page = pageText(sandbox, "index.html");
        // The page has a single cell, so the first alt attribute is that of its image.
        const qsizetype start = page.indexOf(u"alt=\""_qs);
        // indexOf gives -1 when nothing is found, and sliced must not be called with a negative
        // start.
        ASSERT_GE(start, 0) << page.toStdString();
        // The 5 is the length of "</li>", so the slice ends after the closing tag. With the start
        // at 1000 and the tag at 1200 it takes 205 characters.
        EXPECT_EQ(page.sliced(start, page.indexOf(u"</li>"_qs, start) + 5 - start), c.cell);
    }
}

} // namespace
} // namespace orvinet::test
