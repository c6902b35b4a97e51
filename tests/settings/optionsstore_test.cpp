/*
 * Checks how options travel between memory and the settings file. saveOptions takes the values of
 * one section from a MapOptionsSource, loadOptions hands them one at a time to a target, and
 * loadStoredOptions fills a MapOptionsSource from both sections. RecordingTarget notes what
 * arrives and in which order, to be compared with the order lists and with firstStartValues. The
 * tests also compare the file's bytes before and after, since loading must not write and a failed
 * save must leave the file as it was. A new option needs a place in a load list, a write list and
 * firstStartValues.
 */
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "base/error.h"
#include "settings/optionsstore.h"
#include "settings/regutl.h"
#include "storetestsupport.h"

using namespace orvinet;
using orvinet::test::errorOf;
using orvinet::test::FileSizeLimit;
using orvinet::test::StoreTest;

namespace {

// Each window loads its values in this order.
const std::vector<std::string> kMainLoadOrder
    = { "ThumbX", "ThumbY", "ThumDirName", "Preamble", "Postamble", "Drive", "Directory", "IgnoreX", "IgnoreY",
          "Warning", "AutoRotate", "OnlyChanged", "ConvertToSrgb", "OpenCatalogWhenDone", "SmoothThumbnails", "HeifPictures", "Recursive" };
// The order shows when a value is refused: loading stops there, and the window has received only
// the names before it. With a bad Row these are Title, Comment and Column.
const std::vector<std::string> kHtmlLoadOrder = { "Title", "Comment", "Column", "Row", "IndexName", "IndexExt",
    "MaintainerName", "MaintainerEmail", "HEADBlock", "BODYOption", "TABLEOption", "TROption", "TDOption", "Header",
    "Footer", "ImgHTML", "SingleMultiPage", "PageNum", "DirName", "Centering", "ImgBorder", "NewPage", "NoAlt",
    "CreateImgHTML", "NameInfo", "FileSizeInfo", "PictureSizeInfo", "NumberingInfo", "DateAndTime", "PageStyle",
    "DisplaySize", "LinkOriginal", "SortOrder", "DateTakenInfo", "CameraInfo", "TitleInfo" };
// ... and the store writes them in this order.
const std::vector<std::string> kMainWriteOrder
    = { "Preamble", "Postamble", "ThumDirName", "Drive", "Directory", "ThumbX", "ThumbY", "Warning", "IgnoreX",
          "IgnoreY", "AutoRotate", "OnlyChanged", "ConvertToSrgb", "OpenCatalogWhenDone", "SmoothThumbnails", "HeifPictures", "Recursive" };
// Differs from the load order in one place: ImgHTML is written before Header and Footer but loaded
// after them.
const std::vector<std::string> kHtmlWriteOrder = { "Title", "Comment", "Column", "Row", "IndexName", "IndexExt",
    "MaintainerName", "MaintainerEmail", "HEADBlock", "BODYOption", "TABLEOption", "TROption", "TDOption", "ImgHTML",
    "Header", "Footer", "SingleMultiPage", "PageNum", "DirName", "Centering", "ImgBorder", "NewPage", "NoAlt",
    "CreateImgHTML", "NameInfo", "FileSizeInfo", "PictureSizeInfo", "NumberingInfo", "DateAndTime", "PageStyle",
    "DisplaySize", "LinkOriginal", "SortOrder", "DateTakenInfo", "CameraInfo", "TitleInfo" };

// Gives the load order only; the write order is compared with the option table itself.
const std::vector<std::string>& loadOrder(OptionSection section)
{
    return section == OptionSection::Main ? kMainLoadOrder : kHtmlLoadOrder;
}

// What a first start shows.
std::map<std::string, QString> firstStartValues()
{
    // Holds both sections in one map, which works because no option name occurs in both. Directory
    // depends on the user running the tests, so it is asked for here and not written as a fixed
    // text.
    std::map<std::string, QString> values = { { "ThumbX", u"160"_qs }, { "ThumbY", u"120"_qs },
        { "ThumDirName", u"nailes"_qs }, { "Preamble", u"_"_qs }, { "Postamble", QString() }, { "Drive", u"/"_qs },
        { "Directory", QDir::homePath() }, { "IgnoreX", u"200"_qs }, { "IgnoreY", u"200"_qs }, { "Warning", u"0"_qs },
        { "AutoRotate", u"1"_qs }, { "OnlyChanged", u"0"_qs }, { "ConvertToSrgb", u"1"_qs },
        { "OpenCatalogWhenDone", u"0"_qs }, { "SmoothThumbnails", u"0"_qs }, { "HeifPictures", u"1"_qs }, { "Recursive", u"0"_qs }, { "Title", u"JPEG File Catalog"_qs },
        { "Column", u"5"_qs }, { "Row", u"4"_qs }, { "IndexName", u"index"_qs }, { "IndexExt", u"html"_qs },
        { "SingleMultiPage", u"0"_qs }, { "NameInfo", u"1"_qs }, { "DateAndTime", u"1"_qs }, { "PageStyle", u"0"_qs },
        { "DisplaySize", u"2048"_qs }, { "LinkOriginal", u"1"_qs }, { "SortOrder", u"0"_qs } };
    // These start empty. They are entered all the same, because a test looks names up with at(),
    // which throws for a missing one.
    for (const char* name : { "Comment", "MaintainerName", "MaintainerEmail", "HEADBlock", "BODYOption", "TABLEOption",
             "TROption", "TDOption", "ImgHTML", "Header", "Footer" })
        values[name] = QString();
    for (const char* name : { "PageNum", "DirName", "Centering", "ImgBorder", "NewPage", "NoAlt", "CreateImgHTML",
             "FileSizeInfo", "PictureSizeInfo", "NumberingInfo", "DateTakenInfo", "CameraInfo", "TitleInfo" })
        values[name] = u"0"_qs;
    return values;
}

// Stands in for a window. The list keeps order and repeats, which the map alone would lose: an
// option handed over twice would show as an extra name.
class RecordingTarget : public OptionsTarget
{
public:
    void setOptionText(const OptionField& field, const QString& text) override
    {
        names.emplace_back(field.name);
        values[std::string(field.name)] = text;
    }
    std::vector<std::string> names;
    std::map<std::string, QString> values;
};

// The names of one section in the order optionFields() has them, which is the order the lists
// above call the write order.
std::vector<std::string> tableOrder(OptionSection section)
{
    std::vector<std::string> names;
    for (const auto& field : optionFields()) {
        if (field.section == section)
            names.emplace_back(field.name);
    }
    return names;
}

} // namespace

