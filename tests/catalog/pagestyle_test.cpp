// The page style a run's catalog is made in: chosen once from the PageStyle option.

#include <QDir>

#include <gtest/gtest.h>

#include "base/error.h"
#include "catalog/htmlcatalog.h"
#include "catalog/modernstylesheet.h"
#include "catalogtestsupport.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

struct StyleCase
{
    const char* name;
    const char* optionText;
    PageStyle style;
    QByteArray opening;
    QByteArray title; // "旅" in the page's encoding
    QByteArray lastCell; // the third picture, short of a full row of two, and the end of its row
    QStringList files;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogStyle : public ::testing::TestWithParam<StyleCase>
{
};

// The catalog the front ends make for a run writes its pages, their encoding and their rows in
// the style the option names, whatever the run's own record of it says, and refuses a picture
// page in place of a catalog page in either style.
TEST_P(CatalogStyle, TheOptionChoosesThePagesOnceForTheRun)
{
    const StyleCase& c = GetParam();
    SandBoxDir sandbox;
    MapOptionsSource options;
    options.set("PageStyle", QString::fromLatin1(c.optionText));
    options.set("Title", QStringLiteral("旅"));
    ASSERT_EQ(pageStyleOf(options), c.style);
    const std::unique_ptr<CatalogWriter> catalog = makeHtmlCatalog(pageStyleOf(options), options, fixedEnvironment());

    ConversionRun run = makeRun(sandbox.path(), false, 2, 4, 3);
    run.modernPages = c.style == PageStyle::Classic;
    driveNumberedRun(*catalog, run);

    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files, QDir::Name), c.files);
    const QByteArray page = readFile(sandbox.filePath(QStringLiteral("index.html")));
    EXPECT_TRUE(page.startsWith(c.opening)) << page.left(200).toStdString();
    EXPECT_TRUE(page.contains(c.title));
    EXPECT_TRUE(page.contains(c.lastCell)) << page.toStdString();

    PictureValues picture = numberedPicture(run, 4);
    picture.pageName = QStringLiteral("index.html");
    try {
        catalog->writePicturePage(run, picture);
        ADD_FAILURE() << "a picture page was written over the catalog page";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
            u"ファイル "_qs + sandbox.filePath(u"index.html"_qs) + u" はカタログのページなので上書きできません"_qs);
    }
    EXPECT_EQ(readFile(sandbox.filePath(QStringLiteral("index.html"))), page);
}

INSTANTIATE_TEST_SUITE_P(Styles, CatalogStyle,
    ::testing::Values(StyleCase { "Classic", "0", PageStyle::Classic, "<HTML>\r\n<HEAD>\r\n", "<TITLE>\x97\xB7</TITLE>",
                          "<TD>&nbsp;</TD></TR>\r\n</TABLE>\r\n", { u"index.html"_qs } },
        StyleCase { "Modern", "1", PageStyle::Modern, "<!DOCTYPE html>\r\n", "<title>\xE6\x97\x85</title>",
            "<span class=\"caption\">p3.<wbr>jpg</span></a></li>\r\n</ul>\r\n",
            { u"index.html"_qs, modernStyleSheetName() } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvinet::test
