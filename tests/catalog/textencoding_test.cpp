// How text reaches the page files: line splitting of multi-line options, CP932 bytes with
// character references, names from the disk, and the file size shown in cells.

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include "catalog/cp932encoder.h"
#include "catalog/htmlnames.h"
#include "catalog/optionlines.h"
#include "engine/filesizeof.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet::test {
namespace {

struct SplitCase
{
    const char* name;
    QString text;
    QStringList lines;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionLines : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(OptionLines, BreakAtCrLfOrCrLf)
{
    EXPECT_EQ(splitOptionLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, OptionLines,
    ::testing::Values(SplitCase { "EmptyTextHasNoLines", "", {} },
        SplitCase { "CrLfWithAnEmptyLineBetween", "a\r\n\r\nb\r\n", { "a", "", "b" } },
        SplitCase { "LfAlone", "a\nb", { "a", "b" } }, SplitCase { "CrAlone", "a\rb\r", { "a", "b" } },
        SplitCase { "LfCrIsTwoBreaks", "a\n\rb", { "a", "", "b" } },
        SplitCase { "OnlyABreakIsOneEmptyLine", "\r\n", { "" } },
        SplitCase { "TwoBreaksAtTheEndKeepOneEmptyLine", "a\n\n", { "a", "" } },
        SplitCase { "NulEndsTheText", QString::fromUtf16(u"a\nb\0c\nd", 7), { "a", "b" } },
        SplitCase { "BlanksAreKept", " a \r\n\t", { " a ", "\t" } }),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase
{
    const char* name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cp932Encoding : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(Cp932Encoding, KeepsEveryCharacter)
{
    Cp932Encoder encoder;
    EXPECT_EQ(encoder.encode(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp932Encoding,
    ::testing::Values(EncodingCase { "AsciiUnchanged", "<P>a&b \\ ~</P>", "<P>a&b \\ ~</P>" },
        EncodingCase { "Japanese", QString::fromUtf8("日本の写真"), "\x93\xfa\x96\x7b\x82\xcc\x8e\xca\x90\x5e" },
        EncodingCase { "HalfWidthKatakana", QString::fromUtf8("ｶﾀﾛｸﾞ"), "\xb6\xc0\xdb\xb8\xde" },
        EncodingCase { "AccentBecomesAReference", QString::fromUtf8("café.jpg"), "caf&#233;.jpg" },
        EncodingCase { "ConversionGoesOnAfterAReference", QString::fromUtf8("é日é"), "&#233;\x93\xfa&#233;" },
        EncodingCase { "FullWidthTilde", QString::fromUtf8("\uff5e"), "\x81\x60" },
        // iconv writes 0x8160 for the wave dash too, which reads back as the full-width tilde.
        EncodingCase { "WaveDashStaysItself", QString::fromUtf8("\u301c"), "&#12316;" },
        EncodingCase { "YenSignIsNotABackslash", QString::fromUtf8("\u00a5"), "&#165;" },
        EncodingCase { "MinusSignIsNotAFullWidthHyphen", QString::fromUtf8("\u2212"), "&#8722;" },
        EncodingCase { "CharacterOutsideTheBasicPlane", QString::fromUtf8("\U0001F600"), "&#128512;" },
        EncodingCase { "HalfASurrogatePair", QString(QChar(0xD800)) + u'a', "&#65533;a" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlNames, EscapeMarkupAndPercentEncodeWhatWouldCutALink)
{
    EXPECT_EQ(htmlName(u"DSC0001.JPG"), QStringLiteral("DSC0001.JPG"));
    EXPECT_EQ(htmlName(u"a&b <c> \"d\" 50%#?.jpg"), QStringLiteral("a&amp;b &lt;c&gt; &quot;d&quot; 50%#?.jpg"));
    EXPECT_EQ(htmlLinkName(u"my photo (1).jpg"), QStringLiteral("my photo (1).jpg"));
    EXPECT_EQ(htmlLinkName(u"a&b 50%#?.jpg"), QStringLiteral("a&amp;b 50%25%23%3F.jpg"));
    // A browser reads a backslash as a folder separator and drops tabs and line breaks from a
    // link; names on this system can hold them.
    EXPECT_EQ(htmlLinkName(u"a\\b\tc\nd\x7f.jpg"), QStringLiteral("a%5Cb%09c%0Ad%7F.jpg"));
    EXPECT_EQ(htmlName(u"a\\b.jpg"), QStringLiteral("a\\b.jpg"));
}

struct LinkCase
{
    const char* name;
    QString folder;
    QString file;
    QString link;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemeGuard : public ::testing::TestWithParam<LinkCase>
{
};

// A link's text before its first "/" must never hold a colon, or a browser takes it for a scheme
// ("javascript:", "data:", "file:", a drive letter); everything else keeps its bytes.
TEST_P(SchemeGuard, NoLinkReadsAsAScheme)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(c.folder.isEmpty() ? htmlLinkName(c.file) : htmlLinkPath(c.folder, c.file), c.link);
}

INSTANTIATE_TEST_SUITE_P(Names, SchemeGuard,
    ::testing::Values(
        LinkCase { "Script", "", "javascript:alert(document.domain).jpg", "./javascript:alert(document.domain).jpg" },
        LinkCase { "DriveLetter", "", "c:photo.jpg", "./c:photo.jpg" },
        LinkCase { "ColonAfterOtherCharacters", "", "12:30 lunch.jpg", "./12:30 lunch.jpg" },
        LinkCase { "BlankBeforeTheScheme", "", " javascript:x.jpg", "./ javascript:x.jpg" },
        LinkCase { "ColonAndEscapes", "", "a:b #1&2.jpg", "./a:b %231&amp;2.jpg" },
        LinkCase { "PlainName", "", "DSC0001.JPG", "DSC0001.JPG" },
        LinkCase {
            "FullWidthColonIsNoScheme", "", QString::fromUtf8("a\uff1ab.jpg"), QString::fromUtf8("a\uff1ab.jpg") },
        LinkCase { "FolderBeforeTheColon", "nails", "_javascript:x.jpg", "nails/_javascript:x.jpg" },
        LinkCase { "FolderWithAColon", "data:nails", "_a.jpg", "./data:nails/_a.jpg" },
        LinkCase { "PlainFolder", "my#nails", "_a.jpg", "my%23nails/_a.jpg" }),
    [](const auto& info) { return std::string(info.param.name); });

// What a browser makes of an attribute value: the character references undone (the writer
// uses the four entities and decimal references), then the URL parser's clean-up, which drops
// C0 controls and blanks from both ends and tabs and line breaks from anywhere.
QString urlTextOf(const QString& attribute)
{
    QString value;
    for (qsizetype i = 0; i < attribute.size();) {
        const qsizetype end = attribute.indexOf(u';', i);
        if (attribute[i] != u'&' || end < 0) {
            value += attribute[i++];
            continue;
        }
        const QString name = attribute.mid(i + 1, end - i - 1);
        if (name.startsWith(u'#'))
            value += QChar(char16_t(name.mid(1).toUInt()));
        else
            value += name == u"amp" ? u'&' : name == u"lt" ? u'<' : name == u"gt" ? u'>' : u'"';
        i = end + 1;
    }
    while (!value.isEmpty() && value.front().unicode() <= 0x20)
        value.remove(0, 1);
    while (!value.isEmpty() && value.back().unicode() <= 0x20)
        value.chop(1);
    value.remove(u'\t');
    value.remove(u'\n');
    value.remove(u'\r');
    return value;
}

// The file a page in /photos reaches through the link text, as a path.
QString reachedPath(const QString& urlText)
{
    return QUrl(QStringLiteral("file:///photos/index.html")).resolved(QUrl(urlText)).path(QUrl::FullyDecoded);
}

// The URL of a SRCSET entry "<url> 2x": blanks and commas before it are skipped, and the URL
// runs to the next ASCII blank.
QString srcsetUrlText(const QString& attribute)
{
    QString entry = attribute;
    while (!entry.isEmpty() && (entry.front() == u' ' || entry.front() == u','))
        entry.remove(0, 1);
    const qsizetype blank = entry.indexOf(u' ');
    EXPECT_EQ(entry.mid(blank), QStringLiteral(" 2x")) << "the entry keeps its descriptor";
    return entry.left(blank);
}

class LinkTarget : public ::testing::TestWithParam<QString>
{
};

// Every link a page writes for a name reaches that very file: a blank the browser would drop
// or a character it would read as a scheme, fragment, query or escape must not lead elsewhere.
TEST_P(LinkTarget, HrefSrcAndSrcsetReachTheFile)
{
    const QString& name = GetParam();
    const QString inPhotos = QStringLiteral("/photos/") + name;
    const QString inNails = QStringLiteral("/photos/nails/") + name;
    EXPECT_EQ(reachedPath(urlTextOf(htmlLinkName(name))), inPhotos);
    EXPECT_EQ(reachedPath(urlTextOf(htmlLinkPath(u"nails", name))), inNails);
    EXPECT_EQ(reachedPath(srcsetUrlText(urlTextOf(htmlSrcsetPath(u"nails", name) + QStringLiteral(" 2x")))), inNails);
    EXPECT_EQ(reachedPath(srcsetUrlText(urlTextOf(htmlSrcsetPath(u"", name) + QStringLiteral(" 2x")))), inPhotos);

    // A classic page holds CP932 bytes: what iconv cannot hold (the no-break space) is a
    // character reference, which the browser reads back before it resolves the link.
    const QByteArray classic = Cp932Encoder().encode(htmlLinkName(name));
    EXPECT_EQ(reachedPath(urlTextOf(QString::fromLatin1(classic))), inPhotos) << classic.constData();
}

INSTANTIATE_TEST_SUITE_P(Names, LinkTarget,
    ::testing::Values(QStringLiteral(" a"), QStringLiteral("a "), QStringLiteral("  a  "), QString(QChar(0xA0)) + u'a',
        u'a' + QString(QChar(0xA0)), QStringLiteral("x:y"), QStringLiteral(" x:y "), QStringLiteral("#"),
        QStringLiteral("?"), QStringLiteral("%41"), QStringLiteral("a b,c")));

// A caption's name may wrap after "_", "-", "." and a blank, never inside a part; markup in the
// name stays text.
TEST(HtmlNames, BreakableNamesWrapBetweenTheirParts)
{
    const std::pair<const char16_t*, const char*> cases[] = {
        { u"IMG_0001.jpg", "IMG_<wbr>0001.<wbr>jpg" },
        { u"2024-08-15 槍ヶ岳.JPG", "2024-<wbr>08-<wbr>15 <wbr>槍ヶ岳.<wbr>JPG" },
        { u"DSC0001", "DSC0001" },
        { u"a&b_<c>.jpg", "a&amp;b_<wbr>&lt;c&gt;.<wbr>jpg" },
        { u"__x.", "_<wbr>_<wbr>x." }, // nothing after the last character
        { u"", "" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(htmlBreakableName(name), QString::fromUtf8(expected)) << QString::fromUtf16(name).toStdString();
}

TEST(HtmlNames, BlanksAtTheEndsAreEncodedAndOrdinaryNamesKeepTheirBytes)
{
    EXPECT_EQ(htmlLinkName(u" lead.jpg"), QStringLiteral("%20lead.jpg"));
    EXPECT_EQ(htmlLinkName(u"a b .jpg "), QStringLiteral("a b .jpg%20"));
    EXPECT_EQ(htmlLinkPath(u" nails ", u" a b "), QStringLiteral("%20nails%20/%20a b%20"));
    EXPECT_EQ(htmlSrcsetPath(u"nails", u" a b"), QStringLiteral("nails/%20a%20b"));
    EXPECT_EQ(htmlLinkName(u"2026 春 旅.jpg"), QStringLiteral("2026 春 旅.jpg"));
    EXPECT_EQ(htmlLinkPath(u"サムネイル", u"t_2026 春.jpg"), QStringLiteral("サムネイル/t_2026 春.jpg"));
}

TEST(FileSizeOf, GivesTheLowThirtyTwoBitsOfTheSize)
{
    SandBoxDir sandbox;
    const QString small = sandbox.filePath(QStringLiteral("small.jpg"));
    sandbox.writeFile(QStringLiteral("small.jpg"), QByteArray(98765, 'x'));
    EXPECT_EQ(FileSizeOf(small), 98765);

    const QString large = sandbox.filePath(QStringLiteral("large.jpg"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (!file.resize(0x100000000LL + 5))
        GTEST_SKIP() << "this file system holds no sparse file of 4 GiB";
    file.close();
    EXPECT_EQ(FileSizeOf(large), 5);

    EXPECT_EQ(FileSizeOf(sandbox.filePath(QStringLiteral("vanished.jpg"))), 0);
}

} // namespace
} // namespace orvinet::test
