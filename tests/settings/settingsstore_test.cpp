/*
 * Writes and reads settings through SettingsStore and checks the INI file it leaves, in a sandbox
 * that StoreTest provides. Parameterized groups cover texts with INI syntax in them, numbers in
 * several notations, values of foreign types and damaged files; the other tests cover key names,
 * paths, links, failing writes and quick changes. Many results are checked a second way, by a
 * plain QSettings or by comparing bytes. Failures arrive as an Error, whose message errorOf()
 * returns so that the exact text can be compared.
 */
#include <functional>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QVariant>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "base/error.h"
#include "settings/settingsstore.h"
#include "storetestsupport.h"

using namespace orvinet;
using orvinet::test::errorOf;
using orvinet::test::FileSizeLimit;
using orvinet::test::StoreTest;

namespace {

const QString kMain = QStringLiteral("formMain");
const QString kHtml = QStringLiteral("formHTML");

} // namespace

// Texts the INI syntax gives a meaning to must come back as they went in, as one string each.
class StoreTextRoundTrip : public StoreTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(StoreTextRoundTrip, TextComesBackExactlyAsOneString)
{
    const QString text = GetParam();
    SettingsStore store;
    store.WriteTextValue(kHtml, QStringLiteral("Footer"), text);
    // This second write changes a file that already holds the text, so the text also has to
    // survive a later change to its own section.
    store.WriteTextValue(kHtml, QStringLiteral("Header"), QStringLiteral("next"));

    // A new SettingsStore does the reading, so the answer cannot come from anything kept in the
    // object that wrote it.
    EXPECT_EQ(SettingsStore().ReadTextValue(kHtml, QStringLiteral("Footer"), QStringLiteral("default")), text);
    EXPECT_EQ(SettingsStore().ReadTextValue(kHtml, QStringLiteral("Header"), QString()), u"next"_qs);
    // Another reader of the file sees a plain string too.
    const QSettings raw(storePath(), QSettings::IniFormat);
    // An unquoted comma would make QSettings return a list of strings, so the type is checked as
    // well.
    EXPECT_EQ(raw.value(QStringLiteral("formHTML/Footer")).metaType().id(), QMetaType::QString);
}

// A leading @ marks a typed value in the INI format of QSettings, so plain texts such as
// "@Invalid()" must not be taken for one. The text with a zero character is given its length, 3 +
// 1 + 6 = 10, because a length found by searching for the end would stop after "nul".
INSTANTIATE_TEST_SUITE_P(NastyTexts, StoreTextRoundTrip,
    ::testing::Values(u""_qs, u"a,b"_qs, u"a, b"_qs, u","_qs, u" leading"_qs, u"trailing "_qs, u"   "_qs,
        u"#not a comment"_qs, u";not a comment"_qs, u"a;b"_qs, u"x=y"_qs, u"="_qs, u"\\"_qs, u"C:\\Program Files\\"_qs,
        u"\\\\server\\share\\x41"_qs, u"\"quoted\""_qs, u"\""_qs, u"it's"_qs, u"JPEG ファイル カタログ　全角"_qs,
        u"line one\r\nline two\r\n"_qs, u"\r\n\r\n"_qs, u"lone\nLF and lone\rCR"_qs, u"\ttab"_qs,
        u"@Variant(\\0\\0\\0\\x2)"_qs, u"@ByteArray(x)"_qs, u"@Invalid()"_qs, u"@@"_qs, u"@"_qs, u"[formMain]"_qs,
        u"%41%"_qs, u"\u0001\u001f\u007f"_qs, QStringView(u"nul\0inside", 10).toString(),
        u"<BODY BGCOLOR=\"#FFFFFF\" TEXT='black'>"_qs, u"😀 beyond the BMP"_qs));

class SettingsStoreTest : public StoreTest
{
};

TEST_F(SettingsStoreTest, NothingStoredGivesTheDefaultsAndCreatesNothing)
{
    SettingsStore store;
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, u"_"_qs), u"_"_qs);
    EXPECT_EQ(store.ReadNumberValue(kMain, u"IgnoreX"_qs, 200), 200);
    EXPECT_TRUE(store.ReadFlagValue(kHtml, u"NameInfo"_qs, true));
    // Reading must not create the file, not even an empty one.
    EXPECT_FALSE(storeExists());
}

