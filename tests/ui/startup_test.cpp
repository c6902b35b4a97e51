// Start-up and shutdown: what the windows restore, what they store, and the splash.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include "mainwindowtestsupport.h"
#include "ui/formsplash.h"

namespace orvinet::test {
namespace {

QString stored(const QString& name)
{
    return SettingsStore().ReadTextValue(QStringLiteral("formMain"), name, QStringLiteral("<none>"));
}

TEST_F(MainWindowTest, FirstStartCreatesTheStoreAndShowsTheDefaultsCentred)
{
    // Has to hold before the start: with a store left in place, the checks below would see
    // restored values instead of the defaults.
    ASSERT_FALSE(storeExists());

    startProgram();

    EXPECT_TRUE(storeExists());
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
    EXPECT_EQ(ui().editSizeX->text(), QStringLiteral("160"));
    EXPECT_EQ(ui().editSizeY->text(), QStringLiteral("120"));
    EXPECT_EQ(ui().editThumDirName->text(), QStringLiteral("nailes"));
    EXPECT_EQ(ui().editPreamble->text(), QStringLiteral("_"));
    EXPECT_EQ(ui().editPostamble->text(), QString());
    EXPECT_TRUE(ui().checkboxHTML->isChecked());
    EXPECT_FALSE(ui().bitbtnHTML->isEnabled());
    EXPECT_EQ(sourceFolders()->directory(), QDir::homePath());
    EXPECT_EQ(thumbnailFolders()->directory(), QDir::homePath());
    // The label shows only the last part of the path, so a home folder of /home/user gives "user".
    EXPECT_EQ(sourceFolderName(), QFileInfo(QDir::homePath()).fileName());
    // The 200 belongs to a start without a store. The tests below for a missing folder and for a
    // failing store expect 0 here.
    EXPECT_EQ(values().IgnoreX, 200);
    EXPECT_EQ(values().IgnoreY, 200);
    EXPECT_FALSE(values().Warning);
    EXPECT_EQ(ui().menuOptionIgnoreSizeX->text(), QStringLiteral("Ignore Size X=200"));
    EXPECT_EQ(ui().menuOptionIgnoreSizeY->text(), QStringLiteral("Ignore Size Y=200"));
    EXPECT_FALSE(ui().menuOptionWarning->isChecked());
    EXPECT_TRUE(ui().menuOptionAutoRotate->isChecked());
    EXPECT_FALSE(ui().menuOptionOnlyChanged->isChecked());
    EXPECT_EQ(ui().progressbarList->value(), 0);
    EXPECT_EQ(ui().statusPanel0->text(), QString());
    // Both sides are made canonical, so a home folder reached through a symbolic link still
    // compares equal.
    EXPECT_EQ(QDir(workingDirectory()).canonicalPath(), QDir(QDir::homePath()).canonicalPath());

    // The place is checked only once the window is exposed, because the frame that the window
    // system adds is not known earlier and frameGeometry() includes it.
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    const QRect screen = formMain->screen()->geometry();
    const QRect frame = formMain->frameGeometry();
    // A frame wider than the screen starts at the edge instead of outside it: 1000 on a screen of
    // 800 gives -100, which becomes 0. On a screen of 1920, a frame of 575 starts at 672.
    EXPECT_EQ(frame.left(), std::max(0, (screen.width() - frame.width()) / 2));
    EXPECT_EQ(frame.top(), std::max(0, (screen.height() - frame.height()) / 2));
    EXPECT_EQ(formMain->centralWidget()->size(), QSize(575, 409));
}

// Every window stores its whole list at the first exit, each value as text.
TEST_F(MainWindowTest, AFirstExitStoresEveryValueOfTheThreeWindows)
{
    startProgram();
    stopProgram();

    QSettings file(storePath(), QSettings::IniFormat);
    // Comparing the whole list also fails on a section too many. The expected names stand in
    // alphabetical order, unlike the table below.
    EXPECT_EQ(file.childGroups(), (QStringList { "formHTML", "formLogViewer", "formMain" }));
    // The table must name every key of each section. A newly stored option has to be added here,
    // or the comparison in the loop fails.
    const std::pair<const char*, QStringList> sections[] = {
        { "formMain",
            { "Left", "Top", "Width", "Height", "Preamble", "Postamble", "ThumDirName", "Drive", "Directory", "ThumbX",
                "ThumbY", "Warning", "IgnoreX", "IgnoreY", "AutoRotate", "OnlyChanged", "ConvertToSrgb",
                "OpenCatalogWhenDone", "SmoothThumbnails", "HeifPictures", "Recursive" } },
        { "formHTML",
            { "Left", "Top", "Width", "Height", "Title", "Comment", "Column", "Row", "IndexName", "IndexExt",
                "MaintainerName", "MaintainerEmail", "HEADBlock", "BODYOption", "TABLEOption", "TROption", "TDOption",
                "ImgHTML", "Header", "Footer", "SingleMultiPage", "PageNum", "DirName", "Centering", "ImgBorder",
                "NewPage", "NoAlt", "CreateImgHTML", "NameInfo", "FileSizeInfo", "PictureSizeInfo", "NumberingInfo",
                "DateAndTime", "PageStyle", "DisplaySize", "LinkOriginal", "SortOrder", "DateTakenInfo", "CameraInfo",
                "TitleInfo" } },
        { "formLogViewer", { "Left", "Top", "Width", "Height" } },
    };
    for (const auto& [section, names] : sections) {
        file.beginGroup(QString::fromLatin1(section));
        QStringList expected = names;
        // Both lists are sorted, so the order of writing does not matter, while a missing or
        // surplus key still shows.
        expected.sort();
        // Inside this loop the local name hides the helper stored() from the top of the file.
        QStringList stored = file.childKeys();
        stored.sort();
        EXPECT_EQ(stored, expected) << section;
        // QSettings reads an unquoted comma in an INI value as a list, so the type check notices a
        // text that was not written as one plain string.
        for (const QString& name : stored)
            EXPECT_EQ(file.value(name).metaType().id(), QMetaType::QString) << section << ' ' << name.toStdString();
        // Without this the next section would be looked up inside the current one, and the full
        // keys after the loop would not be found.
        file.endGroup();
    }
    EXPECT_EQ(file.value(QStringLiteral("formLogViewer/Width")).toString(), QStringLiteral("600"));
    EXPECT_EQ(file.value(QStringLiteral("formLogViewer/Height")).toString(), QStringLiteral("480"));
    EXPECT_TRUE(sink.errorReports.empty());
}

TEST_F(MainWindowTest, ASecondStartRestoresWhatTheFirstStored)
{
    makeFolder(QStringLiteral("pictures/nails"));
    startProgram();
    ASSERT_TRUE(sourceFolders()->setDirectory(pictures));
    // These values differ from the defaults of a first start (160, 120, "_", empty, "nailes"), so
    // a second start that fell back to defaults could not pass.
    ui().editSizeX->setText(QStringLiteral("100"));
    ui().editSizeY->setText(QStringLiteral("80"));
    ui().editPreamble->setText(QStringLiteral("t_"));
    ui().editPostamble->setText(QStringLiteral("_s"));
    ui().editThumDirName->setText(QStringLiteral("small"));
    // Each trigger flips an entry from its default: the warning goes on, the rotation off and the
    // changed-only switch on.
    ui().menuOptionWarning->trigger();
    ui().menuOptionAutoRotate->trigger();
    ui().menuOptionOnlyChanged->trigger();
    ui().checkboxHTML->setChecked(false);
    // Puts the thumbnail list on another folder than the source list. Only then can the second
    // start show that this choice is not restored.
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    formMain->move(40, 30);
    stopProgram();

    EXPECT_EQ(stored(QStringLiteral("Directory")), pictures);
    EXPECT_EQ(stored(QStringLiteral("Drive")), QStringLiteral("/"));
    EXPECT_EQ(stored(QStringLiteral("ThumbX")), QStringLiteral("100"));
    // Switches are stored as the texts "1" and "0".
    EXPECT_EQ(stored(QStringLiteral("Warning")), QStringLiteral("1"));
    // Never touched in this test: the default of the first start is written out as well, and the
    // second start reads it back.
    EXPECT_EQ(stored(QStringLiteral("IgnoreX")), QStringLiteral("200"));
    EXPECT_EQ(stored(QStringLiteral("AutoRotate")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("OnlyChanged")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Left")), QStringLiteral("40"));
    EXPECT_EQ(stored(QStringLiteral("Top")), QStringLiteral("30"));
    // Leaves the pictures folder, so that finding it as the working directory after the second
    // start can only be the work of that start.
    QDir::setCurrent(QDir::rootPath());

    startProgram();

    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(sourceFolders()->directory(), pictures);
    EXPECT_EQ(thumbnailFolders()->directory(), pictures) << "every start begins on the source folder";
    EXPECT_EQ(workingDirectory(), pictures);
    EXPECT_EQ(sourceFolderName(), QStringLiteral("pictures"));
    EXPECT_EQ(ui().editSizeX->text(), QStringLiteral("100"));
    EXPECT_EQ(ui().editSizeY->text(), QStringLiteral("80"));
    EXPECT_EQ(ui().editPreamble->text(), QStringLiteral("t_"));
    EXPECT_EQ(ui().editPostamble->text(), QStringLiteral("_s"));
    EXPECT_EQ(ui().editThumDirName->text(), QStringLiteral("small"));
    EXPECT_TRUE(ui().checkboxHTML->isChecked()) << "the catalog switch is not stored";
    EXPECT_TRUE(values().Warning);
    EXPECT_TRUE(ui().menuOptionWarning->isChecked());
    EXPECT_FALSE(ui().menuOptionAutoRotate->isChecked());
    EXPECT_TRUE(ui().menuOptionOnlyChanged->isChecked());
    EXPECT_EQ(values().IgnoreX, 200);
    // Checked before and after showing, so centring at either moment would be noticed.
    EXPECT_EQ(formMain->pos(), QPoint(40, 30));
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    EXPECT_EQ(formMain->pos(), QPoint(40, 30)) << "a stored place is not centred";
}

TEST_F(MainWindowTest, AStoredFolderThatIsGoneIsReportedAndTheListStaysWhereTheProgramStarted)
{
    // Only the path is put together; the folder is never created.
    const QString gone = sandbox().filePath(QStringLiteral("gone"));
    // Makes the starting folder differ from the stored one, so the checks below can tell which of
    // the two the lists use.
    ASSERT_TRUE(QDir::setCurrent(pictures));

    startProgramIn(gone);

    // Stops the test here when no box was recorded, since the next check reads the first one.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0],
        (RecordingMessageSink::Box {
            QStringLiteral("前回終了時のディレクトリ") + gone + QStringLiteral(" がありません！"), MessageKind::Warning,
            MessageButtons::Ok }));
    EXPECT_EQ(sourceFolders()->directory(), pictures);
    EXPECT_EQ(thumbnailFolders()->directory(), pictures);
    EXPECT_EQ(sourceFolderName(), QStringLiteral("pictures"));
    EXPECT_EQ(values().IgnoreX, 0) << "loading goes on after the warning";
}

TEST_F(MainWindowTest, AStoreFailureEndsTheMainWindowsLoadingAndStartUpGoesOn)
{
    // Taken before the start, because this is where the list must stay. In the store below, ThumbX
    // stands before the failing Preamble and is kept, while Directory and IgnoreX stand after it
    // and are not taken over.
    const QString startFolder = workingDirectory();
    // A list where a text belongs: a value of the wrong kind for the store.
    writeStore(
        QStringLiteral("[formMain]\nThumbX=90\nPreamble=a, b\nDirectory=%1\nIgnoreX=7\n").arg(pictures).toUtf8());

    startProgram();

    ASSERT_EQ(sink.errorReports.size(), 1u);
    EXPECT_TRUE(sink.errorReports[0].startsWith(QStringLiteral("'Preamble' "))) << sink.errorReports[0].toStdString();
    EXPECT_EQ(ui().editSizeX->text(), QStringLiteral("90")) << "what was read before the failure stays";
    EXPECT_EQ(ui().editPreamble->text(), QStringLiteral("_"));
    EXPECT_EQ(sourceFolders()->directory(), startFolder);
    EXPECT_EQ(sourceFolderName(), QFileInfo(startFolder).fileName());
    EXPECT_EQ(values().IgnoreX, 0);
    // The caption carries no number: neither the 7 from the store nor the 0 held in the values.
    EXPECT_EQ(ui().menuOptionIgnoreSizeX->text(), QStringLiteral("最低処理サイズ（横） = Undefined"));
    ASSERT_NE(formHTML, nullptr) << "the other windows are still made";
    ASSERT_NE(formLogViewer, nullptr);
}

TEST_F(MainWindowTest, ASizeBoxThatIsNotANumberAtShutdownStoresTheGeometryButNoOptions)
{
    startProgramIn(pictures);
    // The text is accepted while the program runs. It fails only at shutdown, where it has to
    // become a whole number, and the report quotes it.
    ui().editSizeY->setText(QStringLiteral("wide"));
    ui().editPreamble->setText(QStringLiteral("changed"));
    formMain->move(12, 34);

    stopProgram();

    EXPECT_EQ(sink.errorReports, std::vector<QString> { QStringLiteral("'wide' は整数ではありません.") });
    EXPECT_EQ(stored(QStringLiteral("Left")), QStringLiteral("12"));
    // The preamble itself was valid, so its absence shows that one bad number keeps back the other
    // options too, while the place was already written.
    EXPECT_EQ(stored(QStringLiteral("Preamble")), QStringLiteral("<none>"));
    // Qt treats a null and an empty QString as equal, so this asks for a width that is present and
    // not empty.
    EXPECT_TRUE(
        SettingsStore().ReadTextValue(QStringLiteral("formLogViewer"), QStringLiteral("Width"), QString()) != QString())
        << "the other windows were stored before";
}

TEST_F(MainWindowTest, NothingIsStoredWhenTheStoreWasRemovedWhileTheProgramRan)
{
    startProgramIn(pictures);
    // QFile::remove() fails on a missing file, so this also proves that there was a store. As a
    // first start creates it at once, a store missing at exit was removed in between, and the exit
    // must neither create it again nor report an error.
    ASSERT_TRUE(QFile::remove(storePath()));

    stopProgram();

    EXPECT_FALSE(storeExists());
    EXPECT_TRUE(sink.errorReports.empty());
}

TEST(Splash, IsReleasedByTheFirstTurnOfAnEventLoop)
{
    // QPointer turns null when its object is destroyed. Nothing in the test deletes the splash, so
    // it has to release itself.
    QPointer<TformSplash> splash = new TformSplash;
    splash->showAndPaint();
    // showAndPaint() must return with the splash still alive; the checks after this line use it.
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(406, 152));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);

    // qWaitFor() processes events until the condition holds or its time runs out, and returns
    // false in the second case.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }));
}

} // namespace
} // namespace orvinet::test
