// The folder and file lists follow their folders while the window is open: changes made by other
// programs show without polling, a burst of them as one reading, and F5 reads them at once.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "mainwindowtestsupport.h"
#include "ui/folderwatcher.h"

namespace orvinet::test {
namespace {

class FolderFollowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" })
            writePicture(pictures, QString::fromUtf8(name));
        startProgramIn(pictures);
        formMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    }
    void select(const QStringList& names) const
    {
        sourceFiles()->selectEntries([&](const QString& name) { return names.contains(name); });
    }
    // Long enough for the watcher to have told and the lists to have read again.
    static constexpr int Settled = FolderWatcher::QuietMilliseconds * 10;
};

TEST_F(FolderFollowTest, FilesAddedAndRemovedElsewhereShowAndTheSelectionOfTheOthersStays)
{
    select({ "b.jpg", "c.jpg", "d.jpg" });
    sourceFiles()->setCurrentItem(sourceFiles()->item(2), QItemSelectionModel::NoUpdate);

    QFile::remove(pictures + QStringLiteral("/c.jpg"));
    writePicture(pictures, QStringLiteral("e.jpg"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return entries(sourceFiles()) == (QStringList { "a.jpg", "b.jpg", "d.jpg", "e.jpg" }); }, Settled));
    EXPECT_EQ(selectedEntries(sourceFiles()), (QStringList { "b.jpg", "d.jpg" }));
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 2 / 4"));
    // The thumbnail list shows the same folder and follows it too.
    EXPECT_EQ(entries(thumbnailFiles()), entries(sourceFiles()));
    // The program's change of the selection is not the user's click: no preview was asked for.
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(FolderFollowTest, SubfoldersAddedElsewhereShowWithoutMovingTheThumbnailFolder)
{
    makeFolder(QStringLiteral("pictures/nails"));
    sourceFolders()->refresh();
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    ASSERT_TRUE(thumbnailFolders()->directory().endsWith(QStringLiteral("/nails")));

    makeFolder(QStringLiteral("pictures/2024 旅行"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return entries(sourceFolders()).contains(QStringLiteral("2024 旅行")); }, Settled));
    EXPECT_TRUE(thumbnailFolders()->directory().endsWith(QStringLiteral("/nails")));
    // A picture put into the thumbnail folder shows in its list.
    writePicture(thumbnailFolders()->directory(), QStringLiteral("x.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries(thumbnailFiles()) == QStringList { QStringLiteral("x.jpg") }; }, Settled));
}

TEST_F(FolderFollowTest, ABurstOfChangesIsReadOnce)
{
    QSignalSpy read(sourceFiles()->model(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < 200; ++i)
        QFile(pictures + QStringLiteral("/burst%1.jpg").arg(i, 3, 10, QChar(u'0'))).open(QIODevice::WriteOnly);

    ASSERT_TRUE(QTest::qWaitFor([&] { return sourceFiles()->count() == 204; }, Settled));
    QTest::qWait(Settled);
    EXPECT_EQ(read.count(), 1);
}

// A change that leaves the pictures as they are does not read the file list again, so it keeps
// where it was scrolled to; one that changes them keeps it too.
TEST_F(FolderFollowTest, TheFileListKeepsItsPlace)
{
    for (int i = 0; i < 100; ++i)
        QFile(pictures + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QChar(u'0'))).open(QIODevice::WriteOnly);
    ui().menuFileRefresh->trigger();
    ASSERT_EQ(sourceFiles()->count(), 104);
    sourceFiles()->scrollToBottom();
    const int scrolledTo = sourceFiles()->verticalScrollBar()->value();
    ASSERT_GT(scrolledTo, 0);
    QSignalSpy read(sourceFiles()->model(), &QAbstractItemModel::modelReset);

    QFile(pictures + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    makeFolder(QStringLiteral("pictures/nails"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries(sourceFolders()).contains(QStringLiteral("nails")); }, Settled));
    EXPECT_EQ(read.count(), 0);

    QFile::remove(pictures + QStringLiteral("/a.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sourceFiles()->count() == 103; }, Settled));
    EXPECT_EQ(sourceFiles()->verticalScrollBar()->value(), scrolledTo);
}

TEST_F(FolderFollowTest, F5ReadsTheFoldersAtOnce)
{
    select({ "a.jpg" });
    QFile::remove(pictures + QStringLiteral("/b.jpg"));
    makeFolder(QStringLiteral("pictures/new"));

    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    QTest::keyClick(sourceFiles(), Qt::Key_F5);

    EXPECT_EQ(entries(sourceFiles()), (QStringList { "a.jpg", "c.jpg", "d.jpg" }));
    EXPECT_EQ(selectedEntries(sourceFiles()), QStringList { "a.jpg" });
    EXPECT_TRUE(entries(sourceFolders()).contains(QStringLiteral("new")));
    EXPECT_EQ(ui().menuFileRefresh->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(FolderFollowTest, AFolderRemovedElsewhereLeavesTheListsOnTheFolderAbove)
{
    const QString inner = makeFolder(QStringLiteral("pictures/inner"));
    writePicture(inner, QStringLiteral("z.jpg"));
    sourceFolders()->refresh();
    enterFolder(sourceFolders(), QStringLiteral("inner"));
    ASSERT_EQ(entries(sourceFiles()), QStringList { "z.jpg" });

    ASSERT_TRUE(QDir(inner).removeRecursively());

    ASSERT_TRUE(QTest::qWaitFor([&] { return sourceFolders()->directory() == pictures; }, Settled)) << sourceFolders()->directory().toStdString();
    EXPECT_EQ(thumbnailFolders()->directory(), pictures);
    EXPECT_EQ(entries(sourceFiles()).size(), 4);
    EXPECT_FALSE(entries(sourceFolders()).contains(QStringLiteral("inner")));
}

// During a run the lists stay as the run was started with; what changed meanwhile shows after.
TEST_F(FolderFollowTest, ChangesDuringARunShowOnceItHasEnded)
{
    ui().checkboxHTML->setChecked(false);
    sourceFiles()->selectAll();
    QStringList duringTheRun;
    QTimer::singleShot(0, [&] {
        writePicture(pictures, QStringLiteral("late.jpg"));
        QTest::qWait(Settled);
        duringTheRun = entries(sourceFiles());
    });

    ui().bitbtnSave->click();

    EXPECT_FALSE(duringTheRun.contains(QStringLiteral("late.jpg")));
    EXPECT_TRUE(entries(sourceFiles()).contains(QStringLiteral("late.jpg")));
}

} // namespace
} // namespace orvinet::test
