#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "batchcommandfixture.h"
#include "engine/thumbnailrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// Holds what the tests share: a run with fixed settings, the log line that counts current
// thumbnails, and a check of the record against the disk.
class ThumbnailRecordRuns : public BatchCommand
{
protected:
    // Small pictures pass, the catalog's pages carry no date, so two runs can be compared.
    Outcome convert(QStringList extra = {})
    {
        QStringList arguments { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, u"--set"_qs,
            u"DateAndTime=0"_qs, u"--set"_qs, u"PictureSizeInfo=1"_qs };
        // The extra options go in front of the folder, which stays the last argument.
        arguments += extra;
        arguments.append(source);
        return run(arguments);
    }

    // Carries no line end, so a search for a count of 1 would also find 10 or more. The folders
    // here hold at most four pictures, which keeps the counts distinct.
    static QString keptLine(int count) { return QStringLiteral("Number of Current Thumbnails : %1").arg(count); }

    QString path(const QString& name) const { return source + u'/' + name; }

    // Every thumbnail the record names is there, with the size and time recorded.
    void expectRecordTrue() const
    {
        // Reads the record in the picture folder and looks for its thumbnails there, so this
        // serves only runs that write thumbnails beside the pictures. A failed ASSERT leaves this
        // helper, not the calling test.
        const ThumbnailRecord record = ThumbnailRecord::read(source);
        for (const RecordedThumbnail& t : record.thumbnails()) {
            const auto stamp = FileStamp::of(path(t.origin.thumbnailName));
            ASSERT_TRUE(stamp) << t.origin.thumbnailName.toStdString() << " is recorded but not there";
            EXPECT_EQ(*stamp, t.thumbnail) << t.origin.thumbnailName.toStdString();
        }
    }
};

// --- The program's own thumbnails ---------------------------------------------------------------

struct Naming
{
    const char* prefix;
    const char* suffix;
};

// Runs once with a prefix and once with a suffix, as a thumbnail must be known as the program's
// own whichever end of its name is marked.
class OwnThumbnailRuns : public ThumbnailRecordRuns, public ::testing::WithParamInterface<Naming>
{
};