class OptionsStoreTest : public StoreTest
{
};

// The table follows the write order, so loading can't simply walk it: the load order has to come
// from somewhere else. The store is empty here, which also shows that options with nothing stored
// are still handed over.
TEST_F(OptionsStoreTest, SectionsLoadAndWriteInTheirOwnOrders)
{
    EXPECT_EQ(tableOrder(OptionSection::Main), kMainWriteOrder);
    EXPECT_EQ(tableOrder(OptionSection::Html), kHtmlWriteOrder);
    SettingsStore store;
    for (const auto section : { OptionSection::Main, OptionSection::Html }) {
        RecordingTarget target;
        loadOptions(store, section, target);
        EXPECT_EQ(target.names, loadOrder(section));
    }
}

// Every field of both records and the program-wide values goes through the file and comes back
// exactly, however awkward its text.
TEST_F(OptionsStoreTest, EveryFieldRoundTripsExactly)
{
    // Texts that an INI file could mangle: line ends, outer blanks, commas that QSettings reads as
    // a list, comment and quote characters, a backslash at the end, and a leading @ that QSettings
    // uses for typed values.
    const QString texts[] = { u"line one\r\nline two\r\n"_qs, u"  blanks before and after  "_qs, u"a,b, c"_qs,
        u"#not;a=comment \\ \"q\" 'q'"_qs, u"JPEG ファイル カタログ"_qs, QString(), u"C:\\Pictures\\"_qs,
        u"@Variant(\\0)"_qs, u"<TD ALIGN=\"center\">"_qs };
    MapOptionsSource saved;
    int i = 0;
    // i counts fields of every kind, so neighbouring fields get different values and a mix-up
    // between two of them is likely to show.
    for (const auto& field : optionFields()) {
        QString value;
        switch (field.kind) {
        case OptionKind::Text:
        case OptionKind::MultiLineText:
            value = texts[i % std::size(texts)];
            // An empty text need not come back empty: IndexName stored as empty loads as its
            // default "index". Fields with a minimum therefore get another awkward text in its
            // place.
            if (field.minimum && value.isEmpty())
                value = u",=;"_qs;
            break;
        // Saving turns this text into a number and back, so only a plain decimal returns
        // unchanged; "$10" would come back as "16". The values are negative to show that the sign
        // survives.
        case OptionKind::IntegerText:
            value = QString::number(-40 - i);
            break;
        // Starts at the lowest value of the field's range, 16 bits where there is a minimum and 32
        // bits otherwise. The 32-bit one is written as a subtraction because 2147483648 does not
        // fit an int.
        case OptionKind::Integer:
            value = field.minimum ? QString::number(-32768 + i) : QString::number(-2147483647 - 1 + i);
            break;
        // -1 means that no item is chosen. It is the lowest index that loads unchanged, as -3
        // would come back as -1.
        case OptionKind::ItemIndex:
            value = u"-1"_qs;
            break;
        // The opposite of the default, so a flag that was never stored, and loads as its default,
        // fails the comparison.
        case OptionKind::Flag:
            value = defaultText(field) == u"1"_qs ? u"0"_qs : u"1"_qs;
            break;
        // Drives are cut to one character, and saving also changes a letter's case: "C:\\" is
        // stored as "c". A slash passes through both unchanged.
        case OptionKind::DriveLetter:
            value = u"/"_qs;
            break;
        }
        saved.set(field, value);
        ++i;
    }
    SettingsStore store;
    saveOptions(store, OptionSection::Main, saved);
    saveOptions(store, OptionSection::Html, saved);

    // Each section is loaded into a target of its own and compared only with its own fields, since
    // loadOptions hands over one section at a time.
    for (const auto section : { OptionSection::Main, OptionSection::Html }) {
        RecordingTarget loaded;
        loadOptions(store, section, loaded);
        for (const auto& field : optionFields()) {
            if (field.section == section) {
                EXPECT_EQ(loaded.values[std::string(field.name)], saved.optionText(field)) << field.name;
            }
        }
    }
}

