// The table of thumbnails: cells, ALT texts, captions, names from the disk.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "catalog/catalogenvironment.h"
#include "catalog/classichtmlcatalog.h"
#include "catalogtestsupport.h"
#include "optionsettings.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet::test {
namespace {

// Sets only the length and writes no picture data, so the files made here are not JPEGs. The
// catalog needs just their size, which picture() doesn't pass on: "456,789 Bytes" in the expected
// pages is the length given here. A failed ASSERT leaves this helper alone, and the calling test
// runs on.
void writeFileOfSize(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

// Builds by hand the values that a conversion would hand to the catalog. The thumbnail is 160 by
// 120 whatever the source size, so the expected tags can hold fixed numbers. The page name and the
// details stay unset; tests that need them fill them in afterwards.
PictureValues picture(const QString& folder, const QString& fileName, qint32 width, qint32 height)
{
    PictureValues values;
    values.fileName = fileName;
    values.picturePath = joinPath(folder, fileName);
    values.sourceWidth = width;
    values.sourceHeight = height;
    values.thumbWidth = 160;
    values.thumbHeight = 120;
    // completeBaseName() drops only what follows the last dot, and the ending becomes a lower-case
    // ".jpg": "DSC0001.JPG" gives "_DSC0001.jpg", and "javascript:alert(document.domain).jpg"
    // keeps its inner dot.
    values.thumbName = u'_' + QFileInfo(fileName).completeBaseName() + QStringLiteral(".jpg");
    return values;
}

// Compares a whole page from its first line to "</HTML>", where the cell tests below cut out one
// cell. It therefore also fixes how the table opens, how cells follow one another and how the page
// ends.
TEST(ThumbnailTable, SinglePageCatalogOfTwoPictures)
{
    SandBoxDir sandbox;
    const QString folder = sandbox.makeDir(QStringLiteral("trip"));
    sandbox.makeDir(QStringLiteral("trip/nails"));
    writeFileOfSize(joinPath(folder, QStringLiteral("a.jpg")), 456789);
    writeFileOfSize(joinPath(folder, QStringLiteral("b.jpg")), 98765);
    const std::vector<PictureValues> pictures
        = { picture(folder, QStringLiteral("a.jpg"), 1600, 1200), picture(folder, QStringLiteral("b.jpg"), 800, 600) };

    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    // The numbers are 5 columns, 4 rows and 2 pictures. Two pictures don't fill a row of five, so
    // the expected text also shows that a short last row is closed without filler cells.
    ConversionRun run = makeRun(folder, false, 5, 4, 2);
    // The run counts pictures from 1 and the vector from 0, hence n - 1.
    const DrivenRun driven = driveRun(catalog, run, [&](qint32 n) { return pictures[n - 1]; });

    // The line break comes after each "<TD>", while a closing "</TD>" shares its line with
    // whatever follows it. The ALT text starts with a space because the name, which would stand
    // before it, is already the caption.
    const QByteArray expected = crlfLines(defaultOpeningLines()) + // lines 1 to 10
        "<TABLE>\r\n"
        "<TR>\r\n"
        "<TD>\r\n"
        "<A HREF=\"a.jpg\"><IMG SRC=\"nails/_a.jpg\" ALT=\" 1600x1200 456,789 Bytes\" WIDTH=160 HEIGHT=120 "
        "BORDER=0><BR>a.jpg</A></TD><TD>\r\n"
        "<A HREF=\"b.jpg\"><IMG SRC=\"nails/_b.jpg\" ALT=\" 800x600 98,765 Bytes\" WIDTH=160 HEIGHT=120 "
        "BORDER=0><BR>b.jpg</A></TD></TR></TABLE>\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n";
    EXPECT_TRUE(sameLines(readFile(joinPath(folder, QStringLiteral("index.html"))), expected));
    EXPECT_TRUE(driven.finished);
    // entryList() sorts by name, so the list can be compared as it is. It also shows that the run
    // added "index.html" to the folder and no other file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({ "a.jpg", "b.jpg", "index.html" }));
}

// One option set and the exact cell it must give. The expected text is written out in full rather
// than built from the fields, so a change in attribute order or spacing fails too.
struct CellCase
{
    // Also serves as the test's name in GoogleTest, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    OptionSettings options;
    QString fileName; // of 1600 by 1200 pixels and 456789 bytes
    // Put directly before the thumbnail's name in the link, so it ends with "/" unless it is
    // empty, which means the thumbnails lie beside the pictures.
    QString relThumbFolder;
    bool picturePages;
    qint32 met; // the picture's serial number; it is the only one on its page
    QString cell; // the cell's line after its "<TD>" line, up to its "</TD>"
};

// GoogleTest finds this overload by the argument's type. Without it a failure would print the
// struct as raw bytes instead of the case's name.
void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThumbnailCells : public ::testing::TestWithParam<CellCase>
{
};

// Calls the catalog's steps directly instead of driving a run, so a cell can carry serial number 7
// or 1234 without the cells before it being written.
TEST_P(ThumbnailCells, CarryTheFactsTheOptionsAskFor)
{
    const CellCase& c = GetParam();
    SandBoxDir sandbox;
    writeFileOfSize(sandbox.filePath(c.fileName), 456789);
    MapOptionsSource options;
    for (const auto& [name, value] : c.options)
        options.set(name, value);
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, c.met);
    run.relThumbFolder = c.relThumbFolder;
    run.picturePagesOn = c.picturePages;
    // This is where the serial number comes from: 7 here gives the " 007" caption. The run's total
    // is set to the same number, which makes this picture its last.
    run.picturesReached = c.met;
    run.pageNumber = 1;
    PictureValues values = picture(sandbox.path(), c.fileName, 1600, 1200);
    // chopped(4) removes the ending with its dot, so "DSC0001.JPG" gives "DSC0001.html". A case
    // with picture pages therefore needs a file name with a three-letter ending.
    if (c.picturePages)
        values.pageName = c.fileName.chopped(4) + QStringLiteral(".html");

    // The order matters: a cell needs an open page, and finishing closes that page, so the file
    // read below is complete.
    catalog.openCatalogPage(run);
    catalog.writeThumbnailCell(run, &values);
    catalog.finishCatalog(run);

    const QByteArray page = readFile(sandbox.filePath(QStringLiteral("index.html")));
    // The cell is found by its opening line, which changes with the option: "ALIGN=center" makes
    // it "<TD ALIGN=center>".
    const QByteArray tdLine
        = options.text("TDOption").isEmpty() ? "<TD>\r\n" : "<TD " + options.text("TDOption").toUtf8() + ">\r\n";
    const qsizetype start = page.indexOf(tdLine);
    // indexOf() gives -1 when the line is missing. The test has to stop here, since the positions
    // worked out below would then mean nothing.
    ASSERT_GE(start, 0) << page.data();
    const qsizetype end = page.indexOf("</TD>", start);
    // The slice starts after the "<TD>" line and takes in the 5 bytes of "</TD>". With a start of
    // 300, a 6-byte line and an end of 450 it is sliced(306, 149), which stops at 455. These cases
    // are plain ASCII, so reading them as UTF-8 loses nothing.
    EXPECT_EQ(QString::fromUtf8(page.sliced(start + tdLine.size(), end + 5 - start - tdLine.size())), c.cell);
}

// Name, pixel size and file size each appear once: as a caption if their option is on, otherwise
// in the ALT text. With all three as captions the attribute stays as ALT="", and only NoAlt
// removes it. The serial number appears as a caption and not in the ALT text.
INSTANTIATE_TEST_SUITE_P(Options, ThumbnailCells,
    ::testing::Values(
        CellCase { "Defaults", {}, "a.jpg", "nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" ALT=" 1600x1200 456,789 Bytes" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg</A></TD>)" },
        CellCase { "AllCaptionsLeaveAnEmptyAlt", { { "PictureSizeInfo", "1" }, { "FileSizeInfo", "1" } }, "a.jpg",
            "nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" ALT="" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg<BR>1600x1200<BR> 456,789 Bytes</A></TD>)" },
        CellCase { "NoCaptionsPutEveryFactInTheAlt", { { "NameInfo", "0" } }, "a.jpg", "nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" ALT="a.jpg 1600x1200 456,789 Bytes" WIDTH=160 HEIGHT=120 BORDER=0></A></TD>)" },
        CellCase { "NoAlt", { { "NoAlt", "1" } }, "a.jpg", "nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg</A></TD>)" },
        CellCase { "NewWindowAndBorder", { { "NewPage", "1" }, { "ImgBorder", "1" } }, "a.jpg", "nails/", false, 1,
            R"(<A TARGET="S" HREF="a.jpg"><IMG SRC="nails/_a.jpg" ALT=" 1600x1200 456,789 Bytes" WIDTH=160 HEIGHT=120 BORDER=1><BR>a.jpg</A></TD>)" },
        CellCase { "LinkToThePicturePage", { { "NoAlt", "1" } }, "DSC0001.JPG", "nails/", true, 1,
            R"(<A HREF="DSC0001.html"><IMG SRC="nails/_DSC0001.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>DSC0001.JPG</A></TD>)" },
        CellCase { "ThumbnailsBesideThePictures", { { "NoAlt", "1" } }, "a.jpg", "", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="_a.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg</A></TD>)" },
        CellCase { "AllCaptionsAndTheSerialNumber",
            { { "PictureSizeInfo", "1" }, { "FileSizeInfo", "1" }, { "NumberingInfo", "1" } }, "a.jpg", "nails/", false,
            7,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" ALT="" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg<BR>1600x1200<BR> 456,789 Bytes<BR> 007</A></TD>)" },
        CellCase { "SerialNumberIsNeverCut", { { "NoAlt", "1" }, { "NameInfo", "0" }, { "NumberingInfo", "1" } },
            "a.jpg", "nails/", false, 1234,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR> 1234</A></TD>)" },
        CellCase { "CellOption", { { "TDOption", "ALIGN=center" }, { "NoAlt", "1" } }, "a.jpg", "nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="nails/_a.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg</A></TD>)" },
        // Names from the disk are data: escaped everywhere, and "%", "#" and "?" percent-encoded
        // in links so that the link reaches its file.
        CellCase { "NameWithMarkupCharacters", { { "NameInfo", "0" } }, R"(a&b "c" <d>.jpg)", "nails/", false, 1,
            R"(<A HREF="a&amp;b &quot;c&quot; &lt;d&gt;.jpg"><IMG SRC="nails/_a&amp;b &quot;c&quot; &lt;d&gt;.jpg" ALT="a&amp;b &quot;c&quot; &lt;d&gt;.jpg 1600x1200 456,789 Bytes" WIDTH=160 HEIGHT=120 BORDER=0></A></TD>)" },
        CellCase { "NameWithLinkCharacters", { { "NoAlt", "1" } }, "50% #1?.jpg", "my#nails/", false, 1,
            R"(<A HREF="50%25 %231%3F.jpg"><IMG SRC="my%23nails/_50%25 %231%3F.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>50% #1?.jpg</A></TD>)" },
        // A link whose text before its first "/" holds a colon would read as a URL scheme; it is
        // led by "./". Only the link's first part can do that.
        CellCase { "NameThatReadsAsAScheme", { { "NoAlt", "1" } }, "javascript:alert(document.domain).jpg", "", false,
            1,
            R"(<A HREF="./javascript:alert(document.domain).jpg"><IMG SRC="./_javascript:alert(document.domain).jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>javascript:alert(document.domain).jpg</A></TD>)" },
        CellCase { "SchemeNameInAThumbnailFolder", { { "NoAlt", "1" } }, "javascript:x.jpg", "nails/", false, 1,
            R"(<A HREF="./javascript:x.jpg"><IMG SRC="nails/_javascript:x.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>javascript:x.jpg</A></TD>)" },
        CellCase { "ThumbnailFolderThatReadsAsAScheme", { { "NoAlt", "1" } }, "a.jpg", "data:nails/", false, 1,
            R"(<A HREF="a.jpg"><IMG SRC="./data:nails/_a.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg</A></TD>)" },
        CellCase { "PicturePageThatReadsAsAScheme", { { "NoAlt", "1" } }, "vbscript:x.jpg", "nails/", true, 1,
            R"(<A HREF="./vbscript:x.html"><IMG SRC="nails/_vbscript:x.jpg" WIDTH=160 HEIGHT=120 BORDER=0><BR>vbscript:x.jpg</A></TD>)" }),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text is one unbroken string, so it checks the order of the three tags as well as
// the option text that each carries after its name.
TEST(ThumbnailTable, RowAndTableOptionsGoIntoTheirTags)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("TABLEOption", QStringLiteral("BORDER=1"));
    options.set("TROption", QStringLiteral("VALIGN=top"));
    options.set("TDOption", QStringLiteral("WIDTH=170"));
    options.set("NoAlt", QStringLiteral("1"));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 1, 4, 1);
    driveNumberedRun(catalog, run);
    const QByteArray page = readFile(sandbox.filePath(QStringLiteral("index.html")));
    EXPECT_TRUE(
        page.contains("<P></P>\r\n<TABLE BORDER=1>\r\n<TR VALIGN=top>\r\n<TD WIDTH=170>\r\n<A HREF=\"p1.jpg\">"))
        << page.data();
}

// Each cell reads the options as it is written: an edit made during the run shows in the
// cells after it.
TEST(ThumbnailTable, CellsReadTheOptionsAsTheyAreWritten)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("NoAlt", QStringLiteral("1"));
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 2);
    // The last argument is called after each picture. The name caption is thus switched off once
    // the first cell is written, and setting it again after the second changes nothing.
    driveRun(
        catalog, run, [&](qint32 n) { return numberedPicture(run, n); },
        [&](qint32) { options.set("NameInfo", QStringLiteral("0")); });
    const QByteArray page = readFile(sandbox.filePath(QStringLiteral("index.html")));
    // What follows each cell tells the two apart: the first runs on into another "<TD>", the last
    // into the end of the table.
    EXPECT_TRUE(page.contains("BORDER=0><BR>p1.jpg</A></TD><TD>\r\n")) << page.data();
    EXPECT_TRUE(page.contains("BORDER=0></A></TD></TR></TABLE>\r\n")) << page.data();
}