TEST_P(OwnThumbnailRuns, ASecondRunMakesNoThumbnailOfAThumbnail)
{
    const QStringList naming { u"--set"_qs, u"Preamble="_qs + QString::fromUtf8(GetParam().prefix), u"--set"_qs,
        u"Postamble="_qs + QString::fromUtf8(GetParam().suffix) };
    addPicture(u"a.jpg"_qs, 640, 480);
    addPicture(u"b.jpg"_qs, 480, 640);
    Outcome first = convert(naming);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QStringList afterFirst = QDir(source).entryList(QDir::Files);
    // The record lies in this folder too but is not among the five, as the listing does not ask
    // for hidden files.
    ASSERT_EQ(afterFirst.size(), 5) << afterFirst.join(u' ').toStdString(); // two pictures, two thumbnails, the page

    const Outcome second = convert(naming);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // Were the two thumbnails taken for pictures, the run would select four files here.
    EXPECT_TRUE(second.out.contains(u"Number of Selected Files : 2"_qs)) << second.out.toStdString();
    EXPECT_EQ(QDir(source).entryList(QDir::Files), afterFirst);
    EXPECT_EQ(ThumbnailRecord::read(source).thumbnails().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Namings, OwnThumbnailRuns, ::testing::Values(Naming { "_", "" }, Naming { "", "_t" }),
    [](const ::testing::TestParamInfo<Naming>& info) {
        // An empty prefix starts with the terminating zero, so the naming { "", "_t" } is called
        // "suffix".
        return std::string(info.param.prefix[0] ? "prefix" : "suffix");
    });

TEST_F(ThumbnailRecordRuns, AUsersPictureAtAThumbnailsPlaceIsLeftAloneAndAnEarlierThumbnailReplaced)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    addPicture(u"b.jpg"_qs, 640, 480);
    // The user's own photo, named as a.jpg's thumbnail would be; and a thumbnail of b.jpg from a
    // version that kept no record.
    dir.writeFile(u"photos/_a.jpg"_qs, test::encodeJpeg(test::texturedPixels(480, 640), { 80 }));
    // A 640 x 480 picture comes to 160 x 120 at a quarter of its size, so this file has the
    // measures of a real thumbnail of b.jpg. The user's _a.jpg, portrait and 480 x 640, does not.
    dir.writeFile(u"photos/_b.jpg"_qs, test::encodeJpeg(test::texturedPixels(160, 120), { 70 }));
    const QByteArray users = dir.readFile(u"photos/_a.jpg"_qs);
    const QByteArray earlier = dir.readFile(u"photos/_b.jpg"_qs);

    // The two pictures are converted, not the files beside them (which, selected too, would keep
    // the thumbnails off their names).
    const QStringList both { u"--no-html"_qs, u"--"_qs, source, u"a.jpg"_qs, u"b.jpg"_qs };
    const Outcome outcome
        = run(QStringList { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs } + both);

    // The user's photo stays, named in the work log; a.jpg's thumbnail takes the next free name.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/_a.jpg"_qs), users);
    EXPECT_TRUE(outcome.out.contains(path(u"a.jpg"_qs) + u" has its thumbnail written as "_qs + path(u"_a~2.jpg"_qs)
        + u": "_qs + path(u"_a.jpg"_qs) + u" is not a thumbnail of this program and is kept.\n"_qs))
        << outcome.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(u"_a~2.jpg"_qs)));
    // The planted file's bytes were saved before the run, so a difference shows that the thumbnail
    // was really written and not just logged as replaced.
    EXPECT_NE(dir.readFile(u"photos/_b.jpg"_qs), earlier);
    EXPECT_TRUE(outcome.out.contains(path(u"b.jpg"_qs) + u" replaces "_qs + path(u"_b.jpg"_qs)))
        << outcome.out.toStdString();
    const ThumbnailRecord record = ThumbnailRecord::read(source);
    // The record must not list the user's photo: an entry would let a later run take it for a
    // thumbnail of its own.
    EXPECT_EQ(record.find(u"_a.jpg"_qs), nullptr);
    ASSERT_NE(record.find(u"_b.jpg"_qs), nullptr);
    EXPECT_EQ(record.find(u"_b.jpg"_qs)->thumbnailSize, QSize(160, 120));

    // The user's picture stays the user's on every later run.
    const Outcome again
        = run(QStringList { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs } + both);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(dir.readFile(u"photos/_a.jpg"_qs), users);
    // The second run uses _a~2.jpg again. If it did not know that file as its own, it would move
    // on to the next free name and leave one more thumbnail with each run.
    EXPECT_FALSE(QFileInfo::exists(path(u"_a~3.jpg"_qs)));
}

// --- Only what changed ----------------------------------------------------------------------------

TEST_F(ThumbnailRecordRuns, AnUnchangedFolderIsTakenAsCurrentAndWritesTheSameCatalog)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        addPicture(QString::fromUtf8(name), 640, 480);
    const Outcome first = convert();
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(first.out.contains(u"Number of Current Thumbnails"_qs)) << "only with OnlyChanged on";
    const auto before = filesOf(source);
    const ino_t thumbnailB = inodeOf(path(u"_b.jpg"_qs));

    const Outcome second = convert({ u"--only-changed"_qs });
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // Tested at the end of the output, so the count and the result line must be the last things
    // the run prints.
    EXPECT_TRUE(second.out.endsWith(keptLine(3) + u"\nResult : 0 written, 0 skipped, 3 current\n"_qs))
        << second.out.toStdString();
    EXPECT_EQ(filesOf(source), before);
    // Equal bytes alone would not show that rendering was skipped, since the same picture gives
    // the same thumbnail. An unchanged inode shows that no new file was renamed into place.
    EXPECT_EQ(inodeOf(path(u"_b.jpg"_qs)), thumbnailB);
    expectRecordTrue();
}

