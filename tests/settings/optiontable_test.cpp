/*
 * Checks the option table and the values read through it, without a settings file. An option is
 * reached by a name written in the program, which becomes an OptionName, or by text at run time
 * through findOptionField, which returns null for an unknown name; both must lead to the same
 * table entry, compared by address. A MapOptionsSource answers with the table's default until a
 * value is set, and converts its text only when a number or flag is asked for. The last part
 * checks how a folder's name is taken from its path.
 */
#include <set>
#include <string>

#include <QDir>

#include <gtest/gtest.h>

#include "optionsettings.h"
#include "qtprinters.h"
#include "base/error.h"
#include "base/paths.h"
#include "settings/optionssource.h"

using namespace orvinet;

// What a first start shows, option by option.
TEST(OptionTable, DefaultsOfAFirstStart)
{
    // Nothing is set on it, so every answer below comes from the defaults.
    const MapOptionsSource options;
    const test::OptionSettings expected = {
        { "ThumbX", u"160"_qs },
        { "ThumbY", u"120"_qs },
        { "ThumDirName", u"nailes"_qs },
        { "Preamble", u"_"_qs },
        { "Postamble", QString() },
        { "Directory", QDir::homePath() },
        { "IgnoreX", u"200"_qs },
        { "IgnoreY", u"200"_qs },
        { "Warning", u"0"_qs },
        { "AutoRotate", u"1"_qs },
        { "OnlyChanged", u"0"_qs },
        { "ConvertToSrgb", u"1"_qs },
        { "OpenCatalogWhenDone", u"0"_qs },
        { "Title", u"JPEG File Catalog"_qs },
        { "Column", u"5"_qs },
        { "Row", u"4"_qs },
        { "SingleMultiPage", u"0"_qs },
        { "IndexName", u"index"_qs },
        { "IndexExt", u"html"_qs },
        { "NameInfo", u"1"_qs },
        { "DateAndTime", u"1"_qs },
        { "CreateImgHTML", u"0"_qs },
        { "PageNum", u"0"_qs },
        { "FileSizeInfo", u"0"_qs },
        { "HEADBlock", QString() },
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(options.text(name), value) << name;
    // The same defaults read as flag and number, which shows that they convert and not only match
    // as text.
    EXPECT_TRUE(options.flag("NameInfo"));
    EXPECT_FALSE(options.flag("Warning"));
    EXPECT_EQ(options.integer("Column"), 5);
}

TEST(OptionTable, NamesAreUniqueAndSectionsGrouped)
{
    std::set<std::string> names;
    int mainCount = 0;
    int htmlCount = 0;
    // Must bind by reference: the lookup is compared with the address of the entry, and a copy
    // would have another.
    for (const auto& field : optionFields()) {
        // insert reports false for a name already present, in either section. Names have to be
        // unique across both because a lookup takes no section.
        EXPECT_TRUE(names.insert(std::string(field.name)).second) << field.name;
        (field.section == OptionSection::Main ? mainCount : htmlCount)++;
        EXPECT_EQ(findOptionField(optionName(field)), &field);
    }
    // These counts change whenever an option is added or removed.
    EXPECT_EQ(mainCount, 17);
    EXPECT_EQ(htmlCount, 36);
    EXPECT_EQ(findOptionField(u"NoSuchOption"), nullptr);
}

// A name written in the program and the same name read at run time reach the same option; a name
// read at run time that is not exactly an option's name reaches none.
TEST(OptionTable, NamesInTheProgramAndFromOutsideFindTheSameOption)
{
    // name is built from the literal in the program, text is what would be read at run time.
    struct Case
    {
        OptionName name;
        QStringView text;
        OptionSection section;
        OptionKind kind;
    };
    const Case cases[] = {
        { "Preamble", u"Preamble", OptionSection::Main, OptionKind::Text }, // first in the table
        { "ThumbX", u"ThumbX", OptionSection::Main, OptionKind::IntegerText },
        { "HEADBlock", u"HEADBlock", OptionSection::Html, OptionKind::MultiLineText },
        { "PageStyle", u"PageStyle", OptionSection::Html, OptionKind::Integer },
        { "LinkOriginal", u"LinkOriginal", OptionSection::Html, OptionKind::Flag }, // last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optionName(c.name.field()), c.text);
        EXPECT_EQ(c.name.field().section, c.section);
        EXPECT_EQ(c.name.field().kind, c.kind);
        EXPECT_EQ(findOptionField(c.text), &c.name.field());
    }
    // Near misses: nothing, the start of a name, a name with a letter or a blank too many, and one
    // in the wrong case. The lookup neither trims, completes nor ignores case.
    for (const QStringView unknown : { u"", u"Thumb", u"ThumbXY", u"ThumbX ", u"thumbx" })
        EXPECT_EQ(findOptionField(unknown), nullptr) << unknown.toString().toStdString();
}

// set accepts any text, and the conversion happens at each read. A number that can't be read
// throws, while a flag never does here: "2" counts as set and "x" as not set. "$0A" is hexadecimal
// for 10.
TEST(OptionsSource, ReadsValuesAsTheyAreNow)
{
    MapOptionsSource options;
    options.set("Column", u"abc"_qs);
    EXPECT_THROW(options.integer("Column"), Error);
    options.set("Column", u"$0A"_qs);
    EXPECT_EQ(options.integer("Column"), 10);
    options.set("PageNum", u"2"_qs);
    EXPECT_TRUE(options.flag("PageNum"));
    options.set("PageNum", u"x"_qs);
    EXPECT_FALSE(options.flag("PageNum"));
}

// Both texts are UTF-8 and are converted in the test, so names outside ASCII can be written
// directly.
struct FolderNameCase
{
    const char* path;
    const char* name;
};

void PrintTo(const FolderNameCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class SourceFolderName : public ::testing::TestWithParam<FolderNameCase>
{
};

// The source folder's own name, as the catalog title shows it.
TEST_P(SourceFolderName, IsTheTextAfterTheLastSeparator)
{
    EXPECT_EQ(sourceFolderNameOf(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().name));
}

// One separator at the end is passed over, so "/home/user/trip/" gives "trip" and not an empty
// name. The root has no name of its own and gives an empty text.
INSTANTIATE_TEST_SUITE_P(Paths, SourceFolderName,
    ::testing::Values(FolderNameCase { "/home/user/photos", "photos" }, FolderNameCase { "/", "" },
        FolderNameCase { "/home/user/trip/", "trip" }, FolderNameCase { "/home/user/旅行", "旅行" },
        // Here a colon is part of a folder's name, not the end of a drive.
        FolderNameCase { "/home/user/2024: Kyoto", "2024: Kyoto" }, FolderNameCase { "/mnt/a:b/c:d", "c:d" }));