struct SizeCase
{
    qint64 bytes;
    const char* separator;
    const char* text;
};

class SizeText : public ::testing::TestWithParam<SizeCase>
{
};

// Digits are grouped from the right. The leading space belongs to the result, so the ALT text can
// append it straight after the facts before it.
TEST_P(SizeText, GroupsTheDigitsByThrees)
{
    EXPECT_EQ(sizeText(GetParam().bytes, QString::fromUtf8(GetParam().separator)), QString::fromUtf8(GetParam().text));
}

// 999 and 1000 stand on either side of the first separator, and 1234567 needs two. The no-break
// space takes two bytes in UTF-8, so the separator can't be handled as a single char.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeText,
    ::testing::Values(SizeCase { 456789, ",", " 456,789 Bytes" }, SizeCase { 999, ",", " 999 Bytes" },
        SizeCase { 1000, ",", " 1,000 Bytes" }, SizeCase { 1234567, ",", " 1,234,567 Bytes" },
        SizeCase { 0, ",", " 0 Bytes" }, SizeCase { 1234567, ".", " 1.234.567 Bytes" },
        SizeCase { 1234567, "\u00a0", " 1\u00a0234\u00a0567 Bytes" }));

// Three digits are a minimum width, not a limit. The leading space is part of the text, as in the
// "<BR> 007" caption.
TEST(SerialText, IsZeroPaddedToThreeDigitsAndNeverCut)
{
    EXPECT_EQ(serialText(7), QStringLiteral(" 007"));
    EXPECT_EQ(serialText(42), QStringLiteral(" 042"));
    EXPECT_EQ(serialText(100), QStringLiteral(" 100"));
    EXPECT_EQ(serialText(1234), QStringLiteral(" 1234"));
}

} // namespace
} // namespace orvinet::test

