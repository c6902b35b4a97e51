/*
 * Runs the registry-style functions against an INI file in a sandbox: making and finding a key,
 * and saving and loading a window's geometry. The settings key stands for the file, and a window's
 * name below it for a section. FakeWindow takes the place of a real window and lists the setter
 * calls made on it, so a test sees both the end values and their order. Some tests move the store
 * with setSettingsFilePathForTesting(), which has to come before the calls that are to use the new
 * path.
 */
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "base/error.h"
#include "settings/regutl.h"
#include "settings/settingsstore.h"
#include "storetestsupport.h"

using namespace orvinet;
using orvinet::test::FileSizeLimit;
using orvinet::test::StoreTest;

namespace {

const QString kKey = QString::fromUtf16(SettingsKey);

// A window as far as its geometry goes; it notes every change made to it, in order.
class FakeWindow : public WindowGeometry
{
public:
    FakeWindow(QString name, int left, int top, int width, int height)
        : m_name(std::move(name))
        , m_values { left, top, width, height }
    { }

    QString geometryName() const override { return m_name; }
    int geometryLeft() const override { return m_values[0]; }
    int geometryTop() const override { return m_values[1]; }
    int geometryWidth() const override { return m_values[2]; }
    int geometryHeight() const override { return m_values[3]; }
    void setGeometryLeft(int value) override { set(0, "Left", value); }
    void setGeometryTop(int value) override { set(1, "Top", value); }
    void setGeometryWidth(int value) override { set(2, "Width", value); }
    void setGeometryHeight(int value) override { set(3, "Height", value); }

    // The two pointers select the vector's range constructor, so the caller gets a copy of all
    // four numbers.
    std::vector<int> values() const { return { m_values, m_values + 4 }; }
    std::vector<std::string> changes;

private:
    void set(int index, const char* what, int value)
    {
        m_values[index] = value;
        // The constructor's values do not pass through here, so the list starts empty and holds
        // setter calls alone, for example "Left=-1200".
        changes.push_back(std::string(what) + '=' + std::to_string(value));
    }

    QString m_name;
    int m_values[4];
};

} // namespace

class RegUtlTest : public StoreTest
{
};

TEST_F(RegUtlTest, TheKeyIsTheFileAndAWindowKeyIsItsSection)
{
    EXPECT_FALSE(RegKeyExists(kKey));
    EXPECT_FALSE(RegKeyExists(kKey + u"\\formMain"_qs));

    // The first start makes the key: an empty file, with the folders it needs.
    setSettingsFilePathForTesting(sandbox().filePath(u"config/deeper/Dorlesk_Mivra.ini"_qs));
    RegMakeKey(kKey);
    EXPECT_TRUE(RegKeyExists(kKey));
    EXPECT_TRUE(RegKeyExists(u"\\SOFTWARE\\DORLESK_MIVRA"_qs));
    // size() is 0 for a missing file as well, so it is the RegKeyExists() checks above that show
    // the file is there.
    EXPECT_EQ(QFileInfo(settingsFilePath()).size(), 0);
    EXPECT_FALSE(RegKeyExists(kKey + u"\\formMain"_qs));

    // A window's key comes with its first value.
    SettingsStore().WriteNumberValue(u"formMain"_qs, u"Left"_qs, 3);
    EXPECT_TRUE(RegKeyExists(kKey + u"\\formMain"_qs));
    EXPECT_FALSE(RegKeyExists(kKey + u"\\formHTML"_qs));
    EXPECT_FALSE(RegKeyExists(u"\\software\\Other"_qs));

    // Making the key again keeps what is in it.
    const QByteArray before = sandbox().readFile(settingsFilePath());
    RegMakeKey(kKey);
    EXPECT_EQ(sandbox().readFile(settingsFilePath()), before);
}

TEST_F(RegUtlTest, AKeyThatCannotBeMadeIsNotReported)
{
    // A regular file named "config" stands where the store's folder would have to be, so the
    // folder cannot be made. RegMakeKey() still returns without an exception.
    sandbox().writeFile(u"config"_qs, "a regular file");
    setSettingsFilePathForTesting(sandbox().filePath(u"config/Dorlesk_Mivra.ini"_qs));
    RegMakeKey(kKey);
    EXPECT_FALSE(RegKeyExists(kKey));

    setSettingsFilePathForTesting(sandbox().filePath(u"folder"_qs));
    sandbox().makeDir(u"folder"_qs);
    RegMakeKey(kKey);
    EXPECT_FALSE(RegKeyExists(kKey)); // a folder is no store

    RegMakeKey(u"\\software\\Other"_qs);
    // The foreign key has made no file. QDir::Files leaves folders out, so "folder" is not in the
    // list.
    EXPECT_EQ(QDir(sandbox().path()).entryList(QDir::Files), QStringList { u"config"_qs });
}

