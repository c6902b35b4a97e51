// The name parts are names, never paths; a catalog page never takes a picture's name.

#include <ostream>

#include <gtest/gtest.h>

#include "engine/namepartrule.h"
#include "engine/runrequest.h"
#include "optionsettings.h"
#include "qtprinters.h"
#include "settings/optionssource.h"

namespace orvinet {
namespace {

// One option value and whether it must be refused as a part of a file name.
struct PartCase
{
    OptionName option;
    QString value;
    bool refused;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PartCase. It makes a failure show the option and its value.
void PrintTo(const PartCase& c, std::ostream* os)
{
    *os << c.option << "=" << c.value.toStdString();
}

class NamePart : public ::testing::TestWithParam<PartCase>
{
};

TEST_P(NamePart, IsRefusedWhenItWouldMakeAPath)
{
    MapOptionsSource options;
    options.set(GetParam().option, GetParam().value);
    const auto refusal = namePartRefusal(options);
    EXPECT_EQ(refusal.has_value(), GetParam().refused);
    // The message must name the option at fault. It may quote the value, so control characters in
    // it, such as the escape sequence among the cases, must not come through raw; line feeds are
    // allowed.
    if (refusal) {
        EXPECT_TRUE(refusal->contains(QString::fromLatin1(GetParam().option.field().name))) << refusal->toStdString();
        for (const QChar c : *refusal)
            EXPECT_TRUE(c == u'\n' || c.unicode() >= 0x20) << "a raw control character in the message";
    }
}

// Refused are separators of either kind, the names "." and "..", and control characters including
// 0x7f. Dots inside a longer name are fine, so "..a" passes while ".." does not.
const PartCase kParts[] = {
    { "Preamble", u"../"_qs, true },
    { "Preamble", u"/tmp/x"_qs, true },
    { "Postamble", u"a\\b"_qs, true },
    { "IndexName", u"../keep"_qs, true },
    { "IndexName", u".."_qs, true },
    { "IndexName", u"."_qs, true },
    { "IndexExt", u"."_qs, true },
    { "IndexExt", u"ht/ml"_qs, true },
    { "IndexName", QString(QChar(0)) + u"x"_qs, true },
    { "Preamble", u"a\tb"_qs, true },
    { "Postamble", u"\x1b]0;title\x07"_qs, true },
    { "IndexExt", u"htm\x7f"_qs, true },
    // Names that only look like paths stay allowed: today's settings keep working.
    { "Preamble", u"_"_qs, false },
    { "Preamble", QString(), false },
    { "Postamble", u"..a"_qs, false },
    { "IndexName", u"my.index"_qs, false },
    { "IndexName", u"目次"_qs, false },
    { "IndexExt", u"shtml"_qs, false },
    { "IndexName", u"index"_qs, false },
};

INSTANTIATE_TEST_SUITE_P(Parts, NamePart, ::testing::ValuesIn(kParts));

struct PageCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QString indexName;
    QString indexExt;
    // 1 splits the catalog into numbered pages, 0 keeps it on one.
    int singleMultiPage;
    QStringList entries;
    bool refused;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogPageOverPicture : public ::testing::TestWithParam<PageCase>
{
};

// Asks twice with the same names: first with the catalog on, then off, where even a clashing name
// must be accepted because no page is written.
TEST_P(CatalogPageOverPicture, IsRefused)
{
    MapOptionsSource options;
    options.set("IndexName", GetParam().indexName);
    options.set("IndexExt", GetParam().indexExt);
    options.set("SingleMultiPage", QString::number(GetParam().singleMultiPage));
    RunRequest request;
    request.sourceFolder = u"/photos"_qs;
    request.thumbnailFolder = u"/photos/nails"_qs;
    request.entryNames = GetParam().entries;
    request.selected.assign(size_t(request.entryNames.size()), true);
    EXPECT_EQ(runNameRefusal(options, request).has_value(), GetParam().refused);
    request.catalogOn = false;
    EXPECT_FALSE(runNameRefusal(options, request).has_value()) << "no catalog, no page";
}

// Page names are the index name, a number from the second page on, and the extension: "p" and
// "jpg" give p.jpg, then p2.jpg. So p2.jpg clashes only with several pages, p02.jpg never does,
// and index.jpg differs from index.html by its extension.
const PageCase kPages[] = {
    { "first_page", u"photo"_qs, u"jpg"_qs, 0, { u"a.jpg"_qs, u"photo.jpg"_qs }, true },
    { "second_page", u"p"_qs, u"jpg"_qs, 1, { u"a.jpg"_qs, u"p2.jpg"_qs, u"p3.jpg"_qs }, true },
    { "second_page_single_mode", u"p"_qs, u"jpg"_qs, 0, { u"a.jpg"_qs, u"p2.jpg"_qs }, false },
    { "no_such_page_number", u"p"_qs, u"jpg"_qs, 1, { u"a.jpg"_qs, u"p02.jpg"_qs }, false },
    { "default_names", u"index"_qs, u"html"_qs, 1, { u"index.jpg"_qs, u"index2.jpg"_qs }, false },
};

// The lambda names each test after its case; without it GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(Pages, CatalogPageOverPicture, ::testing::ValuesIn(kPages),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvinet
