// The main window's own handlers: the size boxes, select all, the preview, the subfolder button
// and the Options menu.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

#include "engine/thumbnailrecord.h"
#include "mainwindowtestsupport.h"
#include "ui/formhtml.h"
#include "ui/formignoresizesetting.h"
#include "ui/formlogviewer.h"

namespace orvinet::test {
namespace {

// Drives the main window through its own widgets and checks what a user would notice: texts,
// selections, the preview, folders on disk and the message boxes. Tests prepare the picture folder
// first, then call startProgramIn, then act on the controls, so that the lists already hold the
// prepared files. Messages and error reports do not open on screen but collect in the shared sink.
// It keeps them across steps, so a test that expects a certain number of boxes clears it before
// the step in question.
struct SizeBoxCase
{
    const char* typed;
    const char* left; // the box's text afterwards
    const char* message; // the Yes box, or nothing
    const char* errorReport; // the general error report, or nothing
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its typed text
// instead of dumping the struct's bytes.
void PrintTo(const SizeBoxCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

// The bool picks the box under test, true for the height box, so both boxes are held to the same
// limits.
class SizeBoxes : public MainWindowTest, public ::testing::WithParamInterface<std::tuple<SizeBoxCase, bool>>
{
};

// Typing into a box and moving on to the next control: the box is checked as it loses the focus.
TEST_P(SizeBoxes, AreCheckedWhenTheyLoseTheFocus)
{
    const auto& [c, heightBox] = GetParam();
    startProgramIn(pictures);
    formMain->show();
    formMain->activateWindow();
    // A widget has the keyboard focus only in the active window; without this wait the focus
    // checks below would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    QLineEdit* box = heightBox ? ui().editSizeY : ui().editSizeX;
    QLineEdit* other = heightBox ? ui().editSizeX : ui().editSizeY;

    box->setFocus();
    // The typed text has to replace what the box holds. Without the selection "250" would be
    // inserted into the old number.
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(c.typed));
    ASSERT_TRUE(box->hasFocus());
    // Drops whatever came up so far, so that the count below belongs to the focus change alone.
    // The error reports are not cleared: they have to have stayed empty since the start.
    sink.boxes.clear();
    // The check runs inside this call: the expectations follow without the event loop being run in
    // between.
    other->setFocus();

    EXPECT_EQ(box->text(), QString::fromUtf8(c.left));
    if (c.message) {
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0],
            (RecordingMessageSink::Box { QString::fromUtf8(c.message), MessageKind::Warning, MessageButtons::Yes }));
        EXPECT_TRUE(box->hasFocus()) << "the focus goes back into the box";
    } else {
        // "abc" comes through here too: it raises no Yes box and lets the focus move on, and only
        // the error report below tells it from a valid number.
        EXPECT_TRUE(sink.boxes.empty());
        EXPECT_TRUE(other->hasFocus());
    }
    if (c.errorReport)
        EXPECT_EQ(sink.errorReports, std::vector<QString> { QString::fromUtf8(c.errorReport) });
    else
        EXPECT_TRUE(sink.errorReports.empty());
}

// Five texts times two boxes make ten tests. Both limits are inclusive: 32 and 200 stay without a
// message, while 10 becomes 32 and 250 becomes 200.
INSTANTIATE_TEST_SUITE_P(Typed, SizeBoxes,
    ::testing::Combine(::testing::Values(SizeBoxCase { "250", "200", "200以下の数値は設定できません！", nullptr },
                           SizeBoxCase { "10", "32", "32以上の数値を入れてください！", nullptr },
                           SizeBoxCase { "32", "32", nullptr, nullptr }, SizeBoxCase { "200", "200", nullptr, nullptr },
                           SizeBoxCase { "abc", "abc", nullptr, "'abc' は整数ではありません." }),
        ::testing::Bool()));

TEST_F(MainWindowTest, OpeningAMenuOrLeavingTheWindowDoesNotCheckASizeBox)
{
    startProgramIn(pictures);
    formMain->show();
    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    ui().editSizeX->setFocus();
    // 999 is above the limit of 200, so a check that did run would give itself away twice, by a
    // box and by a changed text.
    ui().editSizeX->setText(QStringLiteral("999"));
    sink.boxes.clear();

    // Sent by hand, these events carry the exact focus reason without a real popup or another
    // window; the box does not actually give up the focus.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(ui().editSizeX, &popup);
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(ui().editSizeX, &away);
    // The keyboard way into the menus: the menu bar holds the focus while it is navigated.
    ui().editSizeX->setFocus();
    QTest::keyClick(ui().editSizeX, Qt::Key_F, Qt::AltModifier);
    // The menu must really be open before it is closed again, or the test would pass without a
    // menu ever having taken part.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui().menuFile->isVisible(); }));
    ui().menuFile->close();
    QTest::keyClick(ui().editSizeX, Qt::Key_Alt); // Alt alone: the menu bar's keyboard mode
    QTest::keyClick(formMain->menuBar(), Qt::Key_Escape);

    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
    EXPECT_EQ(ui().editSizeX->text(), QStringLiteral("999"));
}

TEST_F(MainWindowTest, SelectAllInAFolderWithoutPicturesWarnsAndSelectsNothing)
{
    // The temporary QFile creates the file and closes it at the end of the statement, leaving an
    // empty file that the list must pass over.
    QFile(pictures + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    startProgramIn(pictures);
    ASSERT_EQ(sourceFiles()->count(), 0);

    ui().bitbtnAll->click();

    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0],
        (RecordingMessageSink::Box { QStringLiteral("このディレクトリにはJPEGファイルがありません！"),
            MessageKind::Warning, MessageButtons::Ok }));
}

