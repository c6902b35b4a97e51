// Where a first page's album block stands, found again in the page's bytes.
#include <gtest/gtest.h>

#include "catalog/albumblock.h"
#include "qtprinters.h"

using namespace orvinet;

namespace {

struct PlaceCase
{
    const char* name;
    const char* page;
    // The place as [start, end) in the page, where "@" and "#" stand; no "@": no place.
    bool found;
};

// "@" marks the start of the place, "#" its end (the same spot when there is no block yet); both
// are taken out of the page before it is searched.
class AlbumBlockPlaces : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(AlbumBlockPlaces, AreFoundAfterTheHeadingBeforeTheCatalog)
{
    QByteArray page(GetParam().page);
    const qsizetype start = page.indexOf('@');
    page.remove(start, start >= 0 ? 1 : 0);
    qsizetype end = page.indexOf('#');
    if (end < 0)
        end = start;
    else
        page.remove(end, 1);
    const auto place = findAlbumBlockPlace(page);
    ASSERT_EQ(place.has_value(), GetParam().found);
    if (!place)
        return;
    EXPECT_EQ(place->start, start);
    EXPECT_EQ(place->end, end);
    // Replaced and taken out again, the page is what it was around the block.
    const QByteArray block = albumBlockStartLine() + "<P>x</P>\r\n" + albumBlockEndLine();
    const QByteArray withBlock = withAlbumBlock(page, *place, block);
    const auto again = findAlbumBlockPlace(withBlock);
    ASSERT_TRUE(again);
    EXPECT_EQ(withBlock.mid(again->start, again->end - again->start), block);
    EXPECT_EQ(withAlbumBlock(withBlock, *again, {}), withAlbumBlock(page, *place, {}));
}

INSTANTIATE_TEST_SUITE_P(Pages, AlbumBlockPlaces,
    ::testing::Values(
        PlaceCase { "ClassicSinglePage", "<HTML>\r\n<H1>T</H1>\r\n<P>c</P>\r\n@<TABLE BORDER=1>\r\n<TR>\r\n", true },
        PlaceCase { "ClassicPlainTable", "<HTML>\r\n<H1>T</H1>\r\n<P></P>\r\n@<TABLE>\r\n</TABLE>\r\n", true },
        PlaceCase { "ClassicMultiPage",
            "<HTML>\r\n<H1>T</H1>\r\n<P>c</P>\r\n@<P><FONT SIZE=\"+1\"><B>Page 1</B>/2</FONT></P>\r\n<TABLE>\r\n", true },
        // A user's header may hold a table and a heading of its own before the catalog's heading.
        PlaceCase { "ClassicUsersHeader", "<HTML>\r\n<BODY>\r\n<TABLE>\r\n</TABLE>\r\n<H1>T</H1>\r\n<P></P>\r\n@<TABLE>\r\n",
            true },
        PlaceCase { "ClassicUsersHeading",
            "<HTML>\r\n<BODY>\r\n<H1>Site</H1>\r\n<TABLE>\r\n</TABLE>\r\n<H1>T</H1>\r\n<P>d</P>\r\n<P>c</P>\r\n@<TABLE>\r\n",
            true },
        PlaceCase { "ClassicWithBlock",
            "<HTML>\r\n<H1>T</H1>\r\n<P></P>\r\n@<!-- orvinet albums -->\r\n<TABLE>\r\n</TABLE>\r\n<!-- /orvinet albums "
            "-->\r\n#<TABLE>\r\n",
            true },
        PlaceCase { "Modern",
            "<!DOCTYPE html>\r\n<h1>T</h1>\r\n<p class=\"updated\">x</p>\r\n@<nav class=\"pages\" aria-label=\"x\">\r\n", true },
        PlaceCase { "ModernAlbumPage",
            "<!DOCTYPE html>\r\n<h1>T</h1>\r\n@<!-- orvinet albums -->\r\n<ul class=\"albums\">\r\n</ul>\r\n<!-- /orvinet "
            "albums -->\r\n#</main>\r\n",
            true },
        PlaceCase { "BlockWithoutItsEnd", "<HTML>\r\n<H1>T</H1>\r\n<!-- orvinet albums -->\r\n<TABLE>\r\n", false },
        PlaceCase { "NoHeading", "<HTML>\r\n<TABLE>\r\n", false },
        PlaceCase { "ModernWithoutDateOrComment", "<!DOCTYPE html>\r\n<h1>T</h1>\r\n@<nav class=\"pages\">\r\n", true },
        PlaceCase { "NothingAfterTheHeading", "<HTML>\r\n<H1>T</H1>\r\n<P>c</P>\r\n</HTML>\r\n", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
