// Opening a folder without the folder list: dropped from a file manager, or typed after Ctrl+L;
// the count of selected files; the catalog opened after a run; the browser button at start-up.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "mainwindowtestsupport.h"
#include "ui/launch.h"

namespace orvinet::test {
namespace {

class RecordingOpener : public DocumentOpener
{
public:
    int openDocument(const QString& path) override
    {
        opened.append(QDir::current().absoluteFilePath(path));
        return shellresult::Accepted;
    }
    QStringList opened;
};

class DropAndPathTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        elsewhere = makeFolder(QStringLiteral("elsewhere/写真 2024"));
        for (const char* name : { "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG" })
            writePicture(elsewhere, QString::fromUtf8(name));
        QFile(elsewhere + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
        writePicture(pictures, QStringLiteral("here.jpg"));
        startProgramIn(pictures);
        formMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
        formMain->setDocumentOpener(opener);
    }

    // A drag from a file manager over the window and let go: true when the window took it.
    bool drop(const QStringList& paths, QPoint at = QPoint(300, 100)) const
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(path.contains(u':') ? QUrl(path) : QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(formMain, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(formMain, &dropped);
        return dropped.isAccepted();
    }

    RecordingOpener opener;
    QString elsewhere;
};

TEST_F(DropAndPathTest, AFolderDroppedOnTheWindowIsOpened)
{
    EXPECT_TRUE(drop({ elsewhere }));

    EXPECT_EQ(sourceFolders()->directory(), elsewhere);
    EXPECT_EQ(thumbnailFolders()->directory(), elsewhere);
    EXPECT_EQ(entries(sourceFiles()), (QStringList { "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG" }));
    EXPECT_TRUE(selectedEntries(sourceFiles()).isEmpty());
    EXPECT_EQ(QDir::currentPath(), elsewhere);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(DropAndPathTest, PicturesDroppedOnTheWindowOpenTheirFolderSelected)
{
    EXPECT_TRUE(drop({ elsewhere + QStringLiteral("/IMG_0003.JPG"), elsewhere + QStringLiteral("/IMG_0001.JPG"),
        elsewhere + QStringLiteral("/notes.txt") }));

    EXPECT_EQ(sourceFolders()->directory(), elsewhere);
    EXPECT_EQ(selectedEntries(sourceFiles()), (QStringList { "IMG_0001.JPG", "IMG_0003.JPG" }));
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 2 / 3"));

    // Nothing on the window takes a drop for itself, the lists and the small edit boxes
    // included: wherever it lands, the window opens the folder.
    for (const QWidget* control : std::initializer_list<const QWidget*> { sourceFiles(), sourceFolders(),
             thumbnailFiles(), thumbnailFolders(), ui().editPreamble, ui().editPostamble, ui().editSizeX,
             ui().editSizeY, ui().editThumDirName })
        EXPECT_FALSE(control->acceptDrops()) << control->metaObject()->className();
    // Dropped onto one of the lists it is the same: the lists take no drops of their own.
    sourceFolders()->setDirectory(pictures);
    const QPoint onTheFileList = sourceFiles()->mapTo(formMain, QPoint(20, 20));
    EXPECT_TRUE(drop({ elsewhere + QStringLiteral("/IMG_0002.JPG") }, onTheFileList));
    EXPECT_EQ(selectedEntries(sourceFiles()), QStringList { "IMG_0002.JPG" });
}

// What a mixed drop opens: a folder among the files wins; files of two folders open the first
// one's folder with only its files selected.
TEST_F(DropAndPathTest, AMixedDropOpensOneFolder)
{
    const QString a = elsewhere + QStringLiteral("/IMG_0001.JPG");
    const QString b = pictures + QStringLiteral("/here.jpg");
    const QString c = elsewhere + QStringLiteral("/IMG_0002.JPG");
    struct Case
    {
        QStringList dropped;
        QString folder;
        QStringList selected;
    };
    const Case cases[] = {
        { { a, pictures, c }, pictures, {} },
        { { a, b, c }, elsewhere, { "IMG_0001.JPG", "IMG_0002.JPG" } },
        { { b, a }, pictures, { "here.jpg" } },
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(drop(k.dropped));
        EXPECT_EQ(sourceFolders()->directory(), k.folder) << k.dropped.join(u' ').toStdString();
        EXPECT_EQ(selectedEntries(sourceFiles()), k.selected) << k.dropped.join(u' ').toStdString();
    }
}

TEST_F(DropAndPathTest, WhatIsNoLocalFileOrComesDuringARunIsNotTaken)
{
    EXPECT_FALSE(drop({ QStringLiteral("https://example.org/a.jpg") }));
    EXPECT_EQ(sourceFolders()->directory(), pictures);

    sourceFiles()->selectAll();
    ui().checkboxHTML->setChecked(false);
    bool takenDuringTheRun = true;
    QTimer::singleShot(0, [&] { takenDuringTheRun = drop({ elsewhere }); });
    ui().bitbtnSave->click();
    EXPECT_FALSE(takenDuringTheRun);
    EXPECT_EQ(sourceFolders()->directory(), pictures);
}

TEST_F(DropAndPathTest, CtrlLTakesATypedOrPastedFolderPath)
{
    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    QLineEdit* box = ui().editLocation;
    EXPECT_FALSE(box->isVisible());
    // The box lies over the drive selector and the select-all button, which stay in place.
    EXPECT_EQ(box->geometry(), QRect(8, 16, 337, 22));

    QTest::keyClick(sourceFiles(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), pictures);
    EXPECT_EQ(box->selectedText(), pictures);

    box->insert(elsewhere); // typed over the selected path (keyClicks types ASCII only)
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(sourceFolders()->directory(), elsewhere);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(sink.boxes.empty());

    // A file manager's copied location, a picture's path, and "~".
    struct Typed
    {
        QString text;
        QString folder;
        QStringList selected;
    };
    const Typed cases[] = {
        { QUrl::fromLocalFile(pictures).toString(), pictures, {} },
        { QStringLiteral("  ") + elsewhere + QStringLiteral("/IMG_0002.JPG "), elsewhere, { "IMG_0002.JPG" } },
        { QStringLiteral("~"), QDir::homePath(), {} },
    };
    for (const Typed& c : cases) {
        ui().menuFileGoTo->trigger();
        box->setText(c.text);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(sourceFolders()->directory(), c.folder) << c.text.toStdString();
        EXPECT_EQ(selectedEntries(sourceFiles()), c.selected) << c.text.toStdString();
    }
}

TEST_F(DropAndPathTest, APathToNowhereWarnsAndStaysToBePutRightAndEscPutsItAway)
{
    formMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(formMain));
    QLineEdit* box = ui().editLocation;
    ui().menuFileGoTo->trigger();
    box->setText(pictures + QStringLiteral("/nowhere"));
    QTest::keyClick(box, Qt::Key_Return);

    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0],
        (RecordingMessageSink::Box {
            QStringLiteral("ディレクトリがありません！"), MessageKind::Warning, MessageButtons::Ok }));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(sourceFolders()->directory(), pictures);

    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(sourceFolders()->directory(), pictures);
    EXPECT_TRUE(sourceFolders()->hasFocus());
}

