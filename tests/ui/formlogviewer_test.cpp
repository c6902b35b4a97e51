/*
 * Checks the log window, which keeps its lines in a list and shows them in an editable memo. Lines
 * are appended or cleared on the viewer, and the tests serve the event queue before they compare
 * the memo with the list. Typing in the memo must not reach the list. The second half covers the
 * window's place: the constructor loads it, the first show centres the window if nothing was
 * stored, and FormDestroy() saves it only if the settings store already exists.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "settings/regutl.h"
#include "settings/settingsstore.h"
#include "ui/formlogviewer.h"

namespace orvinet::test {
namespace {

class LogViewerTest : public DialogTest
{
protected:
    // What the memo shows once the event queue has been served.
    static QString shown(const TformLogViewer& viewer)
    {
        // The memo may lag behind the appended lines, so pending events are served before it is
        // read. Tests also call this helper just to bring the memo up to date.
        QCoreApplication::processEvents();
        return viewer.controls().memoLog->toPlainText();
    }

    // Gives the top left corner for a window of this size. Pass the size with the frame, since the
    // result is compared with pos(), which includes the frame.
    static QPoint centred(QSize size)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return { (screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2 };
    }
};

// An empty text document still has one block, so the memo counts one line while the list of lines
// is empty.
TEST_F(LogViewerTest, BeforeAnyRunItShowsOneEmptyLine)
{
    TformLogViewer viewer(sink);
    viewer.show();
    EXPECT_EQ(viewer.controls().memoLog->document()->blockCount(), 1);
    EXPECT_EQ(shown(viewer), "");
    EXPECT_TRUE(viewer.logLines().isEmpty());
    EXPECT_EQ(viewer.windowTitle(), "Log Viewer");
}

TEST_F(LogViewerTest, ClearingAtTheStartOfARunLeavesOnlyTheNewRunsLines)
{
    TformLogViewer viewer(sink);
    viewer.show(); // open while the runs go on
    viewer.appendLogLine(QStringLiteral("/photos/a.jpg : Can't load"));
    viewer.appendLogLine(QStringLiteral("/photos/b.jpg : 写真"));

    // Clearing has to drop both the list and the shown text. The three lines appended next are
    // joined by line breaks, so the empty one appears as two breaks in a row.
    viewer.clearLog();
    EXPECT_EQ(shown(viewer), "");
    viewer.appendLogLine(QStringLiteral("second run"));
    viewer.appendLogLine(QString()); // an empty line is a line too
    viewer.appendLogLine(QStringLiteral("last"));

    EXPECT_EQ(viewer.logLines(), (QStringList { "second run", "", "last" }));
    EXPECT_EQ(shown(viewer), "second run\n\nlast");
}

// An empty memo and a memo with one empty line both read as "". Only the second line shows the
// difference: the text must become "\nsecond", in two blocks.
TEST_F(LogViewerTest, AnEmptyFirstLineIsShownAsALine)
{
    TformLogViewer viewer(sink);
    viewer.show();
    viewer.appendLogLine(QString());
    EXPECT_EQ(shown(viewer), "");
    viewer.appendLogLine(QStringLiteral("second"));
    EXPECT_EQ(shown(viewer), "\nsecond");
    EXPECT_EQ(viewer.controls().memoLog->document()->blockCount(), 2);
}

TEST_F(LogViewerTest, LinesAppendedWhileHiddenShowWhenItOpens)
{
    TformLogViewer viewer(sink);
    for (int i = 0; i < 3; ++i)
        viewer.appendLogLine(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(viewer.logLines().size(), 3);
    QCoreApplication::processEvents(); // the queue is served while the viewer is hidden
    viewer.show();
    // Reads the memo directly instead of through shown(), because showing the window must bring it
    // up to date without another turn of the event queue.
    EXPECT_EQ(viewer.controls().memoLog->toPlainText(), "line 0\nline 1\nline 2"); // at once
    EXPECT_EQ(shown(viewer), "line 0\nline 1\nline 2");
    viewer.appendLogLine(QStringLiteral("while open"));
    EXPECT_EQ(shown(viewer), "line 0\nline 1\nline 2\nwhile open");
}

TEST_F(LogViewerTest, TypingChangesOnlyWhatIsShownAndClosingKeepsTheLines)
{
    TformLogViewer viewer(sink);
    viewer.show();
    viewer.appendLogLine(QStringLiteral("line"));
    // Called only to get the appended line into the memo before the typing starts.
    shown(viewer);
    QTest::keyClicks(viewer.controls().memoLog, QStringLiteral("typed"));
    EXPECT_EQ(viewer.logLines(), QStringList { "line" });

    viewer.controls().bitbtnClose->click();
    EXPECT_FALSE(viewer.isVisible());
    viewer.show();
    viewer.controls().menuFileClose->trigger();
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_EQ(viewer.logLines(), QStringList { "line" });
    // Checks only that both texts are present, so the test does not depend on where the cursor
    // stood when the keys arrived.
    EXPECT_TRUE(shown(viewer).contains("line"));
    EXPECT_TRUE(shown(viewer).contains("typed"));
}

TEST_F(LogViewerTest, FirstStartIs600By480CentredWhenShownAndStoresItsDesignedPlaceIfNeverShown)
{
    {
        TformLogViewer viewer(sink);
        EXPECT_EQ(viewer.size(), QSize(600, 480));
        EXPECT_EQ(viewer.pos(), QPoint(188, 100));
        // Creates the store, because FormDestroy() saves nothing without one. The designed place
        // (188, 100) is then saved, and the next viewer takes it as a stored place and is not
        // centred.
        RegMakeKey(QString::fromUtf16(SettingsKey));
        viewer.FormDestroy(); // never shown
    }
    {
        TformLogViewer viewer(sink);
        viewer.show();
        EXPECT_EQ(viewer.pos(), QPoint(188, 100)); // as stored, not centred
        EXPECT_EQ(viewer.size(), QSize(600, 480));
    }
    EXPECT_TRUE(sink.errorReports.empty());
}

TEST_F(LogViewerTest, CentredWhenFirstShownAndRestoredWhereTheUserLeftIt)
{
    {
        TformLogViewer viewer(sink);
        viewer.show();
        EXPECT_EQ(viewer.size(), QSize(600, 480));
        EXPECT_EQ(viewer.pos(), centred(viewer.frameGeometry().size())); // the whole window, frame included
        // setGeometry() sets the area inside the frame, so the restored window is compared through
        // geometry() and not pos().
        viewer.setGeometry(30, 40, 500, 300);
        RegMakeKey(QString::fromUtf16(SettingsKey));
        viewer.FormDestroy();
    }
    TformLogViewer viewer(sink);
    viewer.show();
    EXPECT_EQ(viewer.geometry(), QRect(30, 40, 500, 300));
}

TEST_F(LogViewerTest, NothingIsStoredWithoutTheStore)
{
    TformLogViewer viewer(sink);
    viewer.FormDestroy();
    EXPECT_FALSE(storeExists()); // the log viewer never makes the store itself
}

TEST_F(LogViewerTest, StoredGeometryOfTheWrongTypeIsReported)
{
    // "1, 2" is not a single number, so Left cannot be read as a coordinate. The file has to be
    // written before the viewer is built, because the constructor loads the place and makes the
    // report.
    sandbox().writeFile(QStringLiteral("Dorlesk_Mivra.ini"), "[formLogViewer]\nLeft=1, 2\n");
    TformLogViewer viewer(sink);
    ASSERT_EQ(sink.errorReports.size(), 1u);
    EXPECT_EQ(sink.errorReports[0], QStringLiteral("'Left' のﾃﾞｰﾀ型が不正です."));
}

} // namespace
} // namespace orvinet::test
