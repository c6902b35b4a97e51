/*
 * Checks the lookup of version strings by name, the built-in table behind it, and the rule that
 * entries of another language or code page are ignored.
 */
#include <gtest/gtest.h>

#include "qtprinters.h"
#include "base/versioninfo.h"

using namespace orvinet;

TEST(VersionInfo, NamedStringsOfTheJapaneseBlock)
{
    // An entry without text and a name the table lacks give the same empty result, as
    // "InternalName" and "NoSuchKey" show. "fileversion" finds nothing because case counts.
    const std::pair<const char*, QString> expected[] = {
        { "FileVersion", u"2.0.6.3"_qs },
        { "ProductVersion", u"2.0J"_qs },
        { "ProductName", u"Orvinet"_qs },
        { "CompanyName", u"Orvinet developers"_qs },
        { "OriginalFilename", u"orvinet"_qs },
        { "InternalName", QString() },
        { "LegalTrademarks", QString() },
        { "Comments", QString() },
        { "NoSuchKey", QString() },
        { "fileversion", QString() },
        { "", QString() },
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(ReadVersionString(QString::fromLatin1(name)), value) << name;
    EXPECT_FALSE(ReadVersionString(u"FileDescription"_qs).isEmpty());
    EXPECT_TRUE(ReadVersionString(u"LegalCopyright"_qs).contains(u"Orvinet developers"_qs));
}

TEST(VersionInfo, TheTableHoldsTheTenStrings)
{
    const char* names[] = { "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
        "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments" };
    // Stops the test on a wrong size, since the loop indexes both lists together; the order of the
    // entries is thereby checked too.
    ASSERT_EQ(versionStrings().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(QStringView(versionStrings()[i].key), QLatin1StringView(names[i]));
        EXPECT_EQ(QStringView(versionStrings()[i].block), u"041103A4");
    }
}

TEST(VersionInfo, OnlyTheBlockOfJapaneseAndCodePage932IsRead)
{
    // The second entry has the right language, 0411, but code page 04B0 (1200) where 03A4 (932) is
    // wanted, so half a match is not enough. The values equal the built-in ones, so falling back
    // to that table would fail here as well.
    const VersionString otherBlock[] = {
        { u"040904B0", u"FileVersion", u"2.0.6.3" },
        { u"041104B0", u"ProductVersion", u"2.0J" },
    };
    EXPECT_EQ(ReadVersionString(otherBlock, u"FileVersion"_qs), QString());
    EXPECT_EQ(ReadVersionString(otherBlock, u"ProductVersion"_qs), QString());
    EXPECT_EQ(ReadVersionString({}, u"FileVersion"_qs), QString());
}
