// Pages and rows: which page and row each picture falls on, when pages open and close, and
// the navigation line between pages. The run is driven the way the conversion drives it.

#include <set>

#include <QDir>

#include <gtest/gtest.h>

#include "catalog/classichtmlcatalog.h"
#include "catalog/htmlcatalog.h"
#include "catalogtestsupport.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

// The cell that fills out a row begun but not completed. In a row of five, pictures 6 and 7 are
// followed by three of these.
const QString kPad = QStringLiteral("<TD>&nbsp;</TD>");

// Gives the navigation line as pageShape shows it, with "|" where the page has a line end. The
// links text must bring its own leading space, as in " [<A ...>]"; left out, the line ends right
// after the page count.
QString nav(int page, int count, const QString& links = {})
{
    // The links go in with the last arg call, so a percent sign in them cannot be taken for a
    // place marker.
    return QStringLiteral(R"(<P><FONT SIZE="+1"><B>Page %1</B>/%2</FONT>%3</P>|)").arg(page).arg(count).arg(links);
}

// One full row of the numbered pictures first to last, ended on its own line.
QString row(int first, int last)
{
    // Each picture's cell is reduced to its number in brackets, so row(1, 5) gives
    // "<TR>|(1)(2)(3)(4)(5)</TR>|". Rows with padding, a failed picture or no line end of their
    // own don't fit this form, and the table below spells them out.
    QString cells;
    for (int n = first; n <= last; ++n)
        cells += QStringLiteral("(%1)").arg(n);
    return QStringLiteral("<TR>|") + cells + QStringLiteral("</TR>|");
}

// One layout: the grid and the pictures that go in, then the files, page closes and ending
// expected to come out.
struct PageCase
{
    // Doubles as the end of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* name;
    bool multiPage;
    qint32 columns;
    // Counts in multi-page cases only: with one page, 12 pictures in 5 columns still fill three
    // rows although this is 1.
    qint32 rows;
    // Failing pictures are included: a failed picture 12 still uses up its place, leaving three
    // empty cells in its row rather than four.
    qint32 count;
    // Numbers, from 1, of the pictures that get no thumbnail.
    std::set<qint32> failing;
    std::vector<std::pair<QString, QString>> pages; // file name and shape, in page order
    // The picture numbers after which a page was closed, in order. With 20 to a page, 45 pictures
    // give 20 and 40; single-page cases close none this way.
    std::vector<qint32> closedAfter;
    // Whether a page was still open after the last picture and had to be finished. It is false
    // when that picture also fills its page, as with 20 or 40 pictures at 20 to a page.
    bool finished;
};

// GoogleTest finds this by the argument's namespace and prints a failing case by its name instead
// of dumping its bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageArithmetic : public ::testing::TestWithParam<PageCase>
{
};

// Drives one whole run per case into a directory of its own, then checks each page's shape, the
// set of files, and when pages were closed and finished.
TEST_P(PageArithmetic, PutsEveryPictureOnItsPageAndRow)
{
    const PageCase& c = GetParam();
    SandBoxDir sandbox;
    // No option is set, so the expected shapes also fix the defaults: Previous and Next links
    // rather than page numbers.
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), c.multiPage, c.columns, c.rows, c.count);
    const DrivenRun driven = driveNumberedRun(catalog, run, c.failing);

    QStringList expectedFiles;
    for (const auto& [file, shape] : c.pages) {
        expectedFiles.append(file);
        // Names the page file in a failure message, since the shapes of several pages are compared
        // by the same line.
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(pageShape(readFile(sandbox.filePath(file))), shape);
    }
    // The cases list files in page order, the directory listing is by name. The two part once a
    // number has two digits, as "index10.html" sorts before "index2.html".
    expectedFiles.sort();
    // Comparing the whole listing also catches a page too many, such as an empty index2.html after
    // exactly 20 pictures.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files, QDir::Name), expectedFiles);
    EXPECT_EQ(driven.closedAfter, c.closedAfter);
    EXPECT_EQ(driven.finished, c.finished);
}