TEST_F(MainWindowTest, SelectAllMarksEveryEntryWithoutShowingAPreview)
{
    for (const char* name : { "b.JPG", "a.jpeg", "c.jpg" })
        writePicture(pictures, QString::fromUtf8(name));
    // Not a JPEG by its extension, so it must be missing from the list, while .JPG, .jpeg and .jpg
    // all count.
    writePicture(pictures, QStringLiteral("d.png"));
    startProgramIn(pictures);
    ASSERT_EQ(entries(sourceFiles()), (QStringList { "a.jpeg", "b.JPG", "c.jpg" }));
    // Starts from a partial selection: the command has to add to it, not toggle it.
    sourceFiles()->item(1)->setSelected(true);

    ui().menuFileSelectAll->trigger();

    EXPECT_EQ(selectedEntries(sourceFiles()), (QStringList { "a.jpeg", "b.JPG", "c.jpg" }));
    EXPECT_TRUE(sink.boxes.empty());
    // Selecting by command loads no picture, unlike the mouse click tested further down.
    EXPECT_TRUE(ui().imageViewArea->pixmap().isNull());
}

TEST_F(MainWindowTest, SelectAllLeavesOutTheThumbnailsTheFoldersRecordNames)
{
    // Two pictures with their thumbnails, one named by prefix and one by suffix, and _c.jpg, which
    // merely looks like a thumbnail.
    for (const char* name : { "a.jpg", "_a.jpg", "b.jpg", "b_t.jpg", "_c.jpg" })
        writePicture(pictures, QString::fromUtf8(name));
    ThumbnailRecord record;
    for (const auto& [picture, thumbnail] : { std::pair { "a.jpg", "_a.jpg" }, std::pair { "b.jpg", "b_t.jpg" } }) {
        RecordedThumbnail entry;
        entry.origin.pictureName = QString::fromUtf8(picture);
        entry.origin.thumbnailName = QString::fromUtf8(thumbnail);
        entry.origin.box = entry.uprightSize = entry.thumbnailSize = QSize(160, 120);
        entry.rendererVersion = 1;
        // The files as they were written: a recorded name whose file has changed is the user's.
        entry.thumbnail = *FileStamp::of(pictures + u'/' + entry.origin.thumbnailName);
        record.put(entry);
    }
    // The record must be on disk before the program starts, and after the pictures are written,
    // because each entry carries the stamp of its thumbnail file.
    record.write(pictures);
    startProgramIn(pictures);

    ui().menuFileSelectAll->trigger();

    // _c.jpg is not in the record: it may be anybody's picture.
    EXPECT_EQ(selectedEntries(sourceFiles()), (QStringList { "_c.jpg", "a.jpg", "b.jpg" }));
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(MainWindowTest, ClickingAPictureShowsItsThumbnailAndCtrlClickingItAgainKeepsThePreview)
{
    // Both pictures are halved to fit 160 x 120 with their proportions kept: 320 x 160 is limited
    // by its width and gives 160 x 80, 120 x 240 by its height and gives 60 x 120.
    writePicture(pictures, QStringLiteral("wide.jpg"), 320, 160);
    writePicture(pictures, QStringLiteral("tall.jpg"), 120, 240);
    startProgramIn(pictures);
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    QListWidget* list = sourceFiles();
    ASSERT_EQ(entries(list), (QStringList { "tall.jpg", "wide.jpg" }));

    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself. Row 1 is wide.jpg.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_FALSE(ui().imageViewArea->pixmap().isNull());
    EXPECT_EQ(ui().imageViewArea->pixmap().size(), QSize(160, 80));
    EXPECT_EQ(ui().scrollboxViewArea->size(), QSize(160, 120));
    EXPECT_TRUE(ui().imageViewArea->isVisible());

    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(1)).center());
    // Ctrl-click has taken the only selected entry out again, yet the preview stays: an empty
    // selection does not clear it.
    EXPECT_TRUE(selectedEntries(list).isEmpty());
    EXPECT_EQ(ui().imageViewArea->pixmap().size(), QSize(160, 80));

    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(ui().imageViewArea->pixmap().size(), QSize(60, 120));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
}

