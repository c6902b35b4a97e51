#include <cstdio>
// A conversion run started from the window: its progress, its end, and what the window does to
// keep it safe while the run serves the event queue.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include <QAction>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include "mainwindowtestsupport.h"
#include "settings/optionsstore.h"
#include "ui/formlogviewer.h"
#include "ui/launch.h"

namespace orvinet::test {
namespace {

// Opens nothing; remembers what it was asked to open and where the program stood.
class RecordingOpener : public DocumentOpener
{
public:
    int openDocument(const QString& path) override
    {
        opened.append(path);
        workingDirectories.append(QDir::currentPath());
        return shellresult::Accepted;
    }
    QStringList opened;
    QStringList workingDirectories;
};

// Records the texts the status panel is painted with.
class PaintedTexts : public QObject
{
public:
    explicit PaintedTexts(QLabel* label)
        : m_label(label)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_label->text()))
            texts.append(m_label->text());
        return false;
    }
    QStringList texts;

private:
    QLabel* m_label;
};

// Runs the action once, from inside the run, the first time the run serves the event queue.
void duringTheRun(std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
}

class RunTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        for (const char* name : { "a.jpg", "b.JPG", "c.jpeg" })
            writePicture(pictures, QString::fromUtf8(name));
        startProgramIn(pictures);
        formMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
        sourceFiles()->selectAll();
    }

    QStringList thumbnailsOnDisk(const QString& folder) const
    {
        return QDir(folder).entryList({ QStringLiteral("_*") }, QDir::Files, QDir::Name);
    }
};

TEST_F(RunTest, TheCreateButtonRunsWithProgressAndEndsWithTheListsReread)
{
    QSignalSpy progress(ui().progressbarList, &QProgressBar::valueChanged);
    PaintedTexts status(ui().statusPanel0);
    QSignalSpy ended(formMain, &TformMain::runEnded);

    QTest::mouseClick(ui().bitbtnSave, Qt::LeftButton);

    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
    // One bar over the whole run: it only moves on, and is empty again at the end.
    std::vector<int> positions;
    for (const QList<QVariant>& change : progress)
        positions.push_back(change.at(0).toInt());
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 0);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end() - 1));
    EXPECT_EQ(ui().progressbarList->maximum(), 1000);
    // The run's time leads each status text; what the run does follows it.
    const QRegularExpression time(QStringLiteral("^経過 [0-9:]+(、残り [0-9:]+)?  "));
    EXPECT_TRUE(time.match(status.texts.first()).hasMatch()) << status.texts.first().toStdString();
    QStringList shown;
    for (QString text : std::as_const(status.texts)) {
        text.remove(time);
        if (shown.isEmpty() || shown.last() != text)
            shown.append(text);
    }
    EXPECT_EQ(shown,
        (QStringList { "Making thumbnails (1/3)  a.jpg", "Making thumbnails (2/3)  b.JPG",
            "Making thumbnails (3/3)  c.jpeg", "", "Writing thumbnails and pages (1/3)  a.jpg", "",
            "Writing thumbnails and pages (2/3)  b.JPG", "", "Writing thumbnails and pages (3/3)  c.jpeg", "",
            "完了：3 枚作成、0 枚は対象外" }));

    // The end of the run.
    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_TRUE(QFileInfo::exists(pictures + QStringLiteral("/index.html")));
    EXPECT_TRUE(selectedEntries(sourceFiles()).isEmpty());
    EXPECT_EQ(entries(sourceFiles()), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg", "a.jpg", "b.JPG", "c.jpeg" }));
    EXPECT_EQ(entries(thumbnailFiles()), entries(sourceFiles()));
    EXPECT_FALSE(ui().imageViewArea->isVisible());
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
    EXPECT_EQ(ui().progressbarList->value(), 0);
    EXPECT_EQ(ui().statusPanel0->text(), QStringLiteral("完了：3 枚作成、0 枚は対象外"));
    EXPECT_EQ(formLogViewer->logLines(),
        (QStringList { "***** Check Size Log *****", "Number of files : 3", "Number of Selected Files : 3",
            "***** Conversion Log *****", "Number of Files : 3", "Number of Selected Files : 3",
            "Page Mode: Single Page", "Column : 5", "Result : 3 written, 0 skipped" }));
    EXPECT_TRUE(ui().bitbtnSave->isEnabled());
    EXPECT_TRUE(sourceFolders()->isEnabled());
    EXPECT_EQ(workingDirectory(), pictures);
}

