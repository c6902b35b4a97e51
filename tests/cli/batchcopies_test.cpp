// The screen-size copies of the modern picture pages, as the batch command writes and records
// them over several runs.

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "batchcommandfixture.h"
#include "engine/thumbnailrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// Runs the batch command several times over one picture folder and checks what each run leaves
// behind: the copies' pixels, the pages that show them and the thumbnail record. Tests differ in
// the settings and picture names they hand to convert(), which puts them on top of one common set.
// Nothing but the files on disk carries over from one run to the next, so the order of the
// convert() calls within a test matters.
class ScreenCopyRuns : public BatchCommand
{
protected:
    // Modern pages with picture pages, small copies, no date on the pages.
    Outcome convert(QStringList extra = {}, const QStringList& files = {})
    {
        QStringList arguments { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, u"--set"_qs,
            u"DateAndTime=0"_qs, u"--set"_qs, u"PageStyle=1"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs, u"--set"_qs,
            u"DisplaySize=300"_qs };
        // The extras follow the common settings so that a repeated name takes the later value:
        // DisplaySize=200 given here overrides the 300 above. The folder and then the picture
        // names come last, so an extra "--" stands before both.
        arguments += extra;
        arguments.append(source);
        return run(arguments + files);
    }

    QString path(const QString& name) const { return source + u'/' + name; }

    static QSize pixelSize(const QByteArray& jpeg)
    {
        // Bytes that are no valid JPEG give QSize(), which is -1 x -1 and so equals none of the
        // sizes expected in these tests.
        const test::JpegFacts facts = test::inspectJpeg(jpeg);
        return facts.valid ? QSize(facts.width, facts.height) : QSize();
    }
};

TEST_F(ScreenCopyRuns, ACopyIsTheProgramsOwnFileAndNeverAPicture)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    addPicture(u"b.jpg"_qs, 200, 120);
    const Outcome first = convert();
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The copy fits a 300 x 300 box with its proportions kept: 640 becomes 300 and 480 * 300 / 640
    // = 225.
    EXPECT_EQ(pixelSize(dir.readFile(u"photos/_a@screen.jpg"_qs)), QSize(300, 225));
    // 200 x 120 already fits the box, and a copy is not enlarged.
    EXPECT_EQ(pixelSize(dir.readFile(u"photos/_b@screen.jpg"_qs)), QSize(200, 120)) << "its own size";
    const QString page = QString::fromUtf8(dir.readFile(u"photos/a.html"_qs));
    // Matched as one piece, so the link must come directly after the picture, and the width and
    // height must be the copy's, not the original's 640 x 480.
    EXPECT_TRUE(page.contains(
        u"<img class=\"photo\" src=\"_a@screen.jpg\" alt=\"a.jpg\" width=\"300\" height=\"225\">\r\n"
        u"<a class=\"original\" href=\"a.jpg\" download>元の画像</a>\r\n"_qs))
        << page.toStdString();
    const QStringList afterFirst = QDir(source).entryList(QDir::Files);
    const ThumbnailRecord record = ThumbnailRecord::read(source);
    // Three entries for each of the two pictures: its thumbnail, the 2x thumbnail and the screen
    // copy.
    ASSERT_EQ(record.thumbnails().size(), 6u);
    const RecordedThumbnail* copy = record.find(u"_a@screen.jpg"_qs);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->origin.pictureName, u"a.jpg"_qs);
    // The record holds the box that was asked for as well as the size that came out of it, 300 x
    // 225 below.
    EXPECT_EQ(copy->origin.box, QSize(300, 300));
    EXPECT_EQ(copy->thumbnailSize, QSize(300, 225));

    // Select all again: the two pictures, not their copies.
    const Outcome second = convert();
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(u"Number of Selected Files : 2\n"_qs)) << second.out.toStdString();
    EXPECT_EQ(QDir(source).entryList(QDir::Files), afterFirst);
    EXPECT_EQ(ThumbnailRecord::read(source).thumbnails().size(), 6u);
}

