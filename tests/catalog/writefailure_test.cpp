// A page that cannot be created or written ends the run with the error; every page closed
// before the failure is complete.

#include <gtest/gtest.h>

#include "catalog/classichtmlcatalog.h"
#include "catalogtestsupport.h"
#include "filesizelimit.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "base/error.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet::test {
namespace {

// The last page of a 5 by 4 catalog that holds all of its 20 pictures.
QString fullFirstPageShape(int pageCount)
{
    QString shape
        = QStringLiteral(R"(<P><FONT SIZE="+1"><B>Page 1</B>/%1</FONT> [<A HREF="index2.html">Next</A>]</P>|)")
              .arg(pageCount)
        + QStringLiteral("<TABLE>|");
    for (int first = 1; first <= 20; first += 5)
        shape += QStringLiteral("<TR>|(%1)(%2)(%3)(%4)(%5)</TR>|")
                     .arg(first)
                     .arg(first + 1)
                     .arg(first + 2)
                     .arg(first + 3)
                     .arg(first + 4);
    return shape + QStringLiteral("</TABLE>|");
}

// The disk fills while the second page is being written: the error names that page, and the
// first page, closed before, is whole.
TEST(WriteFailure, FullDiskOnTheSecondPageRaisesTheErrorAndKeepsTheFirstPageComplete)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), true, 5, 4, 45);
    std::unique_ptr<FileSizeLimit> limit;
    const QString second = sandbox.filePath(QStringLiteral("index2.html"));

    try {
        driveRun(
            catalog, run, [&](qint32 n) { return numberedPicture(run, n); },
            [&](qint32 n) {
                if (n == 20) {
                    limit = std::make_unique<FileSizeLimit>(1000);
                    ASSERT_TRUE(limit->active());
                }
            });
        ADD_FAILURE() << "the run went on past a failed write";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), cannotWriteFileError(second).message());
    }
    limit.reset();

    EXPECT_EQ(run.picturesReached, 40) << "the page is flushed when it closes, after picture 40";
    EXPECT_EQ(pageShape(readFile(sandbox.filePath(QStringLiteral("index.html")))), fullFirstPageShape(3));
    const QByteArray unfinished = readFile(second);
    EXPECT_LE(unfinished.size(), 1000);
    EXPECT_FALSE(unfinished.endsWith("</HTML>\r\n"));
    EXPECT_FALSE(QFile::exists(sandbox.filePath(QStringLiteral("index3.html"))));
}

// A page too large for the write buffer fails while its cells are written, not only when it
// is closed.
TEST(WriteFailure, WriteThatFailsInTheMiddleOfAPageRaisesTheErrorAtOnce)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1000);
    const FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());

    EXPECT_THROW(
        {
            try {
                driveNumberedRun(catalog, run);
            } catch (const Error& error) {
                EXPECT_EQ(
                    error.message(), cannotWriteFileError(sandbox.filePath(QStringLiteral("index.html"))).message());
                throw;
            }
        },
        Error);
    EXPECT_LT(run.picturesReached, 1000);
}

TEST(WriteFailure, PageThatCannotBeCreatedRaisesTheError)
{
    SandBoxDir sandbox;
    sandbox.writeFile(QStringLiteral("not-a-folder"), "x"); // a folder that is a file stops even root
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.filePath(QStringLiteral("not-a-folder")), false, 5, 4, 1);
    run.pageNumber = 1;

    try {
        catalog.openCatalogPage(run);
        ADD_FAILURE() << "the page was reported as created";
    } catch (const Error& error) {
        EXPECT_EQ(
            error.message(), cannotCreateFileError(joinPath(run.sourceFolder, QStringLiteral("index.html"))).message());
    }
}

TEST(WriteFailure, PicturePageThatCannotBeCreatedRaisesTheError)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 5, 4, 1);
    run.picturePagesOn = true;
    PictureValues picture = numberedPicture(run, 1);
    sandbox.makeDir(picture.pageName); // a folder stands where the page would go

    EXPECT_THROW(catalog.writePicturePage(run, picture), Error);
}

// The run refuses a column count below 1 before its first page; the table must still never
// divide by one that got through.
TEST(WriteFailure, ColumnCountBelowOneNeverReachesADivision)
{
    SandBoxDir sandbox;
    MapOptionsSource options;
    ClassicHtmlCatalog catalog(options, fixedEnvironment());
    ConversionRun run = makeRun(sandbox.path(), false, 1, 1, 3);
    run.columns = 0;
    driveNumberedRun(catalog, run);
    EXPECT_TRUE(readFile(sandbox.filePath(QStringLiteral("index.html"))).endsWith("</HTML>\r\n"));
}

} // namespace
} // namespace orvinet::test
