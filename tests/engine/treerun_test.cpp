// The walk over a folder tree and the run that converts it folder by folder.
#include <stop_token>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "engine/foldertree.h"
#include "engine/treerun.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingcatalog.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

using namespace orvinet;

namespace {

// GoogleTest builds a new fixture for every test, so the folder, the observer's log and
// albumPasses start fresh each time. A test fills dir first, then walks it or calls runTree, and
// reads the outcome from the members.
class TreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        options.set("IgnoreX", u"0"_qs);
        options.set("IgnoreY", u"0"_qs);
    }

    // Files are numbered from p1.jpg. The folder "." puts them straight into the root of the tree.
    void addPictures(const QString& folder, int count)
    {
        dir.makeDir(folder);
        for (int i = 1; i <= count; ++i)
            dir.writeFile(folder + QStringLiteral("/p%1.jpg").arg(i), test::encodeJpeg(test::texturedPixels(48, 32)));
    }

    QStringList partsOf(const std::vector<TreeFolder>& folders)
    {
        QStringList out;
        for (const TreeFolder& folder : folders) {
            // The root is the folder with no parts. Its path must carry no trailing slash, and it
            // comes out as an empty string in the list.
            EXPECT_EQ(folder.path, folder.parts.isEmpty() ? dir.path() : dir.path() + u'/' + folder.parts.join(u'/'));
            out.append(folder.parts.join(u'/'));
        }
        return out;
    }

    // The album pass is a stub: it counts its calls, logs one line and reports 2 pages written and
    // 0 failed, the numbers the tree summary has to repeat.
    TreeSummary runTree(bool catalogOn, std::stop_token stop = {})
    {
        TreeRun run(
            observer, sink, options, [] { return std::make_unique<test::RecordingCatalog>(); },
            [this](RunObserver& log) {
                ++albumPasses;
                log.logLine(u"albums joined"_qs);
                return AlbumCounts { 2, 0 };
            });
        return run.run(TreeRequest { dir.path(), QString(), catalogOn, 1 }, std::move(stop));
    }

    test::SandBoxDir dir;
    test::RecordingRunObserver observer;
    test::RecordingMessageSink sink;
    MapOptionsSource options;
    int albumPasses = 0;
};

TEST_F(TreeTest, TheWalkTakesFoldersInListOrderAndEntersNoHiddenLinkedOrThumbnailFolder)
{
    for (const char* name : { "b", "B2", "a/z", "a/y/x", ".hidden/inner", "nails", "a/nails", "c" })
        dir.makeDir(QString::fromUtf8(name));
    // A walk that followed this link would go from a/y/x/up back to a and round again.
    ASSERT_TRUE(QFile::link(dir.filePath(u"a"_qs), dir.filePath(u"a/y/x/up"_qs))); // a loop through a link
    ASSERT_TRUE(QFile::link(dir.filePath(u"c"_qs), dir.filePath(u"linked"_qs)));
    dir.writeFile(u"file"_qs, "not a folder");

    // A parent comes before its children and a whole branch before the next sibling: a, a/y,
    // a/y/x, a/z, then b. Case does not decide the order, as b stands before B2 and B2 before c.
    EXPECT_EQ(partsOf(listTreeFolders(dir.path(), u"nails"_qs)),
        (QStringList { u""_qs, u"a"_qs, u"a/y"_qs, u"a/y/x"_qs, u"a/z"_qs, u"b"_qs, u"B2"_qs, u"c"_qs }));
    // Without a thumbnail folder, a folder of that name is a folder like any other.
    EXPECT_TRUE(partsOf(listTreeFolders(dir.path())).contains(u"a/nails"_qs));
    // Only the direct children are named, without the root, but under the same exclusions and in
    // the same order.
    EXPECT_EQ(listSubfolderNames(dir.path(), u"nails"_qs), (QStringList { u"a"_qs, u"b"_qs, u"B2"_qs, u"c"_qs }));
    EXPECT_TRUE(listTreeFolders(dir.filePath(u"file"_qs)).empty());
}

