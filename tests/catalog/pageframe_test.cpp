// The opening and closing blocks of a catalog page.

#include <QStringList>

#include <gtest/gtest.h>

#include "catalog/catalogenvironment.h"
#include "catalog/classichtmlcatalog.h"
#include "catalogtestsupport.h"
#include "optionsettings.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

// A page with an empty table, written under the given options and contact fields.
QByteArray emptyPage(const MapOptionsSource& options, const QString& maintainerName = {},
    const QString& maintainerEmail = {}, CatalogEnvironment environment = fixedEnvironment(),
    const QString& folderName = QStringLiteral("trip"))
{
    // Each call gets its own folder, so no page can be mistaken for one written by an earlier
    // call.
    SandBoxDir sandbox;
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    // Overrides what makeRun put there, because the folder's name is part of the title when
    // DirName is on.
    run.sourceFolderName = folderName;
    run.maintainerName = maintainerName;
    run.maintainerEmail = maintainerEmail;
    // Set by hand, as no driver counts the pages here.
    run.pageNumber = 1;
    ClassicHtmlCatalog catalog(options, std::move(environment));
    // No cell is written between opening and finishing, so the page is nothing but the opening
    // block, an empty table and the closing block.
    catalog.openCatalogPage(run);
    catalog.finishCatalog(run);
    return readFile(sandbox.filePath(QStringLiteral("index.html")));
}

TEST(PageFrame, DefaultOptionsGiveTheTenOpeningLinesAndTheTwoClosingLines)
{
    // The ten lines of the opening block are typed once, in defaultOpeningLines().
    const QByteArray expected = crlfLines(defaultOpeningLines())
        + "<TABLE>\r\n"
          "</TABLE>\r\n"
          "</BODY>\r\n"
          "</HTML>\r\n";
    // Compares the whole page, so an extra line fails as surely as a missing one. Although the run
    // counts one picture, no row is expected, as none was written.
    EXPECT_TRUE(sameLines(emptyPage(MapOptionsSource()), expected));
}

// The contact name and address stand apart from the options because emptyPage hands them to the
// run, not to the options source.
struct FrameCase
{
    const char* name;
    OptionSettings options;
    QString maintainerName;
    QString maintainerEmail;
    QStringList lines; // the whole page
};

// Puts the case's name into failure messages in place of a byte dump of the struct.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageFrameCases : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(PageFrameCases, WritesTheBlocksAsTheOptionsSay)
{
    MapOptionsSource options;
    for (const auto& [name, value] : GetParam().options)
        options.set(name, value);
    EXPECT_TRUE(sameLines(
        emptyPage(options, GetParam().maintainerName, GetParam().maintainerEmail), crlfLines(GetParam().lines)));
}

// Shared by all the cases below. The classic page declares x-sjis, and kDate shows the fixed clock
// of the test environment, 15:07 on 12 May 2001.
const QString kMeta1 = R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; CHARSET=x-sjis">)";
const QString kMeta2 = R"(<META NAME="GENERATOR" CONTENT="Orvinet 2.0J Win">)";
const QString kDate = R"(<P>Last Update: 2001/05/12 (PM 03:07)</P>)";