TEST_F(ScreenCopyRuns, AnUnchangedRunRewritesNoCopyAndAChangedSizeMakesThemAgain)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    addPicture(u"b.jpg"_qs, 480, 640);
    ASSERT_EQ(convert().exitCode, 0);
    const auto before = filesOf(source);
    // Equal contents alone would not show that a copy was written again with the same bytes; a
    // replaced file has another inode.
    const ino_t copyA = inodeOf(path(u"_a@screen.jpg"_qs));
    const ino_t copyB = inodeOf(path(u"_b@screen.jpg"_qs));

    Outcome again = convert({ u"--only-changed"_qs });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The count is of pictures, not files: each counts once although three files belong to it.
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 2\n"_qs)) << again.out.toStdString();
    EXPECT_EQ(filesOf(source), before);
    EXPECT_EQ(inodeOf(path(u"_a@screen.jpg"_qs)), copyA);
    EXPECT_EQ(inodeOf(path(u"_b@screen.jpg"_qs)), copyB);

    // A copy deleted makes its picture current no longer; another display size, every picture.
    ASSERT_TRUE(QFile::remove(path(u"_b@screen.jpg"_qs)));
    again = convert({ u"--only-changed"_qs });
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 1\n"_qs)) << again.out.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/_b@screen.jpg"_qs), before.value(u"_b@screen.jpg"_qs));
    again = convert({ u"--only-changed"_qs, u"--set"_qs, u"DisplaySize=200"_qs });
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 0\n"_qs)) << again.out.toStdString();
    // For the upright 480 x 640 picture the height meets the box: 640 becomes 200 and 480 * 200 /
    // 640 = 150.
    EXPECT_EQ(pixelSize(dir.readFile(u"photos/_b@screen.jpg"_qs)), QSize(150, 200));

    // Smooth thumbnails are other thumbnails: made again once, then current.
    again = convert({ u"--only-changed"_qs, u"--set"_qs, u"DisplaySize=200"_qs, u"--set"_qs, u"SmoothThumbnails=1"_qs });
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 0\n"_qs)) << again.out.toStdString();
    again = convert({ u"--only-changed"_qs, u"--set"_qs, u"DisplaySize=200"_qs, u"--set"_qs, u"SmoothThumbnails=1"_qs });
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 2\n"_qs)) << again.out.toStdString();
}

TEST_F(ScreenCopyRuns, AUsersFileAtACopysNameIsKept)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    // The user's own picture, named as a.jpg's copy would be.
    dir.writeFile(u"photos/_a@screen.jpg"_qs, test::encodeJpeg(test::texturedPixels(1024, 768), { 80 }));
    const QByteArray users = dir.readFile(u"photos/_a@screen.jpg"_qs);
    // a.jpg alone: the user's file, selected too, would keep the copy off its name anyway.
    const Outcome outcome = convert({ u"--"_qs }, { u"a.jpg"_qs });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/_a@screen.jpg"_qs), users);
    // The clash is over the copy's name only, yet the thumbnail moves to "~2" as well, so that a
    // picture's files keep a common stem.
    EXPECT_TRUE(outcome.out.contains(path(u"a.jpg"_qs) + u" has its thumbnail written as "_qs + path(u"_a~2.jpg"_qs)
        + u": "_qs + path(u"_a@screen.jpg"_qs) + u" is not a thumbnail of this program and is kept.\n"_qs))
        << outcome.out.toStdString();
    EXPECT_EQ(pixelSize(dir.readFile(u"photos/_a~2@screen.jpg"_qs)), QSize(300, 225));
    EXPECT_TRUE(QString::fromUtf8(dir.readFile(u"photos/a.html"_qs)).contains(u"src=\"_a~2@screen.jpg\""_qs));
    // An entry here would claim the user's file as one the program made.
    EXPECT_EQ(ThumbnailRecord::read(source).find(u"_a@screen.jpg"_qs), nullptr);
}