TEST_F(DropAndPathTest, TheCountOfSelectedFilesFollowsTheList)
{
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 0 / 1"));
    sourceFolders()->setDirectory(elsewhere);
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 0 / 3"));
    ui().bitbtnAll->click();
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 3 / 3"));
    QTest::mouseClick(sourceFiles()->viewport(), Qt::LeftButton, {}, sourceFiles()->visualItemRect(sourceFiles()->item(1)).center());
    EXPECT_EQ(ui().labelSelected->text(), QStringLiteral("選択 1 / 3"));
    // On the group's frame line, at its right end, clear of the controls below it.
    const QRect label = ui().labelSelected->geometry();
    EXPECT_EQ(label.right(), ui().groupboxMaster->width() - 9);
    EXPECT_LE(label.bottom(), ui().bitbtnAll->geometry().top());
}

TEST_F(DropAndPathTest, TheCatalogOpensAfterARunThatWroteItWhenAsked)
{
    sourceFolders()->setDirectory(elsewhere);
    ASSERT_FALSE(ui().menuOptionOpenCatalog->isChecked());
    EXPECT_EQ(formMain->options().text("OpenCatalogWhenDone"), QStringLiteral("0"));
    ui().bitbtnAll->click();
    ui().bitbtnSave->click();
    EXPECT_TRUE(opener.opened.isEmpty()) << "off at first";

    ui().menuOptionOpenCatalog->trigger();
    EXPECT_EQ(formMain->options().text("OpenCatalogWhenDone"), QStringLiteral("1"));
    ui().bitbtnAll->click();
    ui().bitbtnSave->click();
    EXPECT_EQ(opener.opened, QStringList { elsewhere + QStringLiteral("/index.html") });

    // Without the catalog there is nothing to open.
    opener.opened.clear();
    ui().checkboxHTML->setChecked(false);
    ui().bitbtnAll->click();
    ui().bitbtnSave->click();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(sink.boxes.empty());

    stopProgram();
    EXPECT_EQ(SettingsStore().ReadTextValue(QStringLiteral("formMain"), QStringLiteral("OpenCatalogWhenDone"), {}),
        QStringLiteral("1"));
}

TEST_F(DropAndPathTest, TheBrowserButtonIsOnAtStartUpWhenTheFolderHasItsCatalog)
{
    EXPECT_FALSE(ui().bitbtnHTML->isEnabled());
    stopProgram();
    QFile(elsewhere + QStringLiteral("/index.html")).open(QIODevice::WriteOnly);
    startProgramIn(elsewhere);
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
    // and off in a folder without one
    sourceFolders()->setDirectory(pictures);
    EXPECT_FALSE(ui().bitbtnHTML->isEnabled());
    sourceFolders()->setDirectory(elsewhere);
    EXPECT_TRUE(ui().bitbtnHTML->isEnabled());
}

} // namespace
} // namespace orvinet::test