TEST_F(MainWindowTest, MakeSubfolderCreatesItInTheWorkingDirectoryAndRefusesAnExistingOne)
{
    startProgramIn(pictures);
    ui().editThumDirName->setText(QStringLiteral("nails"));

    ui().MakeSubDir->click();

    EXPECT_TRUE(QFileInfo(pictures + QStringLiteral("/nails")).isDir());
    EXPECT_TRUE(sink.boxes.empty());
    // Both folder lists have to show the new folder at once, without the user reading them again.
    EXPECT_FALSE(sourceFolders()->findItems(QStringLiteral("nails"), Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(thumbnailFolders()->findItems(QStringLiteral("nails"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(thumbnailFolders()->directory(), pictures) << "the new folder is not selected";
    EXPECT_EQ(workingDirectory(), pictures);

    // The name is unchanged and the folder now exists, so this attempt has to fail with a warning.
    ui().MakeSubDir->click();

    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0],
        (RecordingMessageSink::Box {
            QStringLiteral("ディレクトリを作成できません！"), MessageKind::Warning, MessageButtons::Ok }));

    sink.boxes.clear();
    // An empty name is refused with the same message as an existing folder.
    ui().editThumDirName->clear();
    ui().MakeSubDir->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, QStringLiteral("ディレクトリを作成できません！"));
}

TEST_F(MainWindowTest, MakeSubfolderAfterPickingASubfolderCreatesItThereAndReturnsToTheSourceFolder)
{
    const QString nails = makeFolder(QStringLiteral("pictures/nails"));
    startProgramIn(pictures);
    // Entering a folder in the thumbnail list moves the working directory, and that is where the
    // button creates the new folder.
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    ASSERT_EQ(workingDirectory(), nails);
    ui().editThumDirName->setText(QStringLiteral("small"));

    ui().MakeSubDir->click();

    EXPECT_TRUE(QFileInfo(nails + QStringLiteral("/small")).isDir());
    // Creating the folder takes the list and the working directory back from nails to pictures, so
    // a further click would create its folder there.
    EXPECT_EQ(thumbnailFolders()->directory(), pictures);
    EXPECT_EQ(workingDirectory(), pictures);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(MainWindowTest, WarningToggleAndMinimumSizeShowInTheOptionsMenu)
{
    startProgramIn(pictures);
    EXPECT_EQ(ui().menuOptionIgnoreSizeX->text(), QStringLiteral("Ignore Size X=0"));
    EXPECT_FALSE(ui().menuOptionWarning->isChecked());

    ui().menuOptionWarning->trigger();
    EXPECT_TRUE(values().Warning);
    EXPECT_TRUE(ui().menuOptionWarning->isChecked());
    ui().menuOptionWarning->trigger();
    EXPECT_FALSE(values().Warning);
    EXPECT_FALSE(ui().menuOptionWarning->isChecked());

    // Changing the values alone is not what the menu is tested on; the dialog's signal, emitted
    // here in its place, is what makes the window write the texts anew.
    values().IgnoreX = 320;
    values().IgnoreY = -5;
    emit formIgnoreSizeSetting->valuesAccepted();
    EXPECT_EQ(ui().menuOptionIgnoreSizeX->text(), QStringLiteral("Ignore Size X=320"));
    // A negative size is shown as it stands, not raised to zero.
    EXPECT_EQ(ui().menuOptionIgnoreSizeY->text(), QStringLiteral("Ignore Size Y=-5"));
}

TEST_F(MainWindowTest, TheOptionsMenuHoldsThePictureSwitchesBelowTheWarning)
{
    startProgramIn(pictures);
    QStringList items;
    for (const QAction* action : ui().menuOption->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // The whole list is compared, order and separator included, so an item added, moved or renamed
    // in this menu needs a change here as well.
    EXPECT_EQ(items,
        (QStringList { QStringLiteral("HTMLの設定...(&H)"), QStringLiteral("警告を表示する(&W)"),
            QStringLiteral("画像の向きを自動補正(&R)"), QStringLiteral("色をsRGBに変換(&G)"),
            QStringLiteral("変更された画像だけ変換(&C)"), QStringLiteral("なめらかに縮小(&M)"),
            QStringLiteral("HEIF 画像も一覧に表示(&E)"), QStringLiteral("サブフォルダも含める(&U)"),
            QStringLiteral("作成後にカタログを開く(&O)"), QStringLiteral("最低処理サイズの設定...(&S)"),
            QStringLiteral("-"), QStringLiteral("Ignore Size X=0"), QStringLiteral("Ignore Size Y=0") }));
    EXPECT_TRUE(ui().menuOptionAutoRotate->isCheckable());
    EXPECT_TRUE(ui().menuOptionConvertToSrgb->isCheckable());
    EXPECT_TRUE(ui().menuOptionOnlyChanged->isCheckable());
    EXPECT_TRUE(ui().menuOptionConvertToSrgb->isChecked());
    EXPECT_TRUE(ui().menuOptionSmoothThumbnails->isCheckable());
    EXPECT_FALSE(ui().menuOptionSmoothThumbnails->isChecked());
    EXPECT_TRUE(ui().menuOptionRecursive->isCheckable());
    EXPECT_FALSE(ui().menuOptionRecursive->isChecked());

    // Each item is the option: what it shows is what a run reads.
    ui().menuOptionAutoRotate->trigger();
    ui().menuOptionConvertToSrgb->trigger();
    ui().menuOptionOnlyChanged->trigger();
    ui().menuOptionSmoothThumbnails->trigger();
    ui().menuOptionRecursive->trigger();
    EXPECT_EQ(formMain->options().text("Recursive"), QStringLiteral("1"));
    // Triggering flips a switch: the two that were on, AutoRotate and ConvertToSrgb, now read 0,
    // and the three that were off read 1.
    EXPECT_EQ(formMain->options().text("AutoRotate"), QStringLiteral("0"));
    EXPECT_EQ(formMain->options().text("ConvertToSrgb"), QStringLiteral("0"));
    EXPECT_EQ(formMain->options().text("OnlyChanged"), QStringLiteral("1"));
    EXPECT_EQ(formMain->options().text("SmoothThumbnails"), QStringLiteral("1"));
}

TEST_F(MainWindowTest, TheMenusShowTheOtherWindowsWithoutEndingAnything)
{
    startProgramIn(pictures);
    formMain->show();

    ui().menuIgnoreSizeSetting->trigger();
    ui().menuDisplayLogViewer->trigger();
    ui().menuDisplayHTMLSetting->trigger();

    EXPECT_TRUE(formIgnoreSizeSetting->isVisible());
    EXPECT_TRUE(formLogViewer->isVisible());
    EXPECT_TRUE(formHTML->isVisible());

    // Counts from here on, so that closing the three other windows is shown not to close the main
    // one along with them.
    QSignalSpy closed(formMain, &TformMain::closed);
    formLogViewer->close();
    formHTML->close();
    formIgnoreSizeSetting->close();
    EXPECT_TRUE(formMain->isVisible());
    EXPECT_EQ(closed.count(), 0);
}

} // namespace
} // namespace orvinet::test
