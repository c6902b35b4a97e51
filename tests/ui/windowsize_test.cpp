// The main window's size: its designed layout, what grows when it is made larger, the size kept
// with its place, and the whole names of entries cut off in its lists.

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "mainwindowtestsupport.h"
#include "ui/cutoffentrytip.h"

namespace orvinet::test {
namespace {

// Serves both for a measured layout and for the table of the design, so the two can be compared
// entry by entry. The name points to a string literal and is not owned.
struct Placed
{
    const char* name;
    QRect rect; // in the window's coordinates
};

// Every control of the window where it is now, named as the window names it.
std::vector<Placed> layoutOf(const TformMain& window)
{
    const TformMain::Controls& c = window.controls();
    // The order must be that of kDesignedLayout, because expectDesignedLayout() compares by index.
    // A new control needs an entry at the same position in both lists.
    const std::pair<const char*, const QWidget*> controls[] = {
        { "menuBar", window.menuBar() },
        { "client", window.centralWidget() },
        { "panelViewArea", c.panelViewArea },
        { "scrollboxViewArea", c.scrollboxViewArea },
        { "imageTitleLogo", c.imageTitleLogo },
        { "groupboxMaster", c.groupboxMaster },
        { "drivecomboboxOriginal", c.drivecomboboxOriginal },
        { "directorylistboxOriginal", c.directorylistboxOriginal },
        { "filelistboxOriginal", c.filelistboxOriginal },
        { "bitbtnAll", c.bitbtnAll },
        { "groupboxThumbnail", c.groupboxThumbnail },
        { "directorylistboxThumbnail", c.directorylistboxThumbnail },
        { "filelistboxThumbnail", c.filelistboxThumbnail },
        { "groupboxFileName", c.groupboxFileName },
        { "editPreamble", c.editPreamble },
        { "labelFilename", c.labelFilename },
        { "editPostamble", c.editPostamble },
        { "labelJpeg", c.labelJpeg },
        { "checkboxHTML", c.checkboxHTML },
        { "groupboxThumbnailSize", c.groupboxThumbnailSize },
        { "labelX", c.labelX },
        { "labelY", c.labelY },
        { "editSizeX", c.editSizeX },
        { "editSizeY", c.editSizeY },
        { "ThumSubDir", c.ThumSubDir },
        { "editThumDirName", c.editThumDirName },
        { "MakeSubDir", c.MakeSubDir },
        { "bitbtnHTML", c.bitbtnHTML },
        { "bitbtnSave", c.bitbtnSave },
        { "bitbtnExit", c.bitbtnExit },
        { "StatusBar", c.StatusBar },
        { "statusPanel0", c.statusPanel0 },
        { "statusPanel1", c.statusPanel1 },
        { "progressbarList", c.progressbarList },
    };
    std::vector<Placed> layout;
    // mapTo() carries the control's own corner up through its parents, so a control inside a group
    // box gets window coordinates too. The window has to be an ancestor of each control.
    for (const auto& [name, widget] : controls)
        layout.push_back({ name, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()) });
    return layout;
}

// The window as it was drawn, every control where the design put it, in the window's
// coordinates (the menu bar above the client area).
const Placed kDesignedLayout[] = {
    { "menuBar", { 0, 0, 575, 18 } },
    { "client", { 0, 18, 575, 409 } },
    { "panelViewArea", { 8, 26, 200, 161 } },
    { "scrollboxViewArea", { 8, 26, 97, 97 } },
    { "imageTitleLogo", { 16, 338, 185, 65 } },
    { "groupboxMaster", { 216, 18, 353, 169 } },
    { "drivecomboboxOriginal", { 224, 34, 145, 22 } },
    { "directorylistboxOriginal", { 224, 66, 145, 113 } },
    { "filelistboxOriginal", { 376, 66, 185, 113 } },
    { "bitbtnAll", { 408, 34, 121, 25 } },
    { "groupboxThumbnail", { 216, 186, 353, 185 } },
    { "directorylistboxThumbnail", { 224, 202, 145, 113 } },
    { "filelistboxThumbnail", { 376, 202, 185, 113 } },
    { "groupboxFileName", { 224, 314, 273, 49 } },
    { "editPreamble", { 232, 330, 41, 21 } },
    { "labelFilename", { 280, 338, 116, 14 } },
    { "editPostamble", { 400, 330, 41, 21 } },
    { "labelJpeg", { 448, 338, 37, 14 } },
    { "checkboxHTML", { 504, 338, 57, 17 } },
    { "groupboxThumbnailSize", { 8, 194, 201, 49 } },
    { "labelX", { 32, 210, 9, 14 } },
    { "labelY", { 120, 210, 9, 14 } },
    { "editSizeX", { 48, 210, 41, 21 } },
    { "editSizeY", { 136, 210, 41, 21 } },
    { "ThumSubDir", { 8, 250, 201, 81 } },
    { "editThumDirName", { 40, 266, 121, 21 } },
    { "MakeSubDir", { 32, 298, 137, 25 } },
    { "bitbtnHTML", { 216, 378, 129, 25 } },
    { "bitbtnSave", { 360, 378, 89, 25 } },
    { "bitbtnExit", { 464, 378, 89, 25 } },
    { "StatusBar", { 0, 405, 575, 22 } },
    { "statusPanel0", { 0, 407, 400, 20 } },
    { "statusPanel1", { 402, 407, 50, 20 } },
    { "progressbarList", { 408, 413, 153, 9 } },
};

// Checks the window against the table, one expectation per control, so a single run names every
// control that is out of place. The window should be shown and have its final size first.
void expectDesignedLayout(const TformMain& window)
{
    // The height is the client area of 409 plus the menu bar of 18.
    EXPECT_EQ(window.size(), QSize(575, 427));
    const std::vector<Placed> layout = layoutOf(window);
    // Ends the helper before the loop could run past the shorter list. It returns from this
    // function only, so the calling test goes on with its next line.
    ASSERT_EQ(layout.size(), std::size(kDesignedLayout));
    // Only the rectangles are compared, not the names. Entries in a different order therefore show
    // up as wrong places.
    for (size_t i = 0; i < layout.size(); ++i)
        EXPECT_EQ(layout[i].rect, kDesignedLayout[i].rect) << layout[i].name;
}

// Measures the whole window anew on each call, so a result kept from before a resize is out of
// date.
QRect placeOf(const TformMain& window, const char* name)
{
    for (const Placed& p : layoutOf(window)) {
        // Compares the characters; == on two char pointers would compare addresses.
        if (std::string_view(p.name) == name)
            return p.rect;
    }
    // A misspelt name fails the test and yields a null rectangle. The fatal checks of GoogleTest
    // cannot be used in a function that returns a value.
    ADD_FAILURE() << name;
    return {};
}

// Adds a shown window to the main window fixture. The tests that prepare a store themselves, or
// start a second time, call startProgram() directly instead.
class WindowSizeTest : public MainWindowTest
{
protected:
    void showWindow()
    {
        startProgramIn(pictures);
        formMain->show();
        // The tests measure places and sizes, which are settled only when the window is really on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    }
};

TEST_F(WindowSizeTest, AtItsDesignedSizeEveryControlIsWhereItWasDrawn)
{
    showWindow();
    expectDesignedLayout(*formMain);
    EXPECT_EQ(formMain->minimumSize(), QSize(575, 427));

    // Made larger and back again: exactly as drawn once more.
    formMain->resize(1000, 800);
    // The window system may carry out a resize later, so each step waits for the size to arrive.
    // Without this wait the second resize could overtake the first and nothing would have been
    // enlarged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formMain->size() == QSize(1000, 800); }));
    formMain->resize(575, 427);
    ASSERT_TRUE(QTest::qWaitFor([&] { return formMain->size() == QSize(575, 427); }));
    expectDesignedLayout(*formMain);
}

TEST_F(WindowSizeTest, TheDesignedSizeIsTheLeast)
{
    showWindow();
    formMain->resize(400, 300);
    // A plain pause, as there is no change to wait for: the size is expected to stay, and a late
    // resize gets time to show itself.
    QTest::qWait(50);
    EXPECT_EQ(formMain->size(), QSize(575, 427));
    expectDesignedLayout(*formMain);
}

TEST_F(WindowSizeTest, MadeLargerTheListsAndThePreviewGrowAndTheRestMovesAlong)
{
    showWindow();
    formMain->resize(1000, 800);
    // Of the 800 in height, 18 go to the menu bar, which leaves 782 for the client area. Waiting
    // for the central widget shows that the new size has reached the contents.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formMain->centralWidget()->size() == QSize(1000, 782); }));
    // The extra room is 425 across and 373 down. The expected places below are the designed ones
    // plus these amounts.
    const int dx = 1000 - 575;
    const int dy = 782 - 409;

    // What grows: the preview and the four lists, and with the lists their groups.
    for (const char* name : { "panelViewArea", "directorylistboxOriginal", "filelistboxOriginal",
             "directorylistboxThumbnail", "filelistboxThumbnail" }) {
        const QRect now = placeOf(*formMain, name);
        // The name has to be one of the table, because the entry found is used directly.
        const auto designed = std::find_if(std::begin(kDesignedLayout), std::end(kDesignedLayout),
            [&](const Placed& p) { return std::string_view(p.name) == name; });
        // The limits leave the exact shares open. Across, the preview, the folder list and the
        // file list share 425, about 141 each if split evenly, and more than 60 is asked for.
        // Down, two lists share 373, about 186 each, and more than 150 is asked for.
        EXPECT_GT(now.width(), designed->rect.width() + 60) << name;
        EXPECT_GT(now.height(), designed->rect.height() + 150) << name;
    }
    // The widths and heights add up: nothing is left over and nothing overlaps.
    const QRect preview = placeOf(*formMain, "panelViewArea");
    const QRect master = placeOf(*formMain, "groupboxMaster");
    const QRect thumbnails = placeOf(*formMain, "groupboxThumbnail");
    const QRect folders = placeOf(*formMain, "directorylistboxOriginal");
    const QRect files = placeOf(*formMain, "filelistboxOriginal");
    // QRect::right() is left + width - 1, so the designed preview ends at 8 + 200 - 1 = 207 and
    // the group begins at 216. The numbers below come about the same way: 568 is 216 + 353 - 1,
    // and 368 is 224 + 145 - 1.
    EXPECT_EQ(master.left() - preview.right(), 216 - 207);
    EXPECT_EQ(master.right(), 568 + dx);
    EXPECT_EQ(files.left() - folders.right(), 376 - 368);
    EXPECT_EQ(files.right(), 560 + dx);
    // The two groups share one row of pixels, as in the design, where the upper one ends at 18 +
    // 169 - 1 = 186 and the lower one begins at 186.
    EXPECT_EQ(thumbnails.top(), master.bottom());
    EXPECT_EQ(thumbnails.bottom(), 370 + dy);
    EXPECT_EQ(preview.bottom(), 186 + dy);

    // What moves: the controls below the lists and the preview, the buttons to the bottom right.
    EXPECT_EQ(placeOf(*formMain, "groupboxThumbnailSize").topLeft(), QPoint(8, 194 + dy));
    EXPECT_EQ(placeOf(*formMain, "imageTitleLogo").topLeft(), QPoint(16, 338 + dy));
    // Tied to the bottom of its group, as in the design: 314 + 49 - 1 = 362, which is 8 above 370.
    EXPECT_EQ(placeOf(*formMain, "groupboxFileName").bottom(), thumbnails.bottom() - 8);
    // The whole rectangle is compared, so the button must move to (889, 751) without growing.
    EXPECT_EQ(placeOf(*formMain, "bitbtnExit"), QRect(464 + dx, 378 + dy, 89, 25));
    EXPECT_EQ(placeOf(*formMain, "bitbtnSave"), QRect(360 + dx, 378 + dy, 89, 25));
    // Stays at the left edge and takes the full width. Its top moves to 778, and with its height
    // of 22 it ends exactly at the window's 800.
    EXPECT_EQ(placeOf(*formMain, "StatusBar"), QRect(0, 405 + dy, 1000, 22));
    EXPECT_EQ(placeOf(*formMain, "progressbarList").topLeft(), QPoint(408 + dx, 413 + dy));
    // What keeps its size.
    EXPECT_EQ(placeOf(*formMain, "bitbtnAll").size(), QSize(121, 25));
    EXPECT_EQ(placeOf(*formMain, "editSizeX").size(), QSize(41, 21));
    EXPECT_EQ(placeOf(*formMain, "groupboxFileName").size(), QSize(273, 49));
}

// The size is kept with the window's place, and comes back at the next start.
TEST_F(WindowSizeTest, TheSizeIsStoredWithThePlaceAndRestored)
{
    showWindow();
    formMain->resize(900, 650);
    // The new size has to be in force before the program stops, or the old one could be stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formMain->size() == QSize(900, 650); }));
    stopProgram();
    // The stored size is that of the window with its menu bar: 650, not the 632 of the client
    // area.
    EXPECT_EQ(SettingsStore().ReadTextValue(QStringLiteral("formMain"), QStringLiteral("Width"), QString()),
        QStringLiteral("900"));
    EXPECT_EQ(SettingsStore().ReadTextValue(QStringLiteral("formMain"), QStringLiteral("Height"), QString()),
        QStringLiteral("650"));

    startProgram();
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    EXPECT_EQ(formMain->size(), QSize(900, 650));
    // 185 is the designed width of the file list. A wider list shows that the restored size
    // reached the layout and not just the window.
    EXPECT_GT(sourceFiles()->width(), 185);
}

TEST_F(WindowSizeTest, AStoredSizeBelowTheDesignedOneGivesTheDesignedOne)
{
    // Written by hand, because the window cannot be made this small and so would not store such a
    // size itself.
    writeStore(QStringLiteral("[formMain]\nLeft=10\nTop=10\nWidth=300\nHeight=200\nDirectory=%1\n")
                   .arg(pictures)
                   .toUtf8());
    startProgram();
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    expectDesignedLayout(*formMain);
}

// A name the list shows cut off has its whole text as its tool tip; a name shown whole has none.
TEST_F(WindowSizeTest, ANameCutOffInAListShowsItsWholeTextAsItsToolTip)
{
    const QString longName = QStringLiteral("2024-08-15_北アルプス縦走_槍ヶ岳山頂からの眺め_0001.jpg");
    // The pictures and the folder are made before the start, so that they exist when the lists are
    // filled.
    writePicture(pictures, longName);
    writePicture(pictures, QStringLiteral("a.jpg"));
    const QString longFolder = QStringLiteral("a folder with a name far too long for the list");
    makeFolder(QStringLiteral("pictures/") + longFolder);
    showWindow();

    // Gives the middle of an entry in viewport coordinates, which both cutOffEntryText() and the
    // help event below work with. An entry that is not found gives (-1, -1), a point outside the
    // viewport.
    const auto centreOf = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? QPoint(-1, -1) : list->visualItemRect(found.first()).center();
    };
    // Asks for the text directly, without an event or a visible tip. The place is worked out on
    // each call, so it stays right after a resize.
    const auto tipAt = [&](QListWidget* list, const QString& text) { return cutOffEntryText(*list, centreOf(list, text)); };

    // The tool tip the list shows when asked for one.
    const QPoint atLongName = centreOf(sourceFiles(), longName);
    QHelpEvent event(QEvent::ToolTip, atLongName, sourceFiles()->viewport()->mapToGlobal(atLongName));
    // Sent to the viewport, since that is the widget under the mouse in a list. sendEvent()
    // returns only after the event was handled, so the tip can be checked at once.
    QApplication::sendEvent(sourceFiles()->viewport(), &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName);
    QToolTip::hideText();

    EXPECT_EQ(tipAt(sourceFiles(), longName), longName);
    EXPECT_EQ(tipAt(sourceFiles(), QStringLiteral("a.jpg")), QString());
    EXPECT_EQ(tipAt(sourceFolders(), longFolder), longFolder);
    EXPECT_EQ(tipAt(sourceFolders(), QStringLiteral("pictures")), QString());

    // Wide enough, the long name is whole and has no tip.
    formMain->resize(1600, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return formMain->width() == 1600; }));
    // Same entry, same text, other answer: the tip depends on the width the list has now, not on
    // the length of the name.
    EXPECT_EQ(tipAt(sourceFiles(), longName), QString());
}

} // namespace
} // namespace orvinet::test
