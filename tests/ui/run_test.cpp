// A conversion run started from the window: its progress, its end, and what the window does to
// keep it safe while the run serves the event queue.

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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
    QStringList positions;
    for (const QList<QVariant>& change : progress)
        positions.append(change.at(0).toString());
    // The size check first, then the conversion, each counting the selected pictures.
    EXPECT_EQ(positions, (QStringList { "1", "2", "3", "1", "2", "3", "0" }));
    EXPECT_EQ(status.texts,
        (QStringList { "Checking Picture Size (1/3)  a.jpg", "Checking Picture Size (2/3)  b.JPG",
            "Checking Picture Size (3/3)  c.jpeg", "", "Converting (1/3)  a.jpg", "", "Converting (2/3)  b.JPG", "",
            "Converting (3/3)  c.jpeg", "" }));

    // The end of the run.
    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_TRUE(QFileInfo::exists(pictures + QStringLiteral("/index.html")));
    EXPECT_TRUE(selectedEntries(sourceFiles()).isEmpty());
    EXPECT_EQ(entries(sourceFiles()), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg", "a.jpg", "b.JPG", "c.jpeg" }));
    EXPECT_EQ(entries(thumbnailFiles()), entries(sourceFiles()));
    EXPECT_FALSE(ui().imageViewArea->isVisible());
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
    EXPECT_EQ(ui().progressbarList->value(), 0);
    EXPECT_EQ(ui().statusPanel0->text(), QString());
    EXPECT_EQ(formLogViewer->logLines(),
        (QStringList { "***** Check Size Log *****", "Number of files : 3", "Number of Selected Files : 3",
            "***** Conversion Log *****", "Number of Files : 3", "Number of Selected Files : 3",
            "Page Mode: Single Page", "Column : 5" }));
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
                 sourceFiles(), ui().bitbtnAll, thumbnailFolders(), ui().MakeSubDir, ui().bitbtnSave, ui().editSizeX,
                 ui().editSizeY, ui().editPreamble, ui().editPostamble }) {
            if (!control->isEnabled())
                lockedWhileRunning.append(
                    control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName());
        }
        // The user tries anyway: a second start, another source folder, another selection.
        formMain->menuFileSaveClick();
        ui().menuFileSave->trigger();
        QTest::mouseClick(ui().bitbtnSave, Qt::LeftButton);
        enterFolder(sourceFolders(), QStringLiteral("nails"));
        QTest::keyClick(sourceFiles(), Qt::Key_Space, Qt::ControlModifier);
        ui().menuFileSelectAll->trigger();
        ui().MakeSubDir->click();
        EXPECT_EQ(ended.count(), 0);
    });

    ui().bitbtnSave->click();

    EXPECT_EQ(ended.count(), 1) << "exactly one run";
    EXPECT_EQ(lockedWhileRunning.size(), 11) << lockedWhileRunning.join(u',').toStdString();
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
    EXPECT_FALSE(formMain->isRunning());
}

// Locking a control that holds the keyboard focus moves the focus on, and from the create button
// the next control is the exit button, where a press of Space would end the program.
TEST_F(RunTest, TheFocusIsBackWhereItWasOnceTheRunEnds)
{
    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    ui().bitbtnSave->setFocus();
    QWidget* focusDuringTheRun = nullptr;
    duringTheRun([&] { focusDuringTheRun = formMain->focusWidget(); });

    QTest::keyClick(ui().bitbtnSave, Qt::Key_Space);

    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_NE(focusDuringTheRun, ui().bitbtnSave);
    EXPECT_EQ(formMain->focusWidget(), ui().bitbtnSave);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(RunTest, ClosingTheWindowDuringARunLetsItFinishThenEndsTheProgramAndStoresItsState)
{
    ui().editSizeX->setText(QStringLiteral("100"));
    QSignalSpy closed(formMain, &TformMain::closed);
    duringTheRun([this] { formMain->close(); });

    ui().bitbtnSave->click();

    EXPECT_EQ(thumbnailsOnDisk(pictures), (QStringList { "_a.jpg", "_b.jpg", "_c.jpg" }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(formMain->isVisible());

    stopProgram();
    SettingsStore store;
    EXPECT_EQ(store.ReadTextValue(QStringLiteral("formMain"), QStringLiteral("Directory"), QString()), pictures);
    EXPECT_EQ(
        store.ReadTextValue(QStringLiteral("formMain"), QStringLiteral("ThumbX"), QString()), QStringLiteral("100"));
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

TEST_F(RunTest, AnErrorThatEndsTheRunIsReportedAndTheWindowIsUsableAgain)
{
    // A file of the thumbnail's name that is a folder cannot be replaced.
    makeFolder(QStringLiteral("pictures/_b.jpg"));
    sourceFiles()->reread();
    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);

    ui().bitbtnSave->click();

    ASSERT_EQ(sink.errorReports.size(), 1u);
    EXPECT_TRUE(sink.errorReports[0].contains(QStringLiteral("_b.jpg"))) << sink.errorReports[0].toStdString();
    EXPECT_FALSE(formMain->isRunning());
    EXPECT_TRUE(ui().bitbtnSave->isEnabled());
    EXPECT_TRUE(sourceFolders()->isEnabled());
    EXPECT_FALSE(ui().bitbtnHTML->isEnabled()) << "the run did not reach its end";
}

} // namespace
} // namespace orvinet::test