TEST_F(SettingsStoreTest, ValuesAreStoredInTheirTextForms)
{
    SettingsStore store;
    // The smallest 32-bit number is written as a subtraction because 2147483648 itself does not
    // fit an int.
    store.WriteNumberValue(kMain, u"IgnoreX"_qs, -2147483647 - 1);
    store.WriteNumberValue(kMain, u"IgnoreY"_qs, 10);
    store.WriteFlagValue(kMain, u"Warning"_qs, true);
    store.WriteFlagValue(kHtml, u"PageNum"_qs, false);
    store.WriteTextValue(kHtml, u"Title"_qs, u"T"_qs);

    // Opened after the last write, so it sees all five values. Numbers and flags are stored as
    // decimal text, true as "1" and false as "0".
    const QSettings raw(storePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"formMain/IgnoreX"_qs), QVariant(u"-2147483648"_qs));
    EXPECT_EQ(raw.value(u"formMain/IgnoreY"_qs), QVariant(u"10"_qs));
    EXPECT_EQ(raw.value(u"formMain/Warning"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(raw.value(u"formHTML/PageNum"_qs), QVariant(u"0"_qs));
    EXPECT_EQ(raw.value(u"formHTML/Title"_qs), QVariant(u"T"_qs));
    EXPECT_EQ(store.ReadNumberValue(kMain, u"IgnoreX"_qs, 0), -2147483647 - 1);
}

// A number stored by hand or by another tool.
struct StoredNumberCase
{
    // Goes into the file as it stands, right after "Column=", so quotes in it are INI syntax and
    // not part of the value.
    const char* stored;
    qint32 expected; // with the default 77
};

// WithParamInterface adds just the parameter; StoreTest already brings the ::testing::Test base,
// which TestWithParam would bring in a second time.
class StoredNumber : public StoreTest, public ::testing::WithParamInterface<StoredNumberCase>
{
};

TEST_P(StoredNumber, ReadsAsTheTextSays)
{
    writeStore(QByteArray("[formHTML]\nColumn=") + GetParam().stored + '\n');
    EXPECT_EQ(SettingsStore().ReadNumberValue(kHtml, u"Column"_qs, 77), GetParam().expected) << GetParam().stored;
}

// Both 0x and $ introduce hexadecimal digits. A quoted space before a decimal number is accepted,
// but before 0x it gives the default. Decimal 2147483648 is one past the largest qint32 and gives
// the default too, while 0xFFFFFFFF is taken as a 32-bit pattern and becomes -1.
INSTANTIATE_TEST_SUITE_P(Texts, StoredNumber,
    ::testing::Values(StoredNumberCase { "10", 10 }, StoredNumberCase { "0x0A", 10 }, StoredNumberCase { "0X1f", 31 },
        StoredNumberCase { "$0A", 10 }, StoredNumberCase { "-12", -12 }, StoredNumberCase { "\" 7\"", 7 },
        StoredNumberCase { "0x", 77 }, StoredNumberCase { "0xZZ", 77 }, StoredNumberCase { "\" 0x0A\"", 77 },
        StoredNumberCase { "x", 77 }, StoredNumberCase { "12abc", 77 }, StoredNumberCase { "", 77 },
        StoredNumberCase { "2147483648", 77 }, StoredNumberCase { "0xFFFFFFFF", -1 }));

TEST_F(SettingsStoreTest, FlagsAreNonZeroNumbers)
{
    // PageNum=2 shows that a flag need not be 1. Centering=x is no number, so it follows whichever
    // default is passed, and NoAlt=0x0 shows that flags accept hexadecimal as numbers do.
    writeStore("[formHTML]\nPageNum=2\nDirName=0\nCentering=x\nNoAlt=0x0\n");
    SettingsStore store;
    EXPECT_TRUE(store.ReadFlagValue(kHtml, u"PageNum"_qs, false));
    EXPECT_FALSE(store.ReadFlagValue(kHtml, u"DirName"_qs, true));
    EXPECT_TRUE(store.ReadFlagValue(kHtml, u"Centering"_qs, true));
    EXPECT_FALSE(store.ReadFlagValue(kHtml, u"Centering"_qs, false));
    EXPECT_FALSE(store.ReadFlagValue(kHtml, u"NoAlt"_qs, true));
}

// Values another tool wrote with a type of their own: each read names the value.
struct ForeignValueCase
{
    // The text put after "Left=" in the file, with its INI syntax intact.
    const char* line;
};

class ForeignValue : public StoreTest, public ::testing::WithParamInterface<ForeignValueCase>
{
};

TEST_P(ForeignValue, IsTheWrongDataTypeError)
{
    // Top follows the foreign value to show that one bad value does not spoil its neighbor, even
    // on the same store object after three errors.
    writeStore(QByteArray("[formMain]\nLeft=") + GetParam().line + "\nTop=5\n");
    SettingsStore store;
    const QString expected = u"'Left' のﾃﾞｰﾀ型が不正です"_qs;
    EXPECT_EQ(errorOf([&] { store.ReadTextValue(kMain, u"Left"_qs, QString()); }), expected);
    EXPECT_EQ(errorOf([&] { store.ReadNumberValue(kMain, u"Left"_qs, 0); }), expected);
    EXPECT_EQ(errorOf([&] { store.ReadFlagValue(kMain, u"Left"_qs, false); }), expected);
    EXPECT_EQ(store.ReadNumberValue(kMain, u"Top"_qs, 0), 5);
}

// The first two become lists of strings in QSettings, the others values of the type named after
// the @. The type decides, not the content: a byte array of digits is refused even for a number.
INSTANTIATE_TEST_SUITE_P(Types, ForeignValue,
    ::testing::Values(ForeignValueCase { "a, b" }, ForeignValueCase { "\"a\",\"b\"" },
        ForeignValueCase { "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)" }, ForeignValueCase { "@ByteArray(120)" },
        ForeignValueCase { "@Rect(1 2 3 4)" }, ForeignValueCase { "@Size(3 4)" }));

TEST_F(SettingsStoreTest, AValueWithoutDataReadsAsEmptyText)
{
    // Both keys exist, so a text read returns empty text and not the default "d". Empty text is no
    // number, so the number read falls back to its default 3.
    writeStore("[formMain]\nPostamble=@Invalid()\nPreamble=@ByteArray()\n");
    SettingsStore store;
    EXPECT_EQ(store.ReadTextValue(kMain, u"Postamble"_qs, u"d"_qs), QString());
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), QString());
    EXPECT_EQ(store.ReadNumberValue(kMain, u"Postamble"_qs, 3), 3);
}