namespace orvinet::test {
namespace {

// The picture's own details on a classic page: "<BR>" lines after the other captions and words of
// the ALT text, escaped as names and in CP932, a character CP932 lacks as a character reference.
TEST(ThumbnailTable, DetailsFromThePictureAreBrLinesAndAltText)
{
    struct Case
    {
        const char* name;
        OptionSettings options;
        PictureDetails details;
        // Bytes rather than a QString, because the page is in CP932 and the title would not
        // survive being read as UTF-8.
        QByteArray cell; // the cell's line after its "<TD>" line, up to its "</TD>"
    };
    // 港 8D 60, 夕 97 5B, 舟 8F 4D in CP932; U+1F338 has no CP932 bytes.
    const PictureDetails all { u"2023:08:15 09:05:09"_qs, u"NIKON CORPORATION NIKON Z 6"_qs,
        QStringLiteral("港 <夕> & \"舟\" \U0001F338") };
    // The "&" typed in the title becomes "&amp;", but the one that begins "&#127800;" stays as it
    // is, so a character reference must not be escaped again. 127800 is 1F338 in decimal.
    const QByteArray title = "\x8D\x60 &lt;\x97\x5B&gt; &amp; &quot;\x8F\x4D&quot; &#127800;";
    // Unlike the sizes, a detail that is switched on appears both as a caption and in the ALT
    // text. The date loses its seconds and turns to a 12-hour clock: "21:05:09" gives "(PM
    // 09:05)". An empty camera leaves neither a "<BR>" nor a stray space.
    const std::vector<Case> cases = {
        { "all three", { { "DateTakenInfo", "1" }, { "CameraInfo", "1" }, { "TitleInfo", "1" } }, all,
            "<A HREF=\"a.jpg\"><IMG SRC=\"nails/_a.jpg\" ALT=\" 1600x1200 456,789 Bytes 2023/08/15 (AM 09:05) "
            "NIKON CORPORATION NIKON Z 6 " + title + "\" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg<BR>2023/08/15 "
            "(AM 09:05)<BR>NIKON CORPORATION NIKON Z 6<BR>" + title + "</A></TD>" },
        { "the date after the numbering, a picture without a camera",
            { { "DateTakenInfo", "1" }, { "CameraInfo", "1" }, { "NumberingInfo", "1" }, { "NameInfo", "0" } },
            { u"2023:08:15 21:05:09"_qs, {}, u"t"_qs },
            "<A HREF=\"a.jpg\"><IMG SRC=\"nails/_a.jpg\" ALT=\"a.jpg 1600x1200 456,789 Bytes 2023/08/15 (PM 09:05)\" "
            "WIDTH=160 HEIGHT=120 BORDER=0><BR> 001<BR>2023/08/15 (PM 09:05)</A></TD>" },
        { "switches off", {}, all,
            "<A HREF=\"a.jpg\"><IMG SRC=\"nails/_a.jpg\" ALT=\" 1600x1200 456,789 Bytes\" WIDTH=160 HEIGHT=120 "
            "BORDER=0><BR>a.jpg</A></TD>" },
        { "no ALT text", { { "NoAlt", "1" }, { "TitleInfo", "1" } }, { {}, {}, u"A&B"_qs },
            "<A HREF=\"a.jpg\"><IMG SRC=\"nails/_a.jpg\" WIDTH=160 HEIGHT=120 BORDER=0><BR>a.jpg<BR>A&amp;B</A></TD>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that no page of an earlier case can be read by mistake.
        SandBoxDir sandbox;
        writeFileOfSize(sandbox.filePath(u"a.jpg"_qs), 456789);
        MapOptionsSource options;
        for (const auto& [name, value] : c.options)
            options.set(name, value);
        ClassicHtmlCatalog catalog(options, fixedEnvironment());
        ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
        run.relThumbFolder = u"nails/"_qs;
        run.picturesReached = 1;
        run.pageNumber = 1;
        PictureValues values = picture(sandbox.path(), u"a.jpg"_qs, 1600, 1200);
        values.details = c.details;
        catalog.openCatalogPage(run);
        catalog.writeThumbnailCell(run, &values);
        catalog.finishCatalog(run);
        const QByteArray page = readFile(sandbox.filePath(u"index.html"_qs));
        // No case here sets TDOption, so the plain opening line is enough to find the cell. Its 6
        // bytes are the 6 in the slice below.
        const qsizetype start = page.indexOf("<TD>\r\n");
        ASSERT_GE(start, 0) << page.data();
        const qsizetype end = page.indexOf("</TD>", start);
        EXPECT_EQ(page.sliced(start + 6, end + 5 - start - 6), c.cell);
    }
}

} // namespace
} // namespace orvinet::test