TEST_F(RunTest, ARunIntoASubfolderEndsWithTheWorkingDirectoryThere)
{
    const QString nails = makeFolder(QStringLiteral("pictures/nails"));
    sourceFolders()->refresh();
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);

    ui().menuFileSave->trigger();

    EXPECT_EQ(thumbnailsOnDisk(nails), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/index.html")));
    EXPECT_EQ(entries(thumbnailFiles()), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_EQ(entries(sourceFiles()), (QStringList { "a.jpg", "b.JPG", "c.jpeg" }));
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
    EXPECT_EQ(workingDirectory(), nails);

    // The browser button opens the catalog from the source folder, and stays there.
    RecordingOpener opener;
    formMain->setDocumentOpener(opener);
    ui().bitbtnHTML->click();
    EXPECT_EQ(opener.opened, QStringList { QStringLiteral("index.html") });
    EXPECT_EQ(opener.workingDirectories, QStringList { pictures });
    EXPECT_EQ(workingDirectory(), pictures);
    EXPECT_TRUE(sink.boxes.empty());
}

// With サブフォルダも含める the create button converts the tree under the source folder: one bar
// over every folder, a WorkLog section for each; the stop button ends the whole tree.
TEST_F(RunTest, WithSubfoldersTheTreeRunsUnderOneBarAndOneStopEndsIt)
{
    for (const char* folder : { "pictures/day1", "pictures/day2", "pictures/day3" }) {
        const QString path = makeFolder(QString::fromUtf8(folder));
        writePicture(path, QStringLiteral("p.jpg"));
        writePicture(path, QStringLiteral("q.jpg"));
    }
    sourceFolders()->refresh();
    ui().menuOptionRecursive->setChecked(true);
    QSignalSpy progress(ui().progressbarList, &QProgressBar::valueChanged);
    ui().bitbtnSave->click();
    ASSERT_TRUE(sink.errorReports.empty());
    QStringList log = formLogViewer->logLines();
    EXPECT_EQ(log.count(QStringLiteral("***** Conversion Log *****")), 4) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("***** Folder : ") + pictures + QStringLiteral("/day3 *****")));
    EXPECT_TRUE(log.contains(QStringLiteral("Folders : 4")));
    EXPECT_TRUE(QFileInfo::exists(pictures + QStringLiteral("/day2/_p.jpg")));
    std::vector<int> positions;
    for (const QList<QVariant>& change : progress)
        positions.push_back(change.at(0).toInt());
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 0);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end() - 1)) << "the bar went back between folders";
    EXPECT_GT(*std::max_element(positions.begin(), positions.end()), 900);

    // Stopped in the first folder, the folders after it are not started.
    for (const char* folder : { "day1", "day2", "day3" })
        QDir(pictures + u'/' + QString::fromUtf8(folder)).removeRecursively();
    for (const char* folder : { "pictures/day1", "pictures/day2" })
        writePicture(makeFolder(QString::fromUtf8(folder)), QStringLiteral("p.jpg"));
    sourceFolders()->refresh();
    sourceFiles()->selectAll();
    duringTheRun([&] { ui().bitbtnSave->click(); });
    ui().bitbtnSave->click();
    log = formLogViewer->logLines();
    EXPECT_EQ(log.last(), QStringLiteral("Run stopped after 1 of 3 folders.")) << log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/day1/_p.jpg")));
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/day2/_p.jpg")));
    EXPECT_FALSE(formMain->isRunning());
}