TEST_F(SettingsStoreTest, OnlyKeysOfOurOwnAreStored)
{
    // Below a foreign root key, reads quietly give the default, while a write reports that the
    // section could not be created and leaves no file behind.
    SettingsStore other(u"\\software\\SomeoneElse"_qs);
    EXPECT_EQ(other.ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(
        errorOf([&] { other.WriteTextValue(kMain, u"Preamble"_qs, u"x"_qs); }), u"ｷｰ formMain の作成に失敗しました"_qs);
    EXPECT_FALSE(storeExists());

    // Key names ignore letter case; a key below SettingsKey is a section of the file.
    SettingsStore(u"\\SOFTWARE\\dorlesk_mivra"_qs).WriteTextValue(kMain, u"Preamble"_qs, u"p"_qs);
    EXPECT_EQ(
        SettingsStore(u"\\software\\Dorlesk_Mivra\\formMain"_qs).ReadTextValue(u"Sub"_qs, u"V"_qs, u"d"_qs), u"d"_qs);
    // The root here already includes formMain, so "Sub" is a section nested in it. Before this
    // write the same read gave the default, and Preamble in formMain itself must stay as it was.
    SettingsStore(u"\\software\\Dorlesk_Mivra\\formMain"_qs).WriteTextValue(u"Sub"_qs, u"V"_qs, u"v"_qs);
    EXPECT_EQ(SettingsStore().ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), u"p"_qs);
    EXPECT_EQ(
        SettingsStore(u"\\software\\Dorlesk_Mivra\\formMain"_qs).ReadTextValue(u"Sub"_qs, u"V"_qs, u"d"_qs), u"v"_qs);
}