TEST_F(ThumbnailRecordRuns, WhatChangedIsRenderedAgainAndNothingElse)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        addPicture(QString::fromUtf8(name), 640, 480);
    ASSERT_EQ(convert().exitCode, 0);
    // The order is a, b, c, so index 0 is the undisturbed picture, 1 the touched one and 2 the one
    // whose thumbnail is replaced.
    const auto inodes = [&] {
        return std::vector<ino_t> { inodeOf(path(u"_a.jpg"_qs)), inodeOf(path(u"_b.jpg"_qs)),
            inodeOf(path(u"_c.jpg"_qs)) };
    };

    // A picture touched, and a thumbnail replaced by something else.
    std::vector<ino_t> was = inodes();
    QFile touched(path(u"b.jpg"_qs));
    // The file must be open for its time to be set, and ReadWrite does not truncate it: the
    // picture's bytes stay as they are and only its time moves on by ten seconds.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(
        touched.fileTime(QFileDevice::FileModificationTime).addSecs(10), QFileDevice::FileModificationTime));
    touched.close();
    const QByteArray thumbnailC = dir.readFile(u"photos/_c.jpg"_qs);
    dir.writeFile(u"photos/_c.jpg"_qs, test::encodeJpeg(test::texturedPixels(160, 120), { 50 }));
    Outcome outcome = convert({ u"--only-changed"_qs });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // Of three pictures b has a new time and c a foreign thumbnail, which leaves one current.
    EXPECT_TRUE(outcome.out.contains(keptLine(1))) << outcome.out.toStdString();
    std::vector<ino_t> now = inodes();
    EXPECT_EQ(now[0], was[0]);
    EXPECT_NE(now[1], was[1]);
    EXPECT_NE(now[2], was[2]);
    EXPECT_EQ(dir.readFile(u"photos/_c.jpg"_qs), thumbnailC) << "made again from the unchanged picture";

    // Every picture again, for each of the settings a thumbnail is made with.
    const QList<QStringList> changes { { u"--set"_qs, u"ThumbX=100"_qs }, { u"--set"_qs, u"AutoRotate=0"_qs } };
    for (const QStringList& change : changes) {
        // Brings the thumbnails back to the default settings before each change. Without this, the
        // AutoRotate round would start from thumbnails made with ThumbX=100 and be rendered again
        // for that reason alone.
        ASSERT_EQ(convert({ u"--only-changed"_qs }).exitCode, 0);
        was = inodes();
        outcome = convert(QStringList { u"--only-changed"_qs } + change);
        EXPECT_TRUE(outcome.out.contains(keptLine(0))) << change.join(u' ').toStdString();
        now = inodes();
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(now[size_t(i)], was[size_t(i)]) << change.join(u' ').toStdString() << ' ' << i;
    }
    // Again a return to the defaults, so that the new prefix is the only difference the next run
    // meets.
    ASSERT_EQ(convert({ u"--only-changed"_qs }).exitCode, 0);
    outcome = convert({ u"--only-changed"_qs, u"--set"_qs, u"Preamble=t_"_qs });
    EXPECT_TRUE(outcome.out.contains(keptLine(0))) << outcome.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(u"t_a.jpg"_qs)));
    expectRecordTrue();
}

