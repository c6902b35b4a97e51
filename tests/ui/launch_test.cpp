/*
 * Checks how a catalog page or the manual is handed to the desktop, what the user is told when
 * that fails, and what the version box says. RecordingOpener stands in for the desktop and answers
 * with a result code, and the message sink collects the warnings that follow from it. The browser
 * tests first run a real conversion with the same form that the button reads later, so the page
 * name asked for can be held against the pages on disk. The working directory is shared by all of
 * this: relative names are resolved against it, so where it stands at each call matters.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "catalog/classichtmlcatalog.h"
#include "dialogtestsupport.h"
#include "engine/conversion.h"
#include "jpegfixtures.h"
#include "recordingrunobserver.h"
#include "settings/optionssource.h"
#include "base/paths.h"
#include "settings/sectionedoptions.h"
#include "base/versioninfo.h"
#include "ui/formhtml.h"
#include "ui/launch.h"
#include "ui/updown.h"

namespace orvinet::test {
namespace {

using Box = RecordingMessageSink::Box;

// The warning expected for a failed launch. For index.html and 2 it puts "index.html" in quotes in
// the first line and "Return Code 2 ." in the second. Boxes are compared whole, so the space
// before the full stop counts.
Box launchFailure(const QString& name, int code)
{
    return { QStringLiteral("プログラムを起動できません \"%1\".\nReturn Code %2 .").arg(name).arg(code),
        MessageKind::Warning, MessageButtons::Ok };
}

// Answers as the desktop would, without starting anything: a missing document is 2, any other
// is accepted. Remembers what it was asked to open and where the working directory stood.
class RecordingOpener : public DocumentOpener
{
public:
    // A relative path is looked up from the working directory of this moment, which is why that
    // directory is stored with the request. Failed requests are recorded too; only documents that
    // exist also reach the opened list.
    int openDocument(const QString& path) override
    {
        requests.push_back({ path, QDir::currentPath() });
        const QFileInfo document(path);
        if (!document.exists())
            return shellresult::FileNotFound;
        opened.push_back(document.canonicalFilePath());
        return shellresult::Accepted;
    }

    struct Request
    {
        QString path;
        QString workingDirectory;
    };
    std::vector<Request> requests;
    QStringList opened; // canonical paths of the documents that exist
};

class LaunchTest : public DialogTest
{
protected:
    RecordingOpener opener;
};

// Pins the limit from both sides: 33 and 42 are silent, 32 and 0 warn. The boxes are compared as a
// list, so their order and the reported codes are checked as well.
TEST(ReportLaunchFailure, WarnsOnlyForCodesUpTo32)
{
    RecordingMessageSink sink;
    ReportLaunchFailure(33, QStringLiteral("index.html"), sink);
    ReportLaunchFailure(42, QStringLiteral("index.html"), sink);
    EXPECT_TRUE(sink.boxes.empty());
    ReportLaunchFailure(32, QStringLiteral("a.html"), sink);
    ReportLaunchFailure(0, QStringLiteral("b.html"), sink);
    EXPECT_EQ(sink.boxes, (std::vector<Box> { launchFailure("a.html", 32), launchFailure("b.html", 0) }));
}

// Only missing documents are used, so the real desktop opener returns before it starts a program
// on the machine running the tests. The name is given once as a full path and once relative to the
// working directory.
TEST_F(LaunchTest, DesktopOpenerReportsAMissingDocumentBeforeOpening)
{
    DesktopDocumentOpener desktop;
    EXPECT_EQ(desktop.openDocument(sandbox().filePath(QStringLiteral("missing.html"))), shellresult::FileNotFound);
    QDir::setCurrent(sandbox().path());
    EXPECT_EQ(desktop.openDocument(QStringLiteral("missing.html")), shellresult::FileNotFound);
}

// The browser button after a real run: pictures converted, the catalog written into the source
// folder, then the button pressed.
class BrowserButtonTest : public LaunchTest
{
protected:
    BrowserButtonTest()
    {
        m_source = sandbox().makeDir(QStringLiteral("photos"));
        const QByteArray jpeg = encodeJpeg(texturedPixels(48, 36));
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
            sandbox().writeFile(QStringLiteral("photos/") + QString::fromLatin1(name), jpeg);
        // With both minimum sizes at 0 the small 48x36 pictures are not passed over, and a box of
        // 32 makes the thumbnails smaller than the originals.
        m_mainOptions.set("IgnoreX", QStringLiteral("0"));
        m_mainOptions.set("IgnoreY", QStringLiteral("0"));
        m_mainOptions.set("ThumbX", QStringLiteral("32"));
        m_mainOptions.set("ThumbY", QStringLiteral("32"));
    }

    // Has to be called after the form is set up, because the run takes the catalog options from
    // it. It returns void because the ASSERT macros require that.
    void runConversion()
    {
        RecordingRunObserver reporter;
        reporter.sourceFolder = m_source;
        reporter.thumbnailFolder = sandbox().makeDir(QStringLiteral("photos/nails"));
        reporter.entries = { "a.jpg", "b.jpg", "c.jpg" };
        reporter.selectAll();
        // Joins the two sources of options: the main ones from the map, and those of the catalog
        // from the dialog.
        SectionedOptions options(m_mainOptions, form);
        ClassicHtmlCatalog catalog(options);
        ASSERT_EQ(Conversion(reporter, sink, options, &catalog).run(reporter.request()), RunEnd::Normal);
        ASSERT_TRUE(reporter.browserButtonEnabled);
        ASSERT_TRUE(sink.boxes.empty());
        ASSERT_TRUE(sink.errorReports.empty());
        QDir::setCurrent(sandbox().path()); // the run leaves it elsewhere; the button must move it
    }

    // Canonical, to match what the opener stores. The result is empty for a file that does not
    // exist, so it is of use only after the run.
    QString sourceFile(const QString& name) const { return QFileInfo(m_source + u'/' + name).canonicalFilePath(); }

    TformHTML form { sink };
    MapOptionsSource m_mainOptions;
    QString m_source;
};

TEST_F(BrowserButtonTest, OpensTheSinglePageInTheSourceFolder)
{
    runConversion();
    openCatalogInBrowser(m_source, form, opener, sink);
    ASSERT_EQ(opener.requests.size(), 1u);
    // The request is the bare file name. It finds the page only because the working directory was
    // moved to the source folder first.
    EXPECT_EQ(opener.requests[0].path, "index.html");
    EXPECT_EQ(opener.opened, QStringList { sourceFile("index.html") });
    EXPECT_TRUE(sameFolder(QDir::currentPath(), m_source)); // and stays there
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(BrowserButtonTest, OpensTheFirstOfSeveralPagesTheOneWithoutANumber)
{
    // Several pages with one column and one row each: three pictures give three pages, all with
    // names that start with album. All of this must be set before the run.
    form.setPageModeIndex(1);
    form.controls().updownColumn->setPositionAndText(1);
    form.controls().updownRow->setPositionAndText(1);
    form.controls().editIndexName->setText(QStringLiteral("album"));
    form.controls().editIndexExt->setText(QStringLiteral("htm"));
    runConversion();
    const QStringList pages = QDir(m_source).entryList({ QStringLiteral("album*.htm") }, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3); // one thumbnail a page

    openCatalogInBrowser(m_source, form, opener, sink);
    EXPECT_EQ(opener.opened, QStringList { sourceFile("album.htm") });
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(BrowserButtonTest, LooksForTheNameTheDialogHoldsWhenPressed)
{
    runConversion();
    // The run has already written index.html. Changing the name afterwards makes the button ask
    // for a page that was not written, which gives code 2 and a warning with the new name.
    typeOver(form.controls().editIndexName, QStringLiteral("renamed"));
    openCatalogInBrowser(m_source, form, opener, sink);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, "renamed.html");
    EXPECT_TRUE(sameFolder(opener.requests[0].workingDirectory, m_source));
    EXPECT_EQ(sink.boxes, std::vector<Box> { launchFailure("renamed.html", 2) });
}

TEST_F(BrowserButtonTest, DeletedSourceFolderWarnsThenLaunchesWhereTheWorkingDirectoryWas)
{
    runConversion();
    // The move into the deleted folder fails, so the working directory stays at the sandbox, where
    // runConversion left it. The launch is still tried there, finds no index.html and adds a
    // second warning after the one about the folder.
    ASSERT_TRUE(QDir(m_source).removeRecursively());
    openCatalogInBrowser(m_source, form, opener, sink);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_TRUE(sameFolder(opener.requests[0].workingDirectory, sandbox().path()));
    EXPECT_EQ(sink.boxes,
        (std::vector<Box> { { QStringLiteral("ディレクトリがありません！"), MessageKind::Warning, MessageButtons::Ok },
            launchFailure("index.html", 2) }));
}

TEST_F(LaunchTest, ManualBesideTheProgramsFolderOpens)
{
    const QString bin = sandbox().makeDir(QStringLiteral("inst/bin"));
    sandbox().makeDir(QStringLiteral("inst/manual"));
    sandbox().writeFile(QStringLiteral("inst/manual/orvinet.html"), "<html></html>");
    openManual(bin, opener, sink);
    // The manual is reached through ".." from the program's folder. The opener's canonical path
    // removes that step, so it can be compared with the plain path.
    EXPECT_EQ(opener.opened, QStringList { sandbox().filePath(QStringLiteral("inst/manual/orvinet.html")) });
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(LaunchTest, MissingManualIsReportedUnderItsRelativeName)
{
    const QString bin = sandbox().makeDir(QStringLiteral("inst/bin"));
    openManual(bin, opener, sink);
    ASSERT_EQ(opener.requests.size(), 1u);
    // The opener gets the path with the program's folder in front, while the warning shows only
    // the part relative to it.
    EXPECT_EQ(opener.requests[0].path, bin + QStringLiteral("/../manual/orvinet.html"));
    EXPECT_EQ(sink.boxes, std::vector<Box> { launchFailure("../manual/orvinet.html", 2) });
}

TEST_F(LaunchTest, ManualOfTheBuiltProgramIsFoundInPlace)
{
    // The test programs are built into the same folder as the program.
    openManual(QCoreApplication::applicationDirPath(), opener, sink);
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST(VersionBox, ShowsTheFourStringsInformationKind)
{
    RecordingMessageSink sink;
    showVersionBox(sink);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(sink.boxes[0].buttons, MessageButtons::Ok);
    const QStringList lines = sink.boxes[0].text.split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Orvinet");
    EXPECT_EQ(lines[1], ReadVersionString(QStringLiteral("FileDescription")));
    // The comparison above would also hold if both strings were empty, so the description is
    // checked for content separately.
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], "Version 2.0.6.3");
    EXPECT_EQ(lines[3], QStringLiteral("Copyright ") + ReadVersionString(QStringLiteral("LegalCopyright")));
}

TEST(VersionBox, MissingStringsLeaveEmptyLinesInTheOrderAsked)
{
    QStringList asked;
    // Replaces the lookup of the program's version strings: it notes each name asked for and knows
    // only the description.
    const QString text = versionBoxText([&](const QString& name) {
        asked.append(name);
        return name == QStringLiteral("FileDescription") ? QStringLiteral("説明") : QString();
    });
    EXPECT_EQ(asked, (QStringList { "ProductName", "FileDescription", "FileVersion", "LegalCopyright" }));
    EXPECT_EQ(text, QStringLiteral("\n説明\nVersion \nCopyright "));
}

} // namespace
} // namespace orvinet::test