TEST_F(RunTest, ASecondStartAndTheFolderControlsAreLockedWhileARunGoesOn)
{
    makeFolder(QStringLiteral("pictures/nails"));
    sourceFolders()->refresh();
    sourceFiles()->selectAll();
    QSignalSpy ended(formMain, &TformMain::runEnded);
    QStringList lockedWhileRunning;
    duringTheRun([&] {
        EXPECT_TRUE(formMain->isRunning());
        for (QWidget* control : std::initializer_list<QWidget*> { ui().drivecomboboxOriginal, sourceFolders(),
                 sourceFiles(), ui().bitbtnAll, thumbnailFolders(), ui().MakeSubDir, ui().editSizeX, ui().editSizeY,
                 ui().editPreamble, ui().editPostamble }) {
            if (!control->isEnabled())
                lockedWhileRunning.append(
                    control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName());
        }
        // The create button has become the stop button.
        EXPECT_TRUE(ui().bitbtnSave->isEnabled());
        EXPECT_EQ(ui().bitbtnSave->text(), QStringLiteral("中止(&S)"));
        // The user tries anyway: a second start, another source folder, another selection.
        formMain->menuFileSaveClick();
        ui().menuFileSave->trigger();
        enterFolder(sourceFolders(), QStringLiteral("nails"));
        QTest::keyClick(sourceFiles(), Qt::Key_Space, Qt::ControlModifier);
        ui().menuFileSelectAll->trigger();
        ui().MakeSubDir->click();
        EXPECT_EQ(ended.count(), 0);
    });

    ui().bitbtnSave->click();

    EXPECT_EQ(ended.count(), 1) << "exactly one run";
    EXPECT_EQ(lockedWhileRunning.size(), 10) << lockedWhileRunning.join(u',').toStdString();
    EXPECT_EQ(formLogViewer->logLines().count(QStringLiteral("***** Conversion Log *****")), 1);
    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_EQ(sourceFolders()->directory(), pictures);
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/nails/nailes")));
    EXPECT_TRUE(sink.boxes.empty());
    for (QWidget* control :
        std::initializer_list<QWidget*> { sourceFolders(), sourceFiles(), thumbnailFolders(), ui().MakeSubDir,
            ui().bitbtnSave, ui().bitbtnAll, ui().drivecomboboxOriginal, ui().editPreamble, ui().editPostamble })
        EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(ui().menuFileSave->isEnabled());
    EXPECT_EQ(ui().bitbtnSave->text(), QStringLiteral("作成(&S)"));
    EXPECT_FALSE(formMain->isRunning());
}

// The browser button would open a catalog still being written: it is locked while a run goes
// on, also after an earlier run has enabled it, and comes back when the run ends.
TEST_F(RunTest, TheBrowserButtonIsLockedWhileARunGoesOn)
{
    RecordingOpener opener;
    formMain->setDocumentOpener(opener);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        sourceFiles()->selectAll();
        bool lockedDuringTheRun = false;
        duringTheRun([&] {
            lockedDuringTheRun = formMain->isRunning() && !ui().bitbtnHTML->isEnabled();
            ui().bitbtnHTML->click(); // a locked button takes no click
            formMain->bitbtnHTMLClick(); // nor does its handler, reached some other way
        });

        ui().bitbtnSave->click();

        EXPECT_TRUE(lockedDuringTheRun);
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
    }
    ui().bitbtnHTML->click();
    EXPECT_EQ(opener.opened, QStringList { QStringLiteral("index.html") });
}

// A run that ends with an error leaves the browser button as it was before the run.
TEST_F(RunTest, AnErrorLeavesTheBrowserButtonAsItWasBeforeTheRun)
{
    ui().bitbtnSave->click();
    ASSERT_TRUE(ui().bitbtnHTML->isEnabled());
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);
    const QString nails = makeFolder(QStringLiteral("pictures/nails"));
    sourceFolders()->refresh();
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    sourceFiles()->selectAll();
    bool lockedDuringTheRun = false;
    duringTheRun([&] {
        lockedDuringTheRun = !ui().bitbtnHTML->isEnabled();
        QDir(nails).removeRecursively();
    });

    ui().bitbtnSave->click();

    ASSERT_EQ(sink.errorReports.size(), 1u);
    EXPECT_TRUE(lockedDuringTheRun);
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
}