TEST_F(RegUtlTest, GeometryComesBackAsSaved)
{
    FakeWindow saved(u"formLogViewer"_qs, -1200, 35, 600, 480);
    SaveFormGeometry(saved, kKey);
    EXPECT_TRUE(RegKeyExists(kKey + u"\\formLogViewer"_qs));

    // The start values differ from the saved ones, so a load that sets nothing cannot pass.
    FakeWindow restored(u"formLogViewer"_qs, 1, 2, 3, 4);
    LoadFormGeometry(restored, kKey);
    EXPECT_EQ(restored.values(), (std::vector<int> { -1200, 35, 600, 480 }));
    EXPECT_EQ(restored.changes, (std::vector<std::string> { "Left=-1200", "Top=35", "Width=600", "Height=480" }));

    // Stored as the text forms of the store.
    const QSettings raw(settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"formLogViewer/Left"_qs), QVariant(u"-1200"_qs));
    EXPECT_EQ(raw.value(u"formLogViewer/Height"_qs), QVariant(u"480"_qs));
}

TEST_F(RegUtlTest, AMissingValueKeepsWhatTheWindowHas)
{
    // Left and Width are missing and "tall" is no number, so these keep 10, 30 and 40, while Top
    // becomes 1 * 16 + 0 = 16. The load still calls all four setters, as the list of changes
    // shows.
    writeStore("[formHTML]\nTop=0x10\nHeight=tall\n[formMain]\nLeft=99\n");
    FakeWindow window(u"formHTML"_qs, 10, 20, 30, 40);
    LoadFormGeometry(window, kKey);
    EXPECT_EQ(window.values(), (std::vector<int> { 10, 16, 30, 40 }));
    EXPECT_EQ(window.changes, (std::vector<std::string> { "Left=10", "Top=16", "Width=30", "Height=40" }));

    FakeWindow absent(u"formMain"_qs, 5, 6, 7, 8);
    setSettingsFilePathForTesting(sandbox().filePath(u"none.ini"_qs));
    LoadFormGeometry(absent, kKey);
    EXPECT_EQ(absent.values(), (std::vector<int> { 5, 6, 7, 8 }));
    EXPECT_FALSE(QFileInfo::exists(sandbox().filePath(u"none.ini"_qs)));
}

TEST_F(RegUtlTest, ForeignGeometryValueEndsTheLoadThere)
{
    // The unquoted comma makes QSettings read Top as a list of strings. Left is already set when
    // the error comes, and Width=300 is no longer applied.
    writeStore("[formMain]\nLeft=1\nTop=1, 2\nWidth=300\n");
    FakeWindow window(u"formMain"_qs, 10, 20, 30, 40);
    try {
        LoadFormGeometry(window, kKey);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), u"'Top' のﾃﾞｰﾀ型が不正です"_qs);
    }
    EXPECT_EQ(window.values(), (std::vector<int> { 1, 20, 30, 40 }));
}

TEST_F(RegUtlTest, GeometryThatCannotBeSavedIsReportedAndChangesNothing)
{
    FakeWindow window(u"formMain"_qs, 10, 20, 30, 40);
    SaveFormGeometry(window, kKey);
    const QByteArray before = storeBytes();
    FakeWindow moved(u"formMain"_qs, 11111, 22222, 33333, 44444);
    FakeWindow other(u"formHTML"_qs, 1, 2, 3, 4);
    {
        // The file may not grow past its present size. Left going from 10 to 11111 needs three
        // more bytes, and formHTML a whole new section, so both saves fail at their first value.
        const FileSizeLimit limit(before.size());
        try {
            SaveFormGeometry(moved, kKey);
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), u"'Left' の設定に失敗しました"_qs);
        }
        try {
            SaveFormGeometry(other, kKey);
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), u"ｷｰ formHTML の作成に失敗しました"_qs);
        }
    }
    EXPECT_EQ(storeBytes(), before);
    // The window still holds the numbers that could not be saved; the load, made after the limit
    // is gone, replaces them with the stored ones.
    LoadFormGeometry(moved, kKey);
    EXPECT_EQ(moved.values(), (std::vector<int> { 10, 20, 30, 40 }));
}
