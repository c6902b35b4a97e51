#include "catalogtestsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "base/paths.h"

namespace orvinet::test {

CatalogEnvironment fixedEnvironment()
{
    CatalogEnvironment environment;
    // Every call gives the same moment; 15:07 appears in the opening lines as "PM 03:07".
    environment.now = [] { return QDateTime(QDate(2001, 5, 12), QTime(15, 7)); };
    environment.locale = QLocale::c();
    environment.shortDateFormat = QStringLiteral("yyyy/MM/dd");
    environment.timeSeparator = QStringLiteral(":");
    environment.thousandsSeparator = QStringLiteral(",");
    return environment;
}

QStringList defaultOpeningLines()
{
    return {
        R"(<HTML>)",
        R"(<HEAD>)",
        R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; CHARSET=x-sjis">)",
        R"(<META NAME="GENERATOR" CONTENT="Orvinet 2.0J Win">)",
        R"(<TITLE>JPEG File Catalog</TITLE>)",
        R"(</HEAD>)",
        R"(<BODY>)",
        R"(<H1>JPEG File Catalog</H1>)",
        R"(<P>Last Update: 2001/05/12 (PM 03:07)</P>)",
        R"(<P></P>)",
    };
}

ConversionRun makeRun(const QString& sourceFolder, bool multiPage, qint32 columns, qint32 rows, qint32 selectedCount)
{
    ConversionRun run;
    run.catalogOn = true;
    run.sourceFolder = sourceFolder;
    run.sourceFolderName = QStringLiteral("trip");
    run.relThumbFolder = QStringLiteral("nails/");
    run.entryCount = selectedCount;
    run.selectedCount = selectedCount;
    run.indexName = QStringLiteral("index");
    run.indexExt = QStringLiteral("html");
    run.columns = columns;
    run.rows = rows;
    // Later a divisor, so columns and rows must both be above zero.
    run.perPage = columns * rows;
    run.multiPage = multiPage;
    // Rounds up: 5 pictures at 2 a page give 6 / 2 = 3, and 4 give 5 / 2 = 2.
    run.pageCount = (selectedCount + run.perPage - 1) / run.perPage;
    return run;
}

PictureValues numberedPicture(const ConversionRun& run, qint32 n)
{
    PictureValues picture;
    picture.fileName = QStringLiteral("p%1.jpg").arg(n);
    picture.picturePath = joinPath(run.sourceFolder, picture.fileName);
    picture.sourceWidth = 1600;
    picture.sourceHeight = 1200;
    picture.thumbWidth = 160;
    picture.thumbHeight = 120;
    picture.thumbName = QStringLiteral("_p%1.jpg").arg(n);
    // The page name stays unset otherwise, so the flag has to be on before the picture is made.
    if (run.picturePagesOn)
        picture.pageName = QStringLiteral("p%1.html").arg(n);
    return picture;
}

DrivenRun driveRun(CatalogWriter& catalog, ConversionRun& run,
    const std::function<std::optional<PictureValues>(qint32)>& pictureFor,
    const std::function<void(qint32)>& afterPicture)
{
    DrivenRun driven;
    // No page opened yet; real page numbers start at 1.
    qint32 openedPage = -1;
    run.picturesReached = 0;
    bool pageOpen = false;
    for (qint32 n = 1; n <= run.selectedCount; ++n) {
        run.picturesReached = n;
        // Rounds up from the pictures met so far: at 2 a page, pictures 1 and 2 are on page 1 and
        // picture 3 on page 2.
        run.pageNumber = (run.picturesReached + run.perPage - 1) / run.perPage;
        // A multi-page run opens a page whenever the number changes. A single-page run opens one
        // at the first picture and no more, though its page number still rises past 1.
        const bool due = run.multiPage ? run.pageNumber != openedPage : run.pageNumber == 1 && openedPage == -1;
        if (due) {
            catalog.openCatalogPage(run);
            openedPage = run.pageNumber;
            pageOpen = true;
        }
        // Asked for after the page is opened, so a page whose first picture fails is opened all
        // the same.
        const std::optional<PictureValues> picture = pictureFor(n);
        if (picture) {
            // The pointer is to a local value and holds only until this turn of the loop ends.
            catalog.writeThumbnailCell(run, &*picture);
            if (run.picturePagesOn)
                catalog.writePicturePage(run, *picture);
        } else {
            catalog.writeThumbnailCell(run, nullptr);
        }
        // Four pictures at 2 a page close after 2 and 4 and leave nothing to finish; a fifth opens
        // a page that is finished after the loop.
        if (run.multiPage && run.picturesReached % run.perPage == 0) {
            catalog.closePage(run);
            driven.closedAfter.push_back(run.picturesReached);
            pageOpen = false;
        }
        // Calling an empty std::function would throw.
        if (afterPicture)
            afterPicture(n);
    }
    // True for a part-filled last page and for a single-page run of any length above zero; with no
    // pictures nothing was opened.
    if (pageOpen) {
        catalog.finishCatalog(run);
        driven.finished = true;
    }
    return driven;
}

DrivenRun driveNumberedRun(CatalogWriter& catalog, ConversionRun& run, const std::set<qint32>& failing)
{
    return driveRun(catalog, run, [&](qint32 n) -> std::optional<PictureValues> {
        if (failing.contains(n))
            return std::nullopt;
        return numberedPicture(run, n);
    });
}

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

::testing::AssertionResult sameLines(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Splitting at LF leaves the CR on each line, so a missing CR counts as a difference and is
    // shown.
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (qsizetype i = 0; i < std::max(actualLines.size(), expectedLines.size()); ++i) {
        // Copies, because replace changes its array in place.
        QByteArray a = i < actualLines.size() ? actualLines[i] : QByteArray("<no line>");
        QByteArray e = i < expectedLines.size() ? expectedLines[i] : QByteArray("<no line>");
        if (a != e) {
            return ::testing::AssertionFailure()
                << "first difference at line " << i + 1
                << " (CR shown as \\r)\n  expected: " << e.replace('\r', "\\r").toStdString()
                << "\n  actual:   " << a.replace('\r', "\\r").toStdString();
        }
    }
    return ::testing::AssertionFailure() << "texts differ";
}

QString pageShape(const QByteArray& page)
{
    const QByteArray opening = crlfLines(defaultOpeningLines());
    const QByteArray closing = "</BODY>\r\n</HTML>\r\n";
    EXPECT_TRUE(page.startsWith(opening)) << "page opens with:\n" << page.left(opening.size() + 40).toStdString();
    EXPECT_TRUE(page.endsWith(closing)) << "page ends with:\n" << page.right(closing.size() + 40).toStdString();
    // The expectations above do not return, and without this check sliced could be given a range
    // outside the page.
    if (!page.startsWith(opening) || !page.endsWith(closing))
        return {};
    QString middle = QString::fromUtf8(page.sliced(opening.size(), page.size() - opening.size() - closing.size()));
    static const QRegularExpression cell(QStringLiteral(R"(<TD>\r\n<A HREF="p(\d+)\.jpg">[^\r\n]*?</A></TD>)"));
    // Cells go first because their pattern contains a line end, which the next replacement turns
    // into "|". A cell linking to "p3.jpg" becomes "(3)".
    middle.replace(cell, QStringLiteral("(\\1)"));
    middle.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return middle;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The message takes the place of the content, so a comparison that fails names the file.
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + path.toUtf8() + ">";
    return file.readAll();
}

} // namespace orvinet::test