TEST_F(TreeTest, EachFolderHasItsSectionAndTheTreeItsSummaryProgressAndOneEnd)
{
    addPictures(u"."_qs, 2);
    addPictures(u"a"_qs, 1);
    addPictures(u"a/b"_qs, 3);
    dir.makeDir(u"empty"_qs);

    const TreeSummary summary = runTree(true);
    // The root, a and a/b hold 2 + 1 + 3 = 6 pictures. The folder without pictures is not counted.
    EXPECT_EQ(summary.folders, 3);
    EXPECT_EQ(summary.pictures, 6);
    EXPECT_EQ(summary.counts.written, 6);
    EXPECT_EQ(summary.counts.end, RunEnd::Normal);
    EXPECT_EQ(albumPasses, 1);

    const QStringList& log = observer.log;
    const qsizetype root = log.indexOf(u"***** Folder : "_qs + dir.path() + u" *****"_qs);
    const qsizetype a = log.indexOf(u"***** Folder : "_qs + dir.path() + u"/a *****"_qs);
    const qsizetype b = log.indexOf(u"***** Folder : "_qs + dir.path() + u"/a/b *****"_qs);
    // indexOf matches whole lines and gives -1 for a missing one, so a lost section fails this
    // chain as surely as a misplaced one.
    EXPECT_TRUE(root == 0 && root < a && a < b) << log.join(u'\n').toStdString();
    EXPECT_FALSE(log.join(u'\n').contains(u"/empty"_qs));
    // Each folder's own log follows its line, its result last.
    EXPECT_EQ(log.at(a - 1), u"Result : 2 written, 0 skipped"_qs);
    // The line before a section belongs to the folder before it: ahead of a/b stands the result of
    // a, with its one picture.
    EXPECT_EQ(log.at(b - 1), u"Result : 1 written, 0 skipped"_qs);
    const QStringList tail { u"albums joined"_qs, u"***** Tree Summary *****"_qs, u"Folders : 3"_qs,
        u"Folders Failed : 0"_qs, u"Pictures : 6"_qs, u"Written : 6"_qs, u"Current : 0"_qs, u"Skipped : 0"_qs,
        u"Failed : 0"_qs, u"Album Pages Written : 2"_qs, u"Album Pages Failed : 0"_qs };
    // Comparing the last lines of the log also proves that nothing is logged after the summary.
    EXPECT_EQ(log.mid(log.size() - tail.size()), tail);
    EXPECT_EQ(observer.clearCount, 1);
    ASSERT_EQ(observer.summaries.size(), 1u);
    EXPECT_EQ(observer.summaries[0].written, 6);

    // One measure over the tree: it never goes back, nor ends between two folders.
    int last = 0;
    bool ended = false;
    for (const RunProgress& progress : observer.progressReports) {
        if (!progress.running) {
            ended = true;
            continue;
        }
        EXPECT_FALSE(ended) << "the progress ended before the tree";
        EXPECT_GE(progress.done, last);
        last = progress.done;
    }
    // Only running reports move last, so full scale must be reached before the report that ends
    // the progress.
    EXPECT_EQ(last, RunProgress::kScale);
    EXPECT_FALSE(observer.progressReports.back().running);
}

TEST_F(TreeTest, OneStopEndsTheWholeTreeWithoutTheAlbumPass)
{
    addPictures(u"."_qs, 1);
    addPictures(u"a"_qs, 2);
    addPictures(u"b"_qs, 1);
    std::stop_source stop;
    // The stop is requested once the section line of a is in the log, when the root is already
    // converted and b has not begun.
    observer.onEvents = [&](int) {
        if (observer.log.contains(u"***** Folder : "_qs + dir.path() + u"/a *****"_qs))
            stop.request_stop();
    };
    const TreeSummary summary = runTree(true, stop.get_token());
    EXPECT_EQ(summary.counts.end, RunEnd::Stopped);
    // The catalog is on here as in the test above, so it is the stop that keeps the album pass
    // from running.
    EXPECT_EQ(albumPasses, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"_p1.jpg"_qs)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"b/_p1.jpg"_qs))) << "a folder after the stop was converted";
    // The folder in which the stop came counts as well: the root and a make 2 of the 3.
    EXPECT_EQ(observer.log.last(), u"Run stopped after 2 of 3 folders."_qs) << observer.log.join(u'\n').toStdString();
    ASSERT_EQ(observer.summaries.size(), 1u);
    EXPECT_TRUE(observer.summaries[0].stopped);
}

} // namespace