// DisplaySize 0 shows the original as before: no copy, and the page as it was.
TEST_F(ScreenCopyRuns, DisplaySizeZeroShowsTheOriginalAsBefore)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    ASSERT_EQ(convert({ u"--set"_qs, u"DisplaySize=0"_qs }).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(path(u"_a@screen.jpg"_qs)));
    // The thumbnail and its 2x thumbnail remain; only the copy is gone.
    EXPECT_EQ(ThumbnailRecord::read(source).thumbnails().size(), 2u);
    const QString page = QString::fromUtf8(dir.readFile(u"photos/a.html"_qs));
    // The heading directly after the picture shows that no link to the original stands between
    // them.
    EXPECT_TRUE(page.contains(u"\n<img class=\"photo\" src=\"a.jpg\" alt=\"a.jpg\" width=\"640\" height=\"480\">\r\n"
                              u"<h1>a.jpg</h1>\r\n"_qs))
        << page.toStdString();
    EXPECT_FALSE(page.contains(u"元の画像"_qs));
}

TEST_F(ScreenCopyRuns, LinkOriginalOffLeavesTheOriginalUnlinked)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    const QString nails = dir.makeDir(u"photos/nails"_qs);
    ASSERT_EQ(convert({ u"--set"_qs, u"LinkOriginal=0"_qs, u"--thumbnail-folder"_qs, nails }).exitCode, 0);
    const QString page = QString::fromUtf8(dir.readFile(u"photos/a.html"_qs));
    // The copy goes into the thumbnail folder while the page stays beside the picture, hence the
    // relative "nails/" in its address.
    EXPECT_TRUE(page.contains(u"<img class=\"photo\" src=\"nails/_a@screen.jpg\""_qs)) << page.toStdString();
    EXPECT_FALSE(page.contains(u"href=\"a.jpg\""_qs)) << page.toStdString();
    EXPECT_FALSE(page.contains(u"元の画像"_qs));
    EXPECT_TRUE(QFileInfo::exists(nails + u"/_a@screen.jpg"_qs));
}

// The classic pages show the original and the run makes no copy, whatever DisplaySize says.
TEST_F(ScreenCopyRuns, TheClassicPagesMakeNoCopy)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    // The common DisplaySize=300 still applies here, so it is the page style alone that prevents
    // the copy.
    ASSERT_EQ(convert({ u"--set"_qs, u"PageStyle=0"_qs }).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(path(u"_a@screen.jpg"_qs)));
    EXPECT_FALSE(QFileInfo::exists(path(u"_a@2x.jpg"_qs)));
}

// Smooth thumbnails made with a copy come from the copy's finer decode: a run of the changed
// pictures without copies makes them again, as a run that keeps nothing would make them.
TEST_F(ScreenCopyRuns, SmoothThumbnailsMadeWithACopyAreNotKeptWithoutOne)
{
    addPicture(u"a.jpg"_qs, 1024, 768);
    const QStringList smooth { u"--set"_qs, u"SmoothThumbnails=1"_qs };
    ASSERT_EQ(convert(smooth + QStringList { u"--set"_qs, u"DisplaySize=600"_qs }).exitCode, 0);
    // 1024 becomes 600 and 768 * 600 / 1024 = 450.
    ASSERT_EQ(pixelSize(dir.readFile(u"photos/_a@screen.jpg"_qs)), QSize(600, 450));

    const QStringList noCopy = smooth + QStringList { u"--set"_qs, u"DisplaySize=0"_qs };
    const Outcome again = convert(noCopy + QStringList { u"--only-changed"_qs });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 0\n"_qs)) << again.out.toStdString();
    // Both files must be read before the next run, which writes them again.
    const QByteArray thumbnail = dir.readFile(u"photos/_a.jpg"_qs);
    const QByteArray twice = dir.readFile(u"photos/_a@2x.jpg"_qs);
    // Without --only-changed every thumbnail is made anew, which gives the reference the bytes
    // read above are compared with.
    ASSERT_EQ(convert(noCopy).exitCode, 0);
    EXPECT_EQ(thumbnail, dir.readFile(u"photos/_a.jpg"_qs));
    EXPECT_EQ(twice, dir.readFile(u"photos/_a@2x.jpg"_qs));
}

} // namespace
