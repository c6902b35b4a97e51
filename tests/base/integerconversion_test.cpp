/*
 * Checks the conversion of text to integers in both its forms: a table of texts goes through the
 * one that returns an optional, and a bad text through the one that throws.
 */
#include <gtest/gtest.h>

#include "qtprinters.h"
#include "base/error.h"
#include "base/integerconversion.h"

using namespace orvinet;

namespace {

struct ParseCase
{
    const char16_t* text;
    std::optional<qint32> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; a failing case is then named by its text.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class IntegerConversion : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(IntegerConversion, ParsesOrRefuses)
{
    const auto& c = GetParam();
    EXPECT_EQ(tryParseInteger(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// Blanks may lead but not trail, and a sign goes before the "$" of a hexadecimal number.
// "$FFFFFFFF" fills all 32 bits and reads as -1, whereas decimal 2147483648, one above the
// maximum, is refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerConversion,
    ::testing::Values(ParseCase { u"160", 160 }, ParseCase { u"  42", 42 }, ParseCase { u"+7", 7 },
        ParseCase { u"-5", -5 }, ParseCase { u"0", 0 }, ParseCase { u"007", 7 }, ParseCase { u"$0A", 10 },
        ParseCase { u"$ff", 255 }, ParseCase { u"-$10", -16 }, ParseCase { u"$FFFFFFFF", -1 },
        ParseCase { u"2147483647", 2147483647 }, ParseCase { u"-2147483648", INT32_MIN },
        ParseCase { u"2147483648", std::nullopt }, ParseCase { u"-2147483649", std::nullopt },
        ParseCase { u"$100000000", std::nullopt }, ParseCase { u"", std::nullopt }, ParseCase { u"  ", std::nullopt },
        ParseCase { u"-", std::nullopt }, ParseCase { u"$", std::nullopt }, ParseCase { u"12 ", std::nullopt },
        ParseCase { u"1.5", std::nullopt }, ParseCase { u"abc", std::nullopt }, ParseCase { u"0x0A", std::nullopt },
        ParseCase { u"１２", std::nullopt }, ParseCase { u"- 5", std::nullopt }));

TEST(IntegerConversionError, NamesTheText)
{
    try {
        parseInteger(u"abc");
        // Reached only when nothing was thrown.
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' は整数ではありません"));
    }
}

} // namespace