// After a run the status bar says how it went, with the counts of the WorkLog's last line, until
// the next run or until another folder is opened; clicks and keys in the window leave it.
TEST_F(RunTest, TheRunsCountsStayInTheStatusBarUntilTheNextRunOrFolder)
{
    writePicture(pictures, QStringLiteral("small.jpg"), 100, 100);
    writePicture(pictures, QStringLiteral("broken.jpg"));
    QFile broken(pictures + QStringLiteral("/broken.jpg"));
    ASSERT_TRUE(broken.resize(40));
    makeFolder(QStringLiteral("pictures/sub"));
    sourceFolders()->refresh();
    sourceFiles()->reread();
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);
    values().IgnoreX = 100;
    values().IgnoreY = 100;
    const QString counts = QStringLiteral("完了：3 枚作成、1 枚は対象外、1 枚は失敗");

    ui().bitbtnSave->click();

    EXPECT_EQ(ui().statusPanel0->text(), counts);
    EXPECT_EQ(formLogViewer->logLines().last(), QStringLiteral("Result : 3 written, 1 skipped, 1 failed"));

    formLogViewer->show();
    QTest::keyClick(formLogViewer, Qt::Key_A);
    QTest::mouseClick(formLogViewer, Qt::LeftButton);
    QTest::mouseClick(sourceFiles()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(sourceFiles(), Qt::Key_Down);
    ui().menuFileRefresh->trigger();
    ui().MakeSubDir->click(); // the folder lists read again, the folder stays
    EXPECT_EQ(ui().statusPanel0->text(), counts);

    // Another folder.
    enterFolder(sourceFolders(), QStringLiteral("sub"));
    EXPECT_EQ(ui().statusPanel0->text(), QString());
    enterFolder(sourceFolders(), QStringLiteral("pictures"));

    // The next run, even one refused at its start.
    ui().bitbtnAll->click();
    ui().bitbtnSave->click();
    ASSERT_EQ(ui().statusPanel0->text(), counts);
    sourceFiles()->clearSelection();
    ui().bitbtnSave->click();
    EXPECT_EQ(ui().statusPanel0->text(), QString());
}

// With nothing selected, create says so and nothing else: the button never turns into the stop
// button, and nothing is locked.
TEST_F(RunTest, CreateWithNothingSelectedWarnsWithoutBecomingTheStopButton)
{
    sourceFiles()->clearSelection();
    QString buttonWhileWarned;
    bool listsEnabledWhileWarned = false;
    sink.whileShown = [&](const RecordingMessageSink::Box&) {
        buttonWhileWarned = ui().bitbtnSave->text();
        listsEnabledWhileWarned = sourceFiles()->isEnabled() && sourceFolders()->isEnabled();
    };

    ui().bitbtnSave->click();

    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, QStringLiteral("ファイルが選択されていません！"));
    EXPECT_EQ(buttonWhileWarned, QStringLiteral("作成(&S)"));
    EXPECT_TRUE(listsEnabledWhileWarned);
    EXPECT_FALSE(formMain->isRunning());
    EXPECT_EQ(ui().bitbtnSave->text(), QStringLiteral("作成(&S)"));
}

// Locking a control that holds the keyboard focus moves the focus on; it comes back once the run
// has ended.
TEST_F(RunTest, TheFocusIsBackWhereItWasOnceTheRunEnds)
{
    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    sourceFiles()->setFocus();
    QWidget* focusDuringTheRun = nullptr;
    duringTheRun([&] { focusDuringTheRun = formMain->focusWidget(); });

    ui().menuFileSave->trigger();

    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_NE(focusDuringTheRun, sourceFiles());
    EXPECT_EQ(formMain->focusWidget(), sourceFiles());
    EXPECT_TRUE(sink.boxes.empty());
}

struct StartCheck
{
    const char* name;
    const char* sizeX;
    const char* sizeY;
    const char* message;
    const char* errorReport;
};

void PrintTo(const StartCheck& c, std::ostream* os)
{
    *os << c.name;
}

class RunStartCheck : public RunTest, public ::testing::WithParamInterface<StartCheck>
{
};