TEST_F(SettingsStoreTest, TheFileIsFoundThroughXdgConfigHome)
{
    // Drops the path the fixture has set, so that settingsFilePath() works it out from the
    // environment. The test asks for the path and writes nothing, since a write could now reach
    // the home folder.
    setSettingsFilePathForTesting(QString());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", sandbox().path().toUtf8());
    EXPECT_EQ(settingsFilePath(), sandbox().filePath(u"Dorlesk_Mivra.ini"_qs));
    // A relative path is passed over, and the result is the same as with the variable unset:
    // .config in the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(settingsFilePath(), QDir::homePath() + u"/.config/Dorlesk_Mivra.ini"_qs);
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFilePath(), QDir::homePath() + u"/.config/Dorlesk_Mivra.ini"_qs);
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(SettingsStoreTest, AStoreInAFolderWithAJapaneseName)
{
    setSettingsFilePathForTesting(sandbox().filePath(u"設定 フォルダ/Dorlesk_Mivra.ini"_qs));
    SettingsStore store;
    // The first write has to create the folder as well as the file; the second finds both in
    // place.
    store.WriteTextValue(kMain, u"Preamble"_qs, u"前"_qs);
    store.WriteTextValue(kMain, u"Postamble"_qs, u"後"_qs);
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, QString()), u"前"_qs);
    EXPECT_EQ(store.ReadTextValue(kMain, u"Postamble"_qs, QString()), u"後"_qs);
    // The exact list also shows that no temporary or lock file stays beside the store.
    EXPECT_EQ(
        QDir(sandbox().filePath(u"設定 フォルダ"_qs)).entryList(QDir::Files), QStringList { u"Dorlesk_Mivra.ini"_qs });
}

TEST_F(SettingsStoreTest, AStoreThatIsALinkStaysALink)
{
    sandbox().makeDir(u"dotfiles"_qs);
    sandbox().writeFile(u"dotfiles/orvinet.ini"_qs, "[formMain]\nPreamble=kept\n");
    // Stops the test if the link cannot be made, as the checks below would then say nothing about
    // links.
    ASSERT_TRUE(QFile::link(sandbox().filePath(u"dotfiles/orvinet.ini"_qs), storePath()));
    SettingsStore store;
    store.WriteTextValue(kMain, u"Postamble"_qs, u"new"_qs);
    // A write that put a new file in place of the link would fail here and cut the store off from
    // the file in dotfiles.
    EXPECT_TRUE(QFileInfo(storePath()).isSymLink());
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, QString()), u"kept"_qs);
    EXPECT_EQ(store.ReadTextValue(kMain, u"Postamble"_qs, QString()), u"new"_qs);
    EXPECT_EQ(QDir(sandbox().filePath(u"dotfiles"_qs)).entryList(QDir::Files), QStringList { u"orvinet.ini"_qs });
}

// Each read sees the file as it is now, however quickly it changes and even when its size stays.
TEST_F(SettingsStoreTest, ReadsFollowEveryWrite)
{
    // One store object serves all rounds, so anything it kept from an earlier read would show up
    // as a wrong value.
    SettingsStore store;
    for (int round = 0; round < 200; ++round) {
        // Every tenth round the store itself writes first: "eve" in rounds 0, 20 and so on, "odd"
        // in rounds 10, 30 and so on. This mixes its own writes with changes made from outside.
        if (round % 10 == 0) {
            const QString value = round % 20 ? u"odd"_qs : u"eve"_qs;
            store.WriteTextValue(kMain, u"Preamble"_qs, value);
            ASSERT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, QString()), value) << round;
        }
        // Both contents have the same length, so the size of the file gives no sign of the change.
        // Odd rounds store "one", even rounds "two".
        writeStore(round % 2 ? "[formMain]\nPostamble=one\n" : "[formMain]\nPostamble=two\n");
        ASSERT_EQ(store.ReadTextValue(kMain, u"Postamble"_qs, QString()), round % 2 ? u"one"_qs : u"two"_qs) << round;
    }
    EXPECT_EQ(QDir(sandbox().path()).entryList(QDir::Files), QStringList { u"Dorlesk_Mivra.ini"_qs });
}

// Failures to write: the error names the section when the write would have created it, else the
// value; the file there is left exactly as it was, and stays so.
TEST_F(SettingsStoreTest, AStoreThatCannotBeCreatedIsReported)
{
    // A regular file has the name of the folder the store needs, so the write can create neither
    // folder nor file.
    sandbox().writeFile(u"config"_qs, "a regular file");
    setSettingsFilePathForTesting(sandbox().filePath(u"config/Dorlesk_Mivra.ini"_qs));
    SettingsStore store;
    EXPECT_EQ(
        errorOf([&] { store.WriteTextValue(kMain, u"Preamble"_qs, u"x"_qs); }), u"ｷｰ formMain の作成に失敗しました"_qs);
    // The same object that failed to write must not hand out the value it could not store.
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(sandbox().readFile(u"config"_qs), QByteArray("a regular file"));
}