// One state of the file and what a window must get from it. No file at all (nullopt) and an empty
// file are different cases. An empty error means that loading succeeds, and loadedBeforeError
// counts only when it does not.
struct LoadCase
{
    const char* name;
    std::optional<QByteArray> file;
    OptionSection section;
    std::map<std::string, QString> changed; // from the first-start values
    QString error = {};
    std::size_t loadedBeforeError = 0;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredOptionsLoad : public StoreTest, public ::testing::WithParamInterface<LoadCase>
{
};

// Expects the first-start values with the case's changes laid over them, so a case lists only what
// its file alters.
TEST_P(StoredOptionsLoad, GivesTheWindowWhatTheStoreSays)
{
    const LoadCase& c = GetParam();
    if (c.file)
        writeStore(*c.file);
    SettingsStore store;
    RecordingTarget target;
    EXPECT_EQ(errorOf([&] { loadOptions(store, c.section, target); }), c.error.isEmpty() ? u"(no error)"_qs : c.error);

    const auto& order = loadOrder(c.section);
    // After an error only the options ahead of the refused one have arrived. For IgnoreX these are
    // the seven from ThumbX to Directory.
    const std::size_t expectedCount = c.error.isEmpty() ? order.size() : c.loadedBeforeError;
    EXPECT_EQ(target.names, std::vector<std::string>(order.begin(), order.begin() + expectedCount));
    auto expected = firstStartValues();
    for (const auto& [name, value] : c.changed)
        expected[name] = value;
    // Goes through the names that arrived, not the whole map, because after an error the rest were
    // never set.
    for (const auto& name : target.names)
        EXPECT_EQ(target.values[name], expected[name]) << name;
    // Loading must leave the file byte for byte as it was, and must not create one where there was
    // none.
    if (c.file)
        EXPECT_EQ(storeBytes(), *c.file);
    else
        EXPECT_FALSE(storeExists());
}

// Numbers may be hexadecimal, so 0x0A gives 10. An index is limited to its ends, 5 to 1 and -3 to
// -1, but a 16-bit number out of range is an error. A flag that is no number takes its default:
// with "x" stored, PageNum gives 0 and NameInfo 1. ThumbX and ThumbY are handed over as typed,
// "abc" included, and are checked only when saved. A list or typed value where a single text
// belongs is refused with the option's name.
INSTANTIATE_TEST_SUITE_P(Cases, StoredOptionsLoad,
    ::testing::Values(LoadCase { "nothing stored, main", std::nullopt, OptionSection::Main, {} },
        LoadCase { "nothing stored, catalog", std::nullopt, OptionSection::Html, {} },
        LoadCase { "empty store", QByteArray(), OptionSection::Html, {} },
        LoadCase { "hexadecimal column", "[formHTML]\nColumn=0x0A\n", OptionSection::Html, { { "Column", u"10"_qs } } },
        LoadCase { "flag of 2", "[formHTML]\nPageNum=2\n", OptionSection::Html, { { "PageNum", u"1"_qs } } },
        LoadCase { "flags that are no number", "[formHTML]\nPageNum=x\nNameInfo=x\n", OptionSection::Html, {} },
        LoadCase { "several pages of 5", "[formHTML]\nSingleMultiPage=5\n", OptionSection::Html,
            { { "SingleMultiPage", u"1"_qs } } },
        LoadCase { "no page item of -3", "[formHTML]\nSingleMultiPage=-3\n", OptionSection::Html,
            { { "SingleMultiPage", u"-1"_qs } } },
        LoadCase { "column of 70000", "[formHTML]\nColumn=70000\n", OptionSection::Html, {}, u"範囲ﾁｪｯｸｴﾗｰ"_qs, 2 },
        LoadCase { "row below 16 bits", "[formHTML]\nRow=-32769\n", OptionSection::Html, {}, u"範囲ﾁｪｯｸｴﾗｰ"_qs, 3 },
        LoadCase { "16-bit ends", "[formHTML]\nColumn=32767\nRow=-32768\n", OptionSection::Html,
            { { "Column", u"32767"_qs }, { "Row", u"-32768"_qs } } },
        LoadCase { "empty page file name", "[formHTML]\nIndexName=\nIndexExt=\nTitle=\n", OptionSection::Html,
            { { "Title", QString() } } },
        LoadCase { "box sizes as typed", "[formMain]\nThumbX=abc\nThumbY=0x10\n", OptionSection::Main,
            { { "ThumbX", u"abc"_qs }, { "ThumbY", u"0x10"_qs } } },
        LoadCase {
            "drive of several letters", "[formMain]\nDrive=Qwerty\n", OptionSection::Main, { { "Drive", u"Q"_qs } } },
        LoadCase { "empty drive", "[formMain]\nDrive=\n", OptionSection::Main, {} },
        LoadCase { "program-wide values", "[formMain]\nIgnoreX=0x10\nIgnoreY=-5\nWarning=0x1\n", OptionSection::Main,
            { { "IgnoreX", u"16"_qs }, { "IgnoreY", u"-5"_qs }, { "Warning", u"1"_qs } } },
        LoadCase { "texts as stored", "[formHTML]\nTitle=\"  My, catalog \"\nHeader=a\\r\\nb\n", OptionSection::Html,
            { { "Title", u"  My, catalog "_qs }, { "Header", u"a\r\nb"_qs } } },
        LoadCase { "another window's values", "[formHTML]\nThumbX=50\n[formLogViewer]\nPreamble=x\n",
            OptionSection::Main, {} },
        LoadCase { "a list", "[formHTML]\nRow=1, 2\n", OptionSection::Html, {}, u"'Row' のﾃﾞｰﾀ型が不正です"_qs, 3 },
        LoadCase { "a number of another tool", "[formMain]\nIgnoreX=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n",
            OptionSection::Main, {}, u"'IgnoreX' のﾃﾞｰﾀ型が不正です"_qs, 7 },
        LoadCase { "random bytes", orvinet::test::randomBytes(4096, 7), OptionSection::Main, {} }),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "empty store" becomes
        // "empty_store". Two names that differ only in punctuation would collide. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Saving is all or nothing as far as bad numbers go: the first attempt must not even create the
// file.
TEST_F(OptionsStoreTest, NumbersAreConvertedBeforeAnythingIsWritten)
{
    SettingsStore store;
    MapOptionsSource options;
    options.set("ThumbX", u"12x"_qs);
    EXPECT_EQ(errorOf([&] { saveOptions(store, OptionSection::Main, options); }), u"'12x' は整数ではありません"_qs);
    EXPECT_FALSE(storeExists());

    options.set("ThumbX", u"100"_qs);
    saveOptions(store, OptionSection::Main, options);
    const QByteArray before = storeBytes();
    // Preamble comes first in the write order and ThumbY after it. Were each value written as soon
    // as it was converted, the new Preamble would be in the file by the time ThumbY failed.
    options.set("Preamble", u"changed"_qs);
    options.set("ThumbY", u""_qs);
    EXPECT_EQ(errorOf([&] { saveOptions(store, OptionSection::Main, options); }), u"'' は整数ではありません"_qs);
    EXPECT_EQ(storeBytes(), before);
}

// A first run makes the key; at exit every window's section holds every value, each a string in
// the store's text forms.
TEST_F(OptionsStoreTest, AFirstRunLeavesEveryValueAsText)
{
    const QString key = QString::fromUtf16(SettingsKey);
    RegMakeKey(key);
    SettingsStore store;
    MapOptionsSource options;
    // Values as a user might type them, each with one stored form: " 12" becomes 12, "$10" is
    // hexadecimal for 16, "C:\\" becomes c, a flag of 2 becomes 1, one of x becomes 0, and "+7"
    // becomes 7.
    options.set("ThumbX", u" 12"_qs);
    options.set("ThumbY", u"$10"_qs);
    options.set("Drive", u"C:\\"_qs);
    options.set("PageNum", u"2"_qs);
    options.set("NoAlt", u"x"_qs);
    options.set("Column", u"+7"_qs);
    saveOptions(store, OptionSection::Html, options);
    saveOptions(store, OptionSection::Main, options);
    for (const char* window : { "formMain", "formHTML" })
        EXPECT_TRUE(RegKeyExists(key + u'\\' + QLatin1StringView(window))) << window;

    // Reads the file with plain QSettings, so that the check does not depend on the store's own
    // way of reading.
    QSettings raw(settingsFilePath(), QSettings::IniFormat);
    raw.beginGroup(u"formMain"_qs);
    // The count shows that options never set, such as IgnoreX, are written too, with their
    // defaults.
    EXPECT_EQ(raw.childKeys().size(), qsizetype(kMainWriteOrder.size()));
    EXPECT_EQ(raw.value(u"ThumbX"_qs), QVariant(u"12"_qs));
    EXPECT_EQ(raw.value(u"ThumbY"_qs), QVariant(u"16"_qs));
    EXPECT_EQ(raw.value(u"Drive"_qs), QVariant(u"c"_qs));
    EXPECT_EQ(raw.value(u"IgnoreX"_qs), QVariant(u"200"_qs));
    EXPECT_EQ(raw.value(u"Warning"_qs), QVariant(u"0"_qs));
    raw.endGroup();
    raw.beginGroup(u"formHTML"_qs);
    EXPECT_EQ(raw.childKeys().size(), qsizetype(kHtmlWriteOrder.size()));
    EXPECT_EQ(raw.value(u"PageNum"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(raw.value(u"NoAlt"_qs), QVariant(u"0"_qs));
    EXPECT_EQ(raw.value(u"Column"_qs), QVariant(u"7"_qs));
    EXPECT_EQ(raw.value(u"NameInfo"_qs), QVariant(u"1"_qs));
    raw.endGroup();
    // Runs after endGroup, so allKeys covers both sections. A value written as a list or in a
    // typed @ form would come back as another type than QString.
    for (const QString& name : raw.allKeys())
        EXPECT_EQ(raw.value(name).metaType().id(), QMetaType::QString) << name.toStdString();
}

// A write that fails halfway must not cost the user the options stored before.
TEST_F(OptionsStoreTest, AFullDiskLeavesTheStoredOptionsAsTheyWere)
{
    SettingsStore store;
    MapOptionsSource options;
    options.set("Title", u"first"_qs);
    saveOptions(store, OptionSection::Html, options);
    const QByteArray before = storeBytes();
    options.set("Title", QString(5000, u'x'));
    {
        // The limit leaves 100 bytes beyond the present file, far too few for a Title of 5000
        // characters. The block ends the limit before the file is read again.
        const FileSizeLimit limit(before.size() + 100);
        EXPECT_EQ(
            errorOf([&] { saveOptions(store, OptionSection::Html, options); }), u"'Title' の設定に失敗しました"_qs);
    }
    EXPECT_EQ(storeBytes(), before);
    // Loads through the same store object that failed to save: the refused Title must not linger
    // in it, nor reach the file later.
    RecordingTarget loaded;
    loadOptions(store, OptionSection::Html, loaded);
    EXPECT_EQ(loaded.values["Title"], u"first"_qs);
    EXPECT_EQ(storeBytes(), before);
}

// An unreadable file counts as nothing stored when read, so the program can start, but saving over
// it is refused, as it may hold something the user wants back.
TEST_F(OptionsStoreTest, AStoreOfRandomBytesIsNeitherReadNorOverwritten)
{
    const QByteArray garbage = orvinet::test::randomBytes(8192, 12);
    writeStore(garbage);
    SettingsStore store;
    MapOptionsSource options;
    loadStoredOptions(options);
    const auto defaults = firstStartValues();
    for (const auto& field : optionFields())
        EXPECT_EQ(options.optionText(field), defaults.at(std::string(field.name))) << field.name;
    // Only the presence of an error is checked, not its text.
    EXPECT_NE(errorOf([&] { saveOptions(store, OptionSection::Main, options); }), u"(no error)"_qs);
    EXPECT_NE(errorOf([&] { saveOptions(store, OptionSection::Html, options); }), u"(no error)"_qs);
    EXPECT_EQ(storeBytes(), garbage);
}

// The batch command starts from the stored options and never writes the store.
TEST_F(OptionsStoreTest, StoredOptionsAreOnlyRead)
{
    // The folder does not exist either. Reading must give the defaults without creating the folder
    // or the file.
    setSettingsFilePathForTesting(sandbox().filePath(u"missing/Dorlesk_Mivra.ini"_qs));
    MapOptionsSource nothing;
    loadStoredOptions(nothing);
    EXPECT_EQ(nothing.text("Column"), u"5"_qs);
    EXPECT_FALSE(QFileInfo::exists(sandbox().filePath(u"missing"_qs)));

    setSettingsFilePathForTesting(storePath());
    // One example of each fallback: Column is hexadecimal, the empty IndexName gives "index",
    // Drive keeps only its first letter, and Row is absent and gives 4. The sections stand in the
    // reverse of the order they are saved in elsewhere.
    const QByteArray stored = "[formHTML]\nColumn=0x0A\nIndexName=\nTitle=t\n[formMain]\nDrive=Zed\nIgnoreX=7\n";
    writeStore(stored);
    // Taken before loading, since equal bytes alone would not reveal a file rewritten with the
    // same content.
    const QDateTime modified = QFileInfo(storePath()).lastModified();
    MapOptionsSource options;
    loadStoredOptions(options);
    EXPECT_EQ(options.text("Column"), u"10"_qs);
    EXPECT_EQ(options.text("IndexName"), u"index"_qs);
    EXPECT_EQ(options.text("Title"), u"t"_qs);
    EXPECT_EQ(options.text("Drive"), u"Z"_qs);
    EXPECT_EQ(options.integer("IgnoreX"), 7);
    EXPECT_EQ(options.text("Row"), u"4"_qs);
    EXPECT_EQ(storeBytes(), stored);
    EXPECT_EQ(QFileInfo(storePath()).lastModified(), modified);

    // Unlike random bytes, this is a readable file with a typed value in it, so the load fails
    // with the option's name and does not fall back to the default.
    writeStore("[formHTML]\nRow=@Rect(1 2 3 4)\n");
    MapOptionsSource refused;
    EXPECT_EQ(errorOf([&] { loadStoredOptions(refused); }), u"'Row' のﾃﾞｰﾀ型が不正です"_qs);
}