TEST_F(ThumbnailRecordRuns, AGarbledRecordIsIgnoredAndWrittenAnew)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    const QString nails = dir.makeDir(u"photos/nails"_qs);
    const QStringList intoNails { u"--thumbnail-folder"_qs, nails };
    ASSERT_EQ(convert(intoNails).exitCode, 0);
    const QString recordPath = u"photos/nails/"_qs + ThumbnailRecord::fileName();
    QByteArray garbled = dir.readFile(recordPath);
    // Every tab becomes a space, so the file keeps its length and its words but loses its field
    // separators.
    garbled.replace('\t', ' ');
    dir.writeFile(recordPath, garbled);

    const Outcome outcome = convert(QStringList { u"--only-changed"_qs } + intoNails);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // With the record intact this count would be 1, as neither the picture nor its thumbnail was
    // touched.
    EXPECT_TRUE(outcome.out.contains(keptLine(0))) << outcome.out.toStdString();
    const ThumbnailRecord record = ThumbnailRecord::read(nails);
    ASSERT_EQ(record.thumbnails().size(), 1u);
    EXPECT_EQ(record.thumbnails().front().origin.thumbnailName, u"_a.jpg"_qs);
    // The record lies with the thumbnails in photos/nails and the picture one level up, so the
    // entry must point to the parent folder.
    EXPECT_EQ(record.thumbnails().front().origin.pictureFolder, PictureFolder::Parent);
}

// A picture whose thumbnail cannot be written fails alone; the record names only thumbnails that
// are there, a deleted one no longer.
TEST_F(ThumbnailRecordRuns, ARecordNeverClaimsAThumbnailThatIsNotThere)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" })
        addPicture(QString::fromUtf8(name), 640, 480);
    ASSERT_EQ(convert().exitCode, 0);
    ASSERT_EQ(ThumbnailRecord::read(source).thumbnails().size(), 4u);
    // d's thumbnail deleted by the user; c's place taken by a folder, which no thumbnail replaces.
    ASSERT_TRUE(QFile::remove(path(u"_d.jpg"_qs)));
    ASSERT_TRUE(QFile::remove(path(u"_c.jpg"_qs)));
    dir.makeDir(u"photos/_c.jpg"_qs);

    const Outcome outcome = convert({ u"--no-html"_qs, u"--only-changed"_qs });
    EXPECT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
    // Only a and b are current: d's thumbnail has to be made again and c's cannot be written.
    EXPECT_TRUE(outcome.out.contains(keptLine(2))) << outcome.out.toStdString();
    const ThumbnailRecord record = ThumbnailRecord::read(source);
    EXPECT_NE(record.find(u"_a.jpg"_qs), nullptr);
    // The first run did record c's thumbnail, so the entry must be dropped, not carried over from
    // the old record.
    EXPECT_EQ(record.find(u"_c.jpg"_qs), nullptr);
    EXPECT_NE(record.find(u"_d.jpg"_qs), nullptr) << "made again";
    expectRecordTrue();
}

} // namespace

// Smooth thumbnails made beside their 2x thumbnails come from a decode at the 2x size's scale,
// finer than the thumbnail alone needs: after the modern pages, a classic run of the changed
// pictures makes them again, as a classic run that keeps nothing would make them.
TEST_F(ThumbnailRecordRuns, SmoothThumbnailsMadeBesideATwiceTheBoxOneAreNotKeptForTheClassicPages)
{
    addPicture(u"a.jpg"_qs, 1024, 768);
    const QStringList smooth { u"--set"_qs, u"SmoothThumbnails=1"_qs };
    ASSERT_EQ(convert(smooth + QStringList { u"--set"_qs, u"PageStyle=1"_qs }).exitCode, 0);
    ASSERT_TRUE(QFile::exists(path(u"_a@2x.jpg"_qs)));

    const Outcome classic = convert(smooth + QStringList { u"--only-changed"_qs });
    ASSERT_EQ(classic.exitCode, 0) << classic.err.toStdString();
    const QByteArray keptOrMade = dir.readFile(u"photos/_a.jpg"_qs);
    ASSERT_EQ(convert(smooth).exitCode, 0);
    EXPECT_EQ(keptOrMade, dir.readFile(u"photos/_a.jpg"_qs)) << classic.out.toStdString();
    EXPECT_TRUE(classic.out.contains(keptLine(0))) << classic.out.toStdString();
}