TEST_F(SettingsStoreTest, AFullDiskLeavesTheFileAsItWas)
{
    SettingsStore store;
    store.WriteTextValue(kMain, u"Preamble"_qs, u"before"_qs);
    const QByteArray before = storeBytes();
    const QString longText(4000, u'x');
    {
        // Ten spare bytes are far too few for 4000 characters. formMain exists, so its two
        // failures name the value, whether it is old or new; formHTML does not exist yet, so its
        // failure names the section.
        const FileSizeLimit limit(before.size() + 10);
        EXPECT_EQ(errorOf([&] { store.WriteTextValue(kMain, u"Preamble"_qs, longText); }),
            u"'Preamble' の設定に失敗しました"_qs);
        EXPECT_EQ(errorOf([&] { store.WriteTextValue(kMain, u"Postamble"_qs, longText); }),
            u"'Postamble' の設定に失敗しました"_qs);
        EXPECT_EQ(errorOf([&] { store.WriteTextValue(kHtml, u"Title"_qs, longText); }),
            u"ｷｰ formHTML の作成に失敗しました"_qs);
    }
    {
        // Not even a copy of the old file fits.
        const FileSizeLimit limit(before.size() / 2);
        // "b" is shorter than "before", yet the write must fail: a file of about 27 bytes gives a
        // limit of 13, and the section line with Preamble=b needs more than 20.
        EXPECT_EQ(errorOf([&] { store.WriteTextValue(kMain, u"Preamble"_qs, u"b"_qs); }),
            u"'Preamble' の設定に失敗しました"_qs);
    }
    // Both limits have ended with their blocks, so a write put off until now would succeed and
    // change the bytes.
    EXPECT_EQ(storeBytes(), before);
    // The values that failed are not written later behind the program's back, not even by a read.
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), u"before"_qs);
    EXPECT_EQ(store.ReadTextValue(kMain, u"Postamble"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(store.ReadTextValue(kHtml, u"Title"_qs, u"d"_qs), u"d"_qs);
    // Compared again because the reads in between could have triggered a delayed write.
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(QDir(sandbox().path()).entryList(QDir::Files), QStringList { u"Dorlesk_Mivra.ini"_qs });
}

// Files the store cannot read whole are read as far as they go and never rewritten.
struct DamagedStoreCase
{
    // Shown in messages and turned into the last part of the test's name.
    const char* name;
    QByteArray bytes;
    const char* preamble; // what a read of formMain/Preamble gives, default "d"
};

// Prints the short name, so that a message does not list the fields with up to 4096 raw bytes.
void PrintTo(const DamagedStoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedStore : public StoreTest, public ::testing::WithParamInterface<DamagedStoreCase>
{
};

TEST_P(DamagedStore, ReadsWhatItCanAndRefusesToWrite)
{
    writeStore(GetParam().bytes);
    SettingsStore store;
    EXPECT_EQ(store.ReadTextValue(kMain, u"Preamble"_qs, u"d"_qs), QString::fromUtf8(GetParam().preamble));
    // None of the files holds a readable IgnoreX, so the default comes back and the damage raises
    // no error on reading.
    EXPECT_EQ(store.ReadNumberValue(kMain, u"IgnoreX"_qs, 200), 200);
    // The message is left open because it depends on the file: where formMain could be read the
    // value is named, otherwise the section.
    EXPECT_NE(errorOf([&] { store.WriteTextValue(kMain, u"Preamble"_qs, u"x"_qs); }), u"(no error)"_qs);
    EXPECT_EQ(errorOf([&] { store.WriteNumberValue(u"formLogViewer"_qs, u"Left"_qs, 1); }),
        u"ｷｰ formLogViewer の作成に失敗しました"_qs);
    EXPECT_EQ(storeBytes(), GetParam().bytes);
}

// The seed is fixed, so the random bytes are the same in each run. In the three "kept" cases
// Preamble stands before the damage, which is why it can still be read.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
    ::testing::Values(DamagedStoreCase { "random bytes", orvinet::test::randomBytes(4096, 4), "d" },
        DamagedStoreCase { "unclosed section", "[formMain]\nPreamble=kept\n[formHTML\nTitle=t\n", "kept" },
        DamagedStoreCase { "line without value", "[formMain]\nPreamble=kept\nthis is no setting\n", "kept" },
        DamagedStoreCase { "not UTF-8", "[formMain]\nPreamble=kept\nPostamble=caf\xe9\n", "kept" },
        DamagedStoreCase { "binary zeros", QByteArray(300, '\0'), "d" }),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "not UTF-8"
        // becomes "not_UTF_8".
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_').replace(u'-', u'_');
        return name.toStdString();
    });