// A run may start while a size box still holds unchecked text (the menu item and the button's
// shortcut do not move the focus): the boxes are checked again first, and nothing is written.
TEST_P(RunStartCheck, RefusesASizeOutsideItsLimitsBeforeAnythingIsWritten)
{
    const StartCheck& c = GetParam();
    ui().editSizeX->setText(QString::fromUtf8(c.sizeX));
    ui().editSizeY->setText(QString::fromUtf8(c.sizeY));
    formLogViewer->appendLogLine(QStringLiteral("kept"));
    QSignalSpy progress(ui().progressbarList, &QProgressBar::valueChanged);

    ui().menuFileSave->trigger();

    if (c.message) {
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0],
            (RecordingMessageSink::Box { QString::fromUtf8(c.message), MessageKind::Warning, MessageButtons::Yes }));
    } else {
        EXPECT_TRUE(sink.boxes.empty());
    }
    if (c.errorReport)
        EXPECT_EQ(sink.errorReports, std::vector<QString> { QString::fromUtf8(c.errorReport) });
    else
        EXPECT_TRUE(sink.errorReports.empty());
    EXPECT_TRUE(thumbnailsOnDisk(pictures).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/index.html")));
    EXPECT_EQ(formLogViewer->logLines(), QStringList { QStringLiteral("kept") });
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(selectedEntries(sourceFiles()).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunStartCheck,
    ::testing::Values(StartCheck { "WidthTooLarge", "250", "120", "200以下の数値は設定できません！", nullptr },
        StartCheck { "HeightTooSmall", "160", "10", "32以上の数値を入れてください！", nullptr },
        StartCheck { "NotANumber", "16o", "120", nullptr, "'16o' は整数ではありません." }),
    [](const ::testing::TestParamInfo<StartCheck>& info) { return std::string(info.param.name); });

// A folder where one picture's thumbnail goes fails that picture alone: its box and log line,
// and the other pictures are converted.
TEST_F(RunTest, APictureWhoseThumbnailCannotBeWrittenFailsAloneAndTheRunGoesOn)
{
    makeFolder(QStringLiteral("pictures/_b.jpg"));
    sourceFiles()->reread();
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);

    ui().bitbtnSave->click();

    EXPECT_TRUE(sink.errorReports.empty());
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].kind, MessageKind::Warning);
    EXPECT_TRUE(sink.boxes[0].text.startsWith(QStringLiteral("b.JPG\n"))) << sink.boxes[0].text.toStdString();
    EXPECT_EQ(formLogViewer->logLines().filter(QStringLiteral("is not converted")).size(), 1);
    EXPECT_TRUE(formLogViewer->logLines().filter(QStringLiteral("is not converted"))[0].startsWith(
        pictures + QStringLiteral("/b.JPG is not converted: ")));
    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_c.jpg" }));
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled()) << "the run reached its end";
}

// The window runs the batch command's engine: each failing picture has one WorkLog line with its
// reason and, with warnings on, one box saying the same; a picture cut short is converted and
// reported. With the catalog (the size check meets them) and without it.
TEST_F(RunTest, FailingPicturesAreToldOnceWithTheirReason)
{
    for (const bool withCatalog : { true, false }) {
        SCOPED_TRACE(withCatalog ? "catalog" : "no catalog");
        sink.boxes.clear();
        sandbox().writeFile(QStringLiteral("pictures/empty.jpg"), QByteArray());
        sandbox().writeFile(QStringLiteral("pictures/memo.jpg"), "Shopping list: film, batteries.\n");
        sandbox().writeFile(QStringLiteral("pictures/short.jpg"),
            test::cutShortAfterScanStart(encodeJpeg(texturedPixels(320, 240)), 0.4));
        writePicture(pictures, QStringLiteral("gone.jpg"));
        sourceFiles()->reread();
        sourceFiles()->selectAll();
        ASSERT_TRUE(QFile::remove(pictures + QStringLiteral("/gone.jpg"))); // after the list was made
        ui().checkboxHTML->setChecked(withCatalog);
        values().Warning = true;

        ui().bitbtnSave->click();

        const QString p = pictures + u'/';
        const QStringList log = formLogViewer->logLines();
        EXPECT_EQ(
            log.filter(QStringLiteral("empty.jpg")), QStringList { p + "empty.jpg is corrupt. The file is empty." });
        EXPECT_EQ(log.filter(QStringLiteral("memo.jpg")),
            QStringList { p + "memo.jpg is corrupt. The file is not a JPEG picture." });
        EXPECT_EQ(
            log.filter(QStringLiteral("gone.jpg")), QStringList { p + "gone.jpg is corrupt. The file is missing." });
        EXPECT_EQ(log.filter(QStringLiteral("short.jpg")),
            QStringList { p + "short.jpg is corrupt. The file is cut short: converted with its lower part grey." });
        QStringList boxes;
        for (const auto& box : sink.boxes)
            boxes.append(box.text);
        const QString failed = withCatalog ? QStringLiteral("%1 ファイルが壊れています！\n%2")
                                           : QStringLiteral("予期せぬエラーです！ File name is %1\n%2");
        EXPECT_EQ(boxes,
            (QStringList { failed.arg(p + "empty.jpg", "ファイルが空です。"),
                failed.arg(p + "gone.jpg", "ファイルがありません。"),
                failed.arg(p + "memo.jpg", "JPEG 画像ではありません。"),
                p
                    + "short.jpg "
                      "ファイルが壊れています！\nファイルが途中で切れています。下の部分を灰色にして変換しました。" }));
        EXPECT_TRUE(QFileInfo::exists(p + "_short.jpg"));
    }
}