// The shapes follow the rules for row starts and ends (by Met), empty cells (only after a row
// has been ended on the page) and the navigation line (multi-page only).
INSTANTIATE_TEST_SUITE_P(Layouts, PageArithmetic,
    ::testing::Values(
        PageCase { "SinglePageSevenPictures", false, 5, 4, 7, {},
            { { "index.html", "<TABLE>|" + row(1, 5) + "<TR>|(6)(7)" + kPad + kPad + kPad + "</TR>|</TABLE>|" } }, {},
            true },
        PageCase { "SinglePageThreePictures", false, 5, 4, 3, {},
            { { "index.html", "<TABLE>|<TR>|(1)(2)(3)</TR></TABLE>|" } }, {}, true },
        PageCase { "SinglePageIgnoresRows", false, 5, 1, 12, {},
            { { "index.html",
                "<TABLE>|" + row(1, 5) + row(6, 10) + "<TR>|(11)(12)" + kPad + kPad + kPad + "</TR>|</TABLE>|" } },
            {}, true },
        PageCase { "SinglePageTwoColumnsThreePictures", false, 2, 4, 3, {},
            { { "index.html", "<TABLE>|" + row(1, 2) + "<TR>|(3)" + kPad + "</TR>|</TABLE>|" } }, {}, true },
        PageCase { "TwelveOfTwenty", true, 5, 4, 12, {},
            { { "index.html",
                nav(1, 1) + "<TABLE>|" + row(1, 5) + row(6, 10) + "<TR>|(11)(12)" + kPad + kPad + kPad
                    + "</TR>|</TABLE>|" } },
            {}, true },
        PageCase { "ExactlyOnePage", true, 5, 4, 20, {},
            { { "index.html",
                nav(1, 1) + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15) + row(16, 20) + "</TABLE>|" } },
            { 20 }, false },
        PageCase { "OnePictureOnTheSecondPage", true, 5, 4, 21, {},
            { { "index.html",
                  nav(1, 2, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + row(16, 20) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|<TR>|(21)</TR></TABLE>|" } },
            { 20 }, true },
        PageCase { "OneRowOnTheSecondPage", true, 5, 4, 25, {},
            { { "index.html",
                  nav(1, 2, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + row(16, 20) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|" + row(21, 25) + "</TABLE>|" } },
            { 20 }, true },
        PageCase { "TwoFullPages", true, 5, 4, 40, {},
            { { "index.html",
                  nav(1, 2, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + row(16, 20) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|" + row(21, 25) + row(26, 30)
                        + row(31, 35) + row(36, 40) + "</TABLE>|" } },
            { 20, 40 }, false },
        PageCase { "ThreePages", true, 5, 4, 45, {},
            { { "index.html",
                  nav(1, 3, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + row(16, 20) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 3, R"( [<A HREF="index.html">Previous</A>] [<A HREF="index3.html">Next</A>])") + "<TABLE>|"
                        + row(21, 25) + row(26, 30) + row(31, 35) + row(36, 40) + "</TABLE>|" },
                { "index3.html",
                    nav(3, 3, R"( [<A HREF="index2.html">Previous</A>])") + "<TABLE>|" + row(41, 45) + "</TABLE>|" } },
            { 20, 40 }, true },
        PageCase { "OnePicturePerPage", true, 1, 1, 3, {},
            { { "index.html",
                  nav(1, 3, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 1) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 3, R"( [<A HREF="index.html">Previous</A>] [<A HREF="index3.html">Next</A>])") + "<TABLE>|"
                        + row(2, 2) + "</TABLE>|" },
                { "index3.html",
                    nav(3, 3, R"( [<A HREF="index2.html">Previous</A>])") + "<TABLE>|" + row(3, 3) + "</TABLE>|" } },
            { 1, 2, 3 }, false },
        PageCase { "OneColumnSinglePage", false, 1, 4, 2, {},
            { { "index.html", "<TABLE>|" + row(1, 1) + row(2, 2) + "</TABLE>|" } }, {}, true },
        // A picture without a thumbnail keeps its place: the row start and end that fall on it
        // are written, its cell is not.
        PageCase { "FailingInTheMiddleOfARow", false, 3, 4, 3, { 2 },
            { { "index.html", "<TABLE>|<TR>|(1)(3)</TR>|</TABLE>|" } }, {}, true },
        PageCase { "FailingAtARowStart", false, 3, 4, 3, { 1 },
            { { "index.html", "<TABLE>|<TR>|(2)(3)</TR>|</TABLE>|" } }, {}, true },
        PageCase { "FailingAtARowEnd", false, 3, 4, 3, { 3 },
            { { "index.html", "<TABLE>|<TR>|(1)(2)</TR>|</TABLE>|" } }, {}, true },
        PageCase { "FailingLastPictureStillCountsForThePadding", true, 5, 4, 12, { 12 },
            { { "index.html",
                nav(1, 1) + "<TABLE>|" + row(1, 5) + row(6, 10) + "<TR>|(11)" + kPad + kPad + kPad
                    + "</TR>|</TABLE>|" } },
            {}, true },
        PageCase { "FailingAtThePageEnd", true, 5, 4, 25, { 20 },
            { { "index.html",
                  nav(1, 2, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + "<TR>|(16)(17)(18)(19)</TR>|</TABLE>|" },
                { "index2.html",
                    nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|" + row(21, 25) + "</TABLE>|" } },
            { 20 }, true },
        PageCase { "FailingAtThePageStart", true, 5, 4, 21, { 21 },
            { { "index.html",
                  nav(1, 2, R"( [<A HREF="index2.html">Next</A>])") + "<TABLE>|" + row(1, 5) + row(6, 10) + row(11, 15)
                      + row(16, 20) + "</TABLE>|" },
                { "index2.html",
                    nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|<TR>|</TR></TABLE>|" } },
            { 20 }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The navigation lines of a 45-picture catalog of 5 by 4, in both styles.
class Navigation : public ::testing::TestWithParam<bool>
{
};

TEST_P(Navigation, LinksThePagesOfAFortyFivePictureCatalog)
{
    // The same three pages are expected in two forms. With page numbers, the page's own number
    // stands as plain text among the links; otherwise the first page lacks Previous and the last
    // lacks Next.
    const bool pageNumbers = GetParam();
    const QStringList expected = pageNumbers
        ? QStringList {
              R"(<P><FONT SIZE="+1"><B>Page 1</B>/3</FONT> [ 1 <A HREF="index2.html">2</A> <A HREF="index3.html">3</A> ]</P>)",
              R"(<P><FONT SIZE="+1"><B>Page 2</B>/3</FONT> [ <A HREF="index.html">1</A> 2 <A HREF="index3.html">3</A> ]</P>)",
              R"(<P><FONT SIZE="+1"><B>Page 3</B>/3</FONT> [ <A HREF="index.html">1</A> <A HREF="index2.html">2</A> 3 ]</P>)",
          }
        : QStringList {
              R"(<P><FONT SIZE="+1"><B>Page 1</B>/3</FONT> [<A HREF="index2.html">Next</A>]</P>)",
              R"(<P><FONT SIZE="+1"><B>Page 2</B>/3</FONT> [<A HREF="index.html">Previous</A>] [<A HREF="index3.html">Next</A>]</P>)",
              R"(<P><FONT SIZE="+1"><B>Page 3</B>/3</FONT> [<A HREF="index2.html">Previous</A>]</P>)",
          };
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("PageNum", pageNumbers ? QStringLiteral("1") : QStringLiteral("0"));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), true, 5, 4, 45);
    driveNumberedRun(catalog, run);

    const QStringList files = { "index.html", "index2.html", "index3.html" };
    for (int page = 0; page < 3; ++page) {
        const QByteArray text = readFile(sandbox.filePath(files[page]));
        const QByteArray opening = crlfLines(defaultOpeningLines());
        // Has to stop the test on failure, because the slice below starts at the opening's length
        // and is meaningless if the page begins otherwise.
        ASSERT_TRUE(text.startsWith(opening));
        // Compares everything between the opening lines and the table, so an extra line beside the
        // navigation fails as well as a wrong one.
        EXPECT_TRUE(sameLines(
            text.sliced(opening.size(), text.indexOf("<TABLE>") - opening.size()), crlfLines({ expected[page] })))
            << files[page].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, Navigation, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? std::string("PageNumbers") : std::string("PreviousNext"); });

// Can share its suite name with the parameterized tests above, because GoogleTest registers those
// under "Styles/Navigation".
TEST(Navigation, SinglePageOfAMultiPageCatalogHasNoLinksInEitherStyle)
{
    for (const char* pageNum : { "0", "1" }) {
        SandBoxDir sandbox;
        MapOptionsSource options;
        options.set("PageNum", QString::fromLatin1(pageNum));
        ClassicHtmlCatalog catalog(options, fixedEnvironment());
        // 12 pictures on a grid of 20 places need one page, though the run is allowed several.
        ConversionRun run = makeRun(sandbox.path(), true, 5, 4, 12);
        driveNumberedRun(catalog, run);
        // The closing tag must follow the count at once, so the page-number form may not leave a
        // bracket pair around a lone "1" either.
        EXPECT_TRUE(readFile(sandbox.filePath(QStringLiteral("index.html")))
                        .contains("\r\n<P><FONT SIZE=\"+1\"><B>Page 1</B>/1</FONT></P>\r\n<TABLE>\r\n"))
            << "PageNum " << pageNum;
    }
}

TEST(Navigation, PagesTakeTheirNamesFromTheIndexOptions)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), true, 1, 1, 2);
    // The names are set on the run while the options stay empty, and before the run is driven,
    // since the first page is opened under them. The first page gets the bare name; numbers start
    // with "page2.htm".
    run.indexName = QStringLiteral("page");
    run.indexExt = QStringLiteral("htm");
    driveNumberedRun(catalog, run);
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files, QDir::Name), QStringList({ "page.htm", "page2.htm" }));
    EXPECT_TRUE(readFile(sandbox.filePath(QStringLiteral("page2.htm")))
                    .contains(R"(<B>Page 2</B>/2</FONT> [<A HREF="page.htm">Previous</A>]</P>)"));
}

// A page file of an earlier run is replaced, not appended to; one the new run does not reach
// stays as it was.
TEST(Navigation, ALaterRunReplacesItsPagesAndLeavesTheOthers)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    {
        // The inner block destroys the first catalog before its files are read and before a second
        // one writes to the same directory.
        ClassicHtmlCatalog catalog(options, fixedEnvironment());
        ConversionRun run = makeRun(sandbox.path(), true, 1, 1, 3);
        driveNumberedRun(catalog, run);
    }
    // Kept from the first run, where it is page 3 of 3, to show later that the second run left it
    // alone.
    const QByteArray oldThird = readFile(sandbox.filePath(QStringLiteral("index3.html")));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), true, 1, 1, 2);
    driveNumberedRun(catalog, run);
    // The second run has two pages, so this one must now read 2/2 and have no Next link. Left over
    // from the first run it would say 2/3 and link to index3.html.
    EXPECT_EQ(pageShape(readFile(sandbox.filePath(QStringLiteral("index2.html")))),
        nav(2, 2, R"( [<A HREF="index.html">Previous</A>])") + "<TABLE>|" + row(2, 2) + "</TABLE>|");
    EXPECT_EQ(readFile(sandbox.filePath(QStringLiteral("index3.html"))), oldThird);
}

// A run stopped before the end of its plan: the pages it wrote link only to one another, and
// are the pages a run over the pictures it reached writes, byte for byte; a run that is not
// stopped keeps its plan's navigation.
struct StopCase
{
    const char* name;
    // Handed to makeHtmlCatalog for both runs, so stopped and complete pages are compared within
    // one style.
    PageStyle style;
    // The PageNum option as text: "1" for page numbers, "0" for Previous and Next.
    const char* pageNum;
    // How many of the 45 planned pictures are written. At 20 to a page, 25 stops with the second
    // page open, and 20 stops just after the first page is closed.
    qint32 stoppedAfter;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedCatalog : public ::testing::TestWithParam<StopCase>
{
};

// The loop of driveRun, ended by a stop once `reached` of the run's pictures are written.
void driveStoppedRun(CatalogWriter& catalog, ConversionRun& run, qint32 reached)
{
    // No page has this number, as they count from 1, so the first picture opens a page.
    qint32 openedPage = -1;
    for (qint32 n = 1; n <= reached; ++n) {
        // The run's state is brought up to date before any catalog call, because each of them is
        // handed the run and sees the picture and page reached so far.
        run.picturesReached = n;
        // Division rounded up: at 20 to a page, picture 20 gives 39 / 20 = 1 and picture 21 gives
        // 40 / 20 = 2.
        run.pageNumber = (n + run.perPage - 1) / run.perPage;
        if (run.pageNumber != openedPage) {
            catalog.openCatalogPage(run);
            openedPage = run.pageNumber;
        }
        const PictureValues picture = numberedPicture(run, n);
        catalog.writeThumbnailCell(run, &picture);
        // A page is closed right after its last cell, so when `reached` is a multiple of the page
        // size no page is open at the stop below.
        if (n % run.perPage == 0)
            catalog.closePage(run);
    }
    // Called whether or not a page is still open. The run still carries its plan of 45 pictures,
    // while picturesReached and pageNumber tell where it ended.
    catalog.finishStopped(run);
}

TEST_P(StoppedCatalog, LinksOnlyThePagesWritten)
{
    const StopCase& c = GetParam();
    // The two runs write the same file names, so each needs its own directory.
    SandBoxDir stopped;
    SandBoxDir reached;
    MapOptionsSource options;
    options.set("PageNum", QString::fromLatin1(c.pageNum));
    {
        const auto catalog = makeHtmlCatalog(c.style, options, fixedEnvironment());
        ConversionRun run = makeRun(stopped.path(), true, 5, 4, 45);
        driveStoppedRun(*catalog, run, c.stoppedAfter);
    }
    {
        const auto catalog = makeHtmlCatalog(c.style, options, fixedEnvironment());
        // The model to compare with: same grid and options, but planned from the start for just
        // the pictures the other run reached.
        ConversionRun run = makeRun(reached.path(), true, 5, 4, c.stoppedAfter);
        run.sourceFolder = reached.path();
        driveNumberedRun(*catalog, run);
    }
    const QStringList files = QDir(reached.path()).entryList(QDir::Files, QDir::Name);
    // With a stop at 20 this also shows that no index2.html was begun.
    EXPECT_EQ(QDir(stopped.path()).entryList(QDir::Files, QDir::Name), files);
    for (const QString& file : files) {
        EXPECT_TRUE(sameLines(readFile(stopped.filePath(file)), readFile(reached.filePath(file))))
            << file.toStdString();
        // The full plan has three pages, so a link to the third would be left over from it. Stated
        // apart from the comparison so that a failure names the cause.
        EXPECT_FALSE(readFile(stopped.filePath(file)).contains("index3.html")) << file.toStdString();
    }
    // The expected line below is the classic one with a Next link, so other cases are left out.
    // The QByteArray makes this a comparison of text; two plain char pointers would compare
    // addresses.
    if (c.style == PageStyle::Classic && QByteArray(c.pageNum) == "0") {
        // Rounded up for the 5 by 4 grid: 25 pictures give 44 / 20 = 2 pages, 20 give 39 / 20 = 1.
        const qint32 pages = (c.stoppedAfter + 19) / 20;
        // Takes the first line of the shape, the navigation. section drops the "|" it splits at,
        // so it is put back to match nav. After 25 pictures the line reads 1/2 with a Next link,
        // after 20 it reads 1/1 with none.
        EXPECT_EQ(pageShape(readFile(stopped.filePath(QStringLiteral("index.html")))).section(u'|', 0, 0) + u'|',
            nav(1, pages, pages > 1 ? QStringLiteral(R"( [<A HREF="index2.html">Next</A>])") : QString()));
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedCatalog,
    ::testing::Values(StopCase { "ClassicOnTheSecondPage", PageStyle::Classic, "0", 25 },
        StopCase { "ClassicPageNumbersOnTheSecondPage", PageStyle::Classic, "1", 25 },
        StopCase { "ClassicAtTheEndOfThePage", PageStyle::Classic, "0", 20 },
        StopCase { "ModernOnTheSecondPage", PageStyle::Modern, "0", 25 },
        StopCase { "ModernAtTheEndOfThePage", PageStyle::Modern, "1", 20 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvinet::test