// Whatever the file holds, a write either keeps every value of it or leaves it byte for byte.
// Files made of lines and of the characters the INI syntax gives a meaning to, each compared
// with a fresh parse by QSettings.
TEST_F(SettingsStoreTest, AWriteKeepsEveryValueOrLeavesTheFile)
{
    // Whole lines, broken lines and single characters. "k3=a\" ends in a backslash and "k4="open"
    // leaves its quote unclosed, so what follows them can become part of the value.
    const QByteArray pieces[] = { "[formMain]", "[formHTML", "[s]x", "Left=1", "k = \"a;b\"", "k2=a, b", ";c=d", "junk",
        "k3=a\\", "k4=\"open", "", " ", "k5=\\\r\nv", "=", "k6=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", "[", "]", "\"",
        "\\", ";", "=", "a", "\t", "\xe6\x97\xa5" };
    // The empty break joins a piece to the next one on the same line, which gives mixtures that
    // the list itself does not contain.
    const QByteArray breaks[] = { "\n", "\r\n", "\r", "" };
    // The fixed seed gives the same files in every run, so a failing round can be repeated.
    QRandomGenerator generator(11);
    int written = 0;
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        // The upper bound is excluded, so a file has one to seven pieces.
        const int count = int(generator.bounded(1, 8));
        for (int i = 0; i < count; ++i)
            text += pieces[generator.bounded(int(std::size(pieces)))]
                + breaks[generator.bounded(int(std::size(breaks)))];
        const auto freshContents = [&](const QByteArray& bytes) {
            // Round and size in the name give the text before and after the write separate files
            // whenever their sizes differ. QSettings objects on the same path share their data, so
            // one name for both could mix the two parses.
            const QString path = sandbox().filePath(QStringLiteral("parse%1-%2.ini").arg(round).arg(bytes.size()));
            sandbox().writeFile(QFileInfo(path).fileName(), bytes);
            QSettings settings(path, QSettings::IniFormat);
            QMap<QString, QVariant> contents;
            for (const QString& key : settings.allKeys())
                contents.insert(key, settings.value(key));
            // The status is taken after the keys have been read, so it covers the whole parse.
            return std::make_pair(settings.status() == QSettings::NoError, contents);
        };
        const auto [qtReadsIt, before] = freshContents(text);

        const QString name = QStringLiteral("case%1.ini").arg(round);
        sandbox().writeFile(name, text);
        setSettingsFilePathForTesting(sandbox().filePath(name));
        try {
            // No piece can produce the section formLogViewer, so this write adds a new section and
            // a new value in every round.
            SettingsStore().WriteTextValue(u"formLogViewer"_qs, u"Top"_qs, u"1"_qs);
        } catch (const Error&) {
            ++refused;
            // After a refusal the file must match byte for byte; the text is shown as hex because
            // it may hold line breaks and tabs.
            EXPECT_EQ(sandbox().readFile(name), text) << text.toHex().toStdString();
            continue;
        }
        ++written;
        // A write may succeed only on a file that QSettings parsed without an error.
        EXPECT_TRUE(qtReadsIt) << text.toHex().toStdString();
        auto expected = before;
        expected.insert(u"formLogViewer/Top"_qs, u"1"_qs);
        // The maps must match in full: the old values with their types, plus the one new entry,
        // and nothing else.
        EXPECT_EQ(freshContents(sandbox().readFile(name)).second, expected) << text.toHex().toStdString();
    }
    // Guards the test itself: each outcome must come up in more than 30 of the 200 rounds, or one
    // of the two branches would hardly be tried.
    EXPECT_GT(written, 30);
    EXPECT_GT(refused, 30);
}