// A thumbnail folder that goes away during the run ends it with the error report; the window is
// usable again.
TEST_F(RunTest, AnErrorThatEndsTheRunIsReportedAndTheWindowIsUsableAgain)
{
    const QString nails = makeFolder(QStringLiteral("pictures/nails"));
    sourceFolders()->refresh();
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);
    duringTheRun([&] { QDir(nails).removeRecursively(); });

    ui().bitbtnSave->click();

    ASSERT_EQ(sink.errorReports.size(), 1u);
    // Which thumbnail meets the missing folder depends on how far the workers got when the
    // folder went: any of them will do.
    EXPECT_TRUE(sink.errorReports[0].contains(QStringLiteral("nails/_"))) << sink.errorReports[0].toStdString();
    EXPECT_FALSE(formMain->isRunning());
    EXPECT_TRUE(ui().bitbtnSave->isEnabled());
    EXPECT_TRUE(sourceFolders()->isEnabled());
    EXPECT_FALSE(ui().bitbtnHTML->isEnabled()) << "the run did not reach its end";
}

// The name parts are refused when a run starts, before anything is written.
TEST_F(RunTest, NamePartsThatWouldMakeAPathAreRefusedAtTheStart)
{
    ui().editPreamble->setText(QStringLiteral("../"));
    formLogViewer->appendLogLine(QStringLiteral("kept"));

    ui().bitbtnSave->click();

    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].kind, MessageKind::Warning);
    EXPECT_TRUE(sink.boxes[0].text.contains(QStringLiteral("Preamble"))) << sink.boxes[0].text.toStdString();
    EXPECT_EQ(formLogViewer->logLines(), QStringList { QStringLiteral("kept") });
    EXPECT_TRUE(thumbnailsOnDisk(pictures).isEmpty());
    EXPECT_TRUE(QDir(pictures + QStringLiteral("/..")).entryList({ QStringLiteral("_*") }, QDir::Files).isEmpty());
}

// A picture the list cannot show, its name not being UTF-8, is named in the WorkLog as skipped.
TEST_F(RunTest, APictureWhoseNameIsNotUtf8IsLoggedAsSkipped)
{
    std::FILE* file = std::fopen((QFile::encodeName(pictures) + "/d\xff.jpg").constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    sourceFiles()->reread();
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);

    ui().bitbtnSave->click();

    EXPECT_TRUE(formLogViewer->logLines().contains(
        pictures + QStringLiteral("/d\\xFF.jpg is skipped: its name is not valid UTF-8.")))
        << formLogViewer->logLines().join(u'|').toStdString();
    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
}

// --- Stopping a run ----------------------------------------------------------------------------

// Ten pictures, all selected, and a way to act at the moment the size check reaches a picture.
class RunStopTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 10; ++i)
            writePicture(pictures, QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar(u'0')));
        startProgramIn(pictures);
        formMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
        sourceFiles()->selectAll();
    }

    // Runs the action once, as the status bar shows that the size check has come to `picture`,
    // before that picture is taken.
    class AtPicture : public QObject
    {
    public:
        AtPicture(QLabel* status, int picture, std::function<void()> action)
            : m_status(status)
            , m_text(QStringLiteral("Making thumbnails (%1/10)").arg(picture))
            , m_action(std::move(action))
        {
            status->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && m_action && m_status->text().contains(m_text))
                std::exchange(m_action, {})();
            return false;
        }

    private:
        QLabel* m_status;
        QString m_text;
        std::function<void()> m_action;
    };
    void whenTheCheckReaches(int picture, std::function<void()> action)
    {
        m_atPicture = std::make_unique<AtPicture>(ui().statusPanel0, picture, std::move(action));
    }

    QStringList thumbnailsOnDisk() const
    {
        return QDir(pictures).entryList({ QStringLiteral("_*") }, QDir::Files, QDir::Name);
    }

    std::unique_ptr<AtPicture> m_atPicture;

    // A catalog page is whole when it ends with its table, its closing block and a line end.
    void expectWholePage(const QString& name) const
    {
        QFile file(pictures + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray page = file.readAll();
        EXPECT_TRUE(page.contains("</TABLE>\r\n")) << name.toStdString();
        EXPECT_TRUE(page.endsWith("</BODY>\r\n</HTML>\r\n")) << name.toStdString();
    }
};