// Points easily missed: the comment's paragraph is written even when empty, and an empty title
// stays empty instead of falling back to the default. A name alone is plain text, while an address
// alone gives a link without text. In the last case the header "a\r\n\r\nb\r\n" gives the three
// lines a, empty and b, its final line end adding none, and the footer's bare \n becomes a CRLF
// like the others. Header and footer lie outside the CENTER element.
INSTANTIATE_TEST_SUITE_P(Options, PageFrameCases,
    ::testing::Values(FrameCase { "DateLineOff", { { "DateAndTime", "0" } }, {}, {},
                          { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE>JPEG File Catalog</TITLE>", "</HEAD>", "<BODY>",
                              "<H1>JPEG File Catalog</H1>", "<P></P>", "<TABLE>", "</TABLE>", "</BODY>", "</HTML>" } },
        FrameCase { "EmptyTitle", { { "Title", "" } }, {}, {},
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE></TITLE>", "</HEAD>", "<BODY>", "<H1></H1>", kDate, "<P></P>",
                "<TABLE>", "</TABLE>", "</BODY>", "</HTML>" } },
        FrameCase { "FolderNameInTitle", { { "DirName", "1" } }, {}, {},
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE>JPEG File Catalog trip</TITLE>", "</HEAD>", "<BODY>",
                "<H1>JPEG File Catalog trip</H1>", kDate, "<P></P>", "<TABLE>", "</TABLE>", "</BODY>", "</HTML>" } },
        FrameCase { "TitleAndCommentAsTyped", { { "Title", "A & <B>" }, { "Comment", "see <I>this</I> & that" } }, {},
            {},
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE>A & <B></TITLE>", "</HEAD>", "<BODY>", "<H1>A & <B></H1>",
                kDate, "<P>see <I>this</I> & that</P>", "<TABLE>", "</TABLE>", "</BODY>", "</HTML>" } },
        FrameCase { "NameWithoutEmail", {}, "Taro", {},
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE>JPEG File Catalog</TITLE>", "</HEAD>", "<BODY>",
                "<H1>JPEG File Catalog</H1>", kDate, "<P></P>", "<TABLE>", "</TABLE>",
                "<P>&nbsp;</P><P>email: Taro</P>", "</BODY>", "</HTML>" } },
        FrameCase { "EmailWithoutName", {}, {}, "taro@example.com",
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<TITLE>JPEG File Catalog</TITLE>",
                R"(<LINK REV="MADE" HREF="mailto:taro@example.com">)", "</HEAD>", "<BODY>",
                "<H1>JPEG File Catalog</H1>", kDate, "<P></P>", "<TABLE>", "</TABLE>",
                R"(<P>&nbsp;</P><P>email: <A HREF="mailto:taro@example.com"></A></P>)", "</BODY>", "</HTML>" } },
        FrameCase { "EverythingSet",
            { { "HEADBlock", "<STYLE>\r\nP { margin: 0 }\r\n</STYLE>" }, { "BODYOption", "BGCOLOR=\"white\"" },
                { "Header", "a\r\n\r\nb\r\n" }, { "Footer", "x\ny" }, { "Centering", "1" }, { "Comment", "Spring" } },
            "Taro", "taro@example.com",
            { "<HTML>", "<HEAD>", kMeta1, kMeta2, "<STYLE>", "P { margin: 0 }", "</STYLE>",
                "<TITLE>JPEG File Catalog</TITLE>", R"(<LINK REV="MADE" HREF="mailto:taro@example.com">)", "</HEAD>",
                R"(<BODY BGCOLOR="white">)", "a", "", "b", "<CENTER>", "<H1>JPEG File Catalog</H1>", kDate,
                "<P>Spring</P>", "<TABLE>", "</TABLE>",
                R"(<P>&nbsp;</P><P>email: <A HREF="mailto:taro@example.com">Taro</A></P>)", "</CENTER>", "x", "y",
                "</BODY>", "</HTML>" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The address goes into an HREF attribute: there it is text, and a double quote cannot end the
// attribute. The name and every text the user writes as page content stay as typed.
TEST(PageFrame, MaintainerEmailIsEscapedInsideItsAttribute)
{
    MapOptionsSource options;
    options.set("DateAndTime", QStringLiteral("0"));
    // The name carries markup that must survive, and the address a quote and a bracket that would
    // end the attribute and the tag if written as they are.
    const QByteArray page
        = emptyPage(options, QStringLiteral("<B>Taro</B>"), QStringLiteral("a\"><script>x()</script>&@b"));
    // The address appears twice, in the LINK of the head and in the contact line, and both places
    // must escape it alike.
    EXPECT_TRUE(
        page.contains("\r\n<LINK REV=\"MADE\" HREF=\"mailto:a&quot;&gt;&lt;script&gt;x()&lt;/script&gt;&amp;@b\">\r\n"))
        << page.data();
    EXPECT_TRUE(
        page.contains("\r\n<P>&nbsp;</P><P>email: <A "
                      "HREF=\"mailto:a&quot;&gt;&lt;script&gt;x()&lt;/script&gt;&amp;@b\"><B>Taro</B></A></P>\r\n"))
        << page.data();
    // The name contains no script tag, so a raw one could only have come from the address.
    EXPECT_FALSE(page.contains("<script>"));
}

TEST(PageFrame, FolderAtTheRootLeavesABlankBeforeTheEndTag)
{
    MapOptionsSource options;
    options.set("DirName", QStringLiteral("1"));
    // An empty name, as for a folder at the root. The blank that joins title and name is still
    // written, which leaves it at the end of both lines.
    const QByteArray page = emptyPage(options, {}, {}, fixedEnvironment(), QString());
    EXPECT_TRUE(page.contains("\r\n<TITLE>JPEG File Catalog </TITLE>\r\n"));
    EXPECT_TRUE(page.contains("\r\n<H1>JPEG File Catalog </H1>\r\n"));
}

// A folder's name comes from the disk: it is shown as text, never read as markup.
TEST(PageFrame, FolderNameIsEscaped)
{
    MapOptionsSource options;
    options.set("DirName", QStringLiteral("1"));
    // Unlike the title, which is written as typed, the name after it is escaped: & becomes &amp;,
    // and the brackets and quotes become entities.
    const QByteArray page = emptyPage(options, {}, {}, fixedEnvironment(), QStringLiteral("a&b <\"c\">"));
    EXPECT_TRUE(page.contains("\r\n<TITLE>JPEG File Catalog a&amp;b &lt;&quot;c&quot;&gt;</TITLE>\r\n")) << page.data();
}

// The regional settings decide the date's form and the time's separator; the words and the
// AM/PM pattern stay.
TEST(PageFrame, DateLineFollowsTheRegionalSettings)
{
    CatalogEnvironment environment = fixedEnvironment();
    environment.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    environment.timeSeparator = QStringLiteral(".");
    // Five past midnight also tests the twelve-hour clock: hour 0 reads AM 12, and the changed
    // separator makes it 12.05.
    environment.now = [] { return QDateTime(QDate(2024, 1, 3), QTime(0, 5)); };
    const QByteArray page = emptyPage(MapOptionsSource(), {}, {}, environment);
    EXPECT_TRUE(page.contains("\r\n<P>Last Update: 03.01.2024 (AM 12.05)</P>\r\n")) << page.data();
}

struct TimeCase
{
    QTime time;
    const char* text;
};

class LastUpdateTime : public ::testing::TestWithParam<TimeCase>
{
};

// Calls the time function directly with a colon as separator, so the hours can be checked without
// writing a page.
TEST_P(LastUpdateTime, ReadsOnTheTwelveHourClock)
{
    EXPECT_EQ(lastUpdateTime(GetParam().time, QStringLiteral(":")), QString::fromLatin1(GetParam().text));
}

// The cases sit at the edges of the twelve-hour clock. Hour 0 is AM 12 and hour 12 is PM 12,
// neither of them 00; 15 becomes 15 - 12 = 3, and single digits are padded, as in 03:07 and 01:00.
INSTANTIATE_TEST_SUITE_P(Hours, LastUpdateTime,
    ::testing::Values(TimeCase { QTime(15, 7), "PM 03:07" }, TimeCase { QTime(0, 5), "AM 12:05" },
        TimeCase { QTime(12, 30), "PM 12:30" }, TimeCase { QTime(23, 59), "PM 11:59" },
        TimeCase { QTime(11, 59), "AM 11:59" }, TimeCase { QTime(1, 0), "AM 01:00" }));

TEST(CatalogEnvironment, TakesTheRegionalSettingsOfTheLocale)
{
    const CatalogEnvironment japanese = CatalogEnvironment::forLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // Formats a date instead of comparing the pattern, so what counts is the text that would reach
    // the page.
    EXPECT_EQ(japanese.locale.toString(QDate(2001, 5, 12), japanese.shortDateFormat), QStringLiteral("2001/05/12"));
    EXPECT_EQ(japanese.timeSeparator, QStringLiteral(":"));
    EXPECT_EQ(japanese.thousandsSeparator, QStringLiteral(","));

    const CatalogEnvironment german = CatalogEnvironment::forLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.thousandsSeparator, QStringLiteral("."));
    // Finnish writes times with a dot, which shows that the separator is taken from the locale and
    // is not a fixed colon.
    EXPECT_EQ(timeSeparatorOf(QLocale(QLocale::Finnish, QLocale::Finland)), QStringLiteral("."));
}

// The block reads the options and the clock when it is written, so the pages of one run can
// differ.
TEST(PageFrame, EachPageReadsTheOptionsAndTheClockWhenItOpens)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    // One cell a page and two pictures make two pages, index.html and index2.html.
    ConversionRun run = makeRun(sandbox.path(), true, 1, 1, 2);
    int minute = 7;
    CatalogEnvironment environment = fixedEnvironment();
    // Captures minute by reference, so the copy of the environment held by the catalog sees the
    // later change. The variable must outlive the run.
    environment.now = [&minute] { return QDateTime(QDate(2001, 5, 12), QTime(15, minute)); };
    ClassicHtmlCatalog catalog(options, environment);
    driveRun(
        catalog, run, [&](qint32 n) { return numberedPicture(run, n); },
        [&](qint32) {
            // Changes the same options object the catalog was built with. The new title may reach
            // only the page opened after this point. Both assignments set fixed values, so it does
            // no harm if the callback runs again for the second picture.
            options.set("Title", QStringLiteral("Second"));
            minute = 8;
        });

    // The first page keeps the old title and 03:07, as its opening block was written before the
    // change.
    const QByteArray first = readFile(sandbox.filePath(QStringLiteral("index.html")));
    EXPECT_TRUE(first.contains("\r\n<H1>JPEG File Catalog</H1>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n"))
        << first.data();
    // Title and minute both changed: values stored when the catalog was constructed, or when the
    // first page opened, would fail here.
    const QByteArray second = readFile(sandbox.filePath(QStringLiteral("index2.html")));
    EXPECT_TRUE(second.contains("\r\n<H1>Second</H1>\r\n<P>Last Update: 2001/05/12 (PM 03:08)</P>\r\n"))
        << second.data();
}

} // namespace
} // namespace orvinet::test