struct StopCase
{
    const char* name;
    bool multiPage;
    bool byEsc;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunStop : public RunStopTest, public ::testing::WithParamInterface<StopCase>
{
};

// Stopped as the size check comes to the fourth picture: the three it made are written, each
// whole, with their catalog, its last page finished as a whole page; no later page; the WorkLog's
// last line says the run stopped after three.
TEST_P(RunStop, AfterTheThirdPictureLeavesEveryFileWhole)
{
    const StopCase& c = GetParam();
    if (c.multiPage) {
        formHTML->controls().radiogroupItems->button(1)->click();
        formHTML->controls().spineditColumn->setText(QStringLiteral("2"));
        formHTML->controls().spineditRow->setText(QStringLiteral("1"));
    }
    QSignalSpy ended(formMain, &TformMain::runEnded);
    whenTheCheckReaches(4, [&] {
        if (c.byEsc)
            QTest::keyClick(formMain, Qt::Key_Escape);
        else
            ui().bitbtnSave->click();
    });

    ui().bitbtnSave->click();

    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(formMain->isRunning());
    EXPECT_EQ(ui().bitbtnSave->text(), QStringLiteral("作成(&S)"));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
    EXPECT_EQ(thumbnailsOnDisk(), (QStringList { "_p01.jpg", "_p02.jpg", "_p03.jpg" }));
    for (const QString& name : thumbnailsOnDisk()) {
        QFile file(pictures + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        EXPECT_EQ(test::inspectJpeg(jpeg).width, 160) << name.toStdString();
        EXPECT_TRUE(jpeg.endsWith("\xFF\xD9")) << name.toStdString();
    }
    expectWholePage(QStringLiteral("index.html"));
    if (c.multiPage) {
        expectWholePage(QStringLiteral("index2.html"));
        EXPECT_FALSE(QFileInfo::exists(pictures + QStringLiteral("/index3.html")));
        // Laid out over the three pictures made: two pages, linking only to each other.
        for (const char* page : { "index.html", "index2.html" }) {
            QFile file(pictures + u'/' + QString::fromUtf8(page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            EXPECT_TRUE(text.contains("</B>/2</FONT>")) << page;
            EXPECT_FALSE(text.contains("index3.html")) << page;
        }
    }
    EXPECT_EQ(formLogViewer->logLines().last(), QStringLiteral("Run stopped after 3 of 10 selected files."));
    EXPECT_EQ(ui().statusPanel0->text(), QStringLiteral("中止：3 枚作成、0 枚は対象外"));
    EXPECT_EQ(ui().progressbarList->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunStop,
    ::testing::Values(StopCase { "SinglePageByTheButton", false, false }, StopCase { "MultiPageByEsc", true, true }),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Esc does nothing to a window without a run.
TEST_F(RunStopTest, EscWithoutARunDoesNothing)
{
    QTest::keyClick(formMain, Qt::Key_Escape);
    EXPECT_TRUE(formMain->isVisible());
    EXPECT_TRUE(thumbnailsOnDisk().isEmpty());
    EXPECT_TRUE(sink.boxes.empty());
}

// Closing the window during a run stops the run as the stop button does; then the window closes,
// the program ends and the settings are stored.
TEST_F(RunStopTest, ClosingTheWindowDuringARunStopsItAndStoresTheSettings)
{
    ui().editThumDirName->setText(QStringLiteral("small"));
    QSignalSpy closed(formMain, &TformMain::closed);
    QSignalSpy ended(formMain, &TformMain::runEnded);
    whenTheCheckReaches(4, [this] { formMain->close(); });

    ui().bitbtnSave->click();

    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(formMain->isVisible());
    EXPECT_EQ(thumbnailsOnDisk(), (QStringList { "_p01.jpg", "_p02.jpg", "_p03.jpg" }));
    expectWholePage(QStringLiteral("index.html"));
    EXPECT_EQ(formLogViewer->logLines().last(), QStringLiteral("Run stopped after 3 of 10 selected files."));

    stopProgram();
    SettingsStore store;
    EXPECT_EQ(store.ReadTextValue(QStringLiteral("formMain"), QStringLiteral("Directory"), QString()), pictures);
    EXPECT_EQ(store.ReadTextValue(QStringLiteral("formMain"), QStringLiteral("ThumDirName"), QString()),
        QStringLiteral("small"));
}

} // namespace
} // namespace orvinet::test
