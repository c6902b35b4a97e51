/*
 * Plays out runs over a real folder in a sandbox: a RunRecord is built, is told of thumbnails as
 * they are written, and is then saved or simply dropped. A further RunRecord built over the same
 * folder shows what survived, since it has nothing but the files on disk to go by. The constructor
 * takes the source folder, the thumbnail folder, the AutoRotate setting and the OnlyChanged
 * setting, in that order. File stamps (size and modification time) tie entries to files, so a file
 * has to be in place before it is stamped or recorded.
 */
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include "engine/runrecord.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

class RunRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = sandbox.path();
        addPicture(QStringLiteral("a.jpg"), 640, 480);
    }

    // Writes a JPEG that can really be decoded, because target() judges an existing file by its
    // pixel size. A file already at that name is replaced.
    void addPicture(const QString& name, int width, int height)
    {
        sandbox.writeFile(name, test::encodeJpeg(test::texturedPixels(width, height)));
    }

    // What a run does after writing a thumbnail of a.jpg in the default box.
    void recordThumbnailOfA(RunRecord& record, const QString& thumbnailName = QStringLiteral("_a.jpg"))
    {
        // The dereference needs a.jpg to exist, which SetUp sees to.
        const FileStamp picture = *FileStamp::of(sandbox.filePath(QStringLiteral("a.jpg")));
        addPicture(thumbnailName, 160, 120);
        // Unlike placing(), written() is handed no stamp of the thumbnail, so the file must
        // already be on disk when it is called.
        record.written(QStringLiteral("a.jpg"), picture, kBox, thumbnailName, QSize(640, 480), QSize(160, 120));
    }

    // Moves the modification time and leaves the bytes alone, so that just the time half of the
    // stamp changes. Setting the time outright spares the tests a wait for the file system's clock
    // to tick. Qt changes file times only on an open file.
    void touch(const QString& name, int secondsLater)
    {
        QFile file(sandbox.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(
            file.fileTime(QFileDevice::FileModificationTime).addSecs(secondsLater), QFileDevice::FileModificationTime));
    }

    // A picture of 640 x 480 fits this box exactly: both sides divided by 4 give 160 x 120.
    const QSize kBox { 160, 120 };
    test::SandBoxDir sandbox;
    QString folder;
};

TEST_F(RunRecordTest, AWrittenThumbnailIsCurrentForTheNextRunThatAsks)
{
    {
        // The block ends the first run before the next one reads the folder.
        RunRecord first(folder, folder, true, false);
        recordThumbnailOfA(first);
        first.save();
    }
    const RunRecord second(folder, folder, true, true);
    // The record stays in a named variable because the entry behind this pointer is read below.
    // The temporaries further down are tested for null within their own expression.
    const RecordedThumbnail* current = second.currentThumbnail(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"), kBox);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->uprightSize, QSize(640, 480));
    EXPECT_EQ(current->thumbnailSize, QSize(160, 120));

    const QString a = QStringLiteral("a.jpg");
    const QString thumbnail = QStringLiteral("_a.jpg");
    // From here each check differs from the successful call above in one input. With OnlyChanged
    // off the answer is null although nothing has changed, so the thumbnail is made again.
    EXPECT_FALSE(RunRecord(folder, folder, true, false).currentThumbnail(a, thumbnail, kBox)) << "OnlyChanged off";
    EXPECT_FALSE(RunRecord(folder, folder, false, true).currentThumbnail(a, thumbnail, kBox)) << "AutoRotate changed";
    EXPECT_FALSE(RunRecord(folder, folder, true, true).currentThumbnail(a, thumbnail, QSize(200, 120))) << "box";
    EXPECT_FALSE(RunRecord(folder, folder, true, true).currentThumbnail(a, QStringLiteral("t_a.jpg"), kBox))
        << "another prefix";

    // Comes last because it alters the folder for good, and the checks above need the original
    // stamp.
    touch(QStringLiteral("a.jpg"), 5);
    EXPECT_FALSE(RunRecord(folder, folder, true, true).currentThumbnail(a, thumbnail, kBox)) << "picture touched";
}

TEST_F(RunRecordTest, AReplacedThumbnailIsNotCurrent)
{
    RunRecord first(folder, folder, true, false);
    recordThumbnailOfA(first);
    first.save();
    // The size on disk stays the same, so a time five seconds later has to be enough to disown the
    // entry.
    touch(QStringLiteral("_a.jpg"), 5);
    EXPECT_FALSE(RunRecord(folder, folder, true, true)
                     .currentThumbnail(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"), kBox));
}

TEST_F(RunRecordTest, TheRecordNeverClaimsAThumbnailThatIsNotThere)
{
    RunRecord first(folder, folder, true, false);
    // Two thumbnails of one picture make two entries, since an entry is keyed by the thumbnail's
    // name and not by the picture's.
    recordThumbnailOfA(first, QStringLiteral("_a.jpg"));
    recordThumbnailOfA(first, QStringLiteral("a_t.jpg"));
    first.save();
    ASSERT_EQ(ThumbnailRecord::read(folder).thumbnails().size(), 2u);

    ASSERT_TRUE(QFile::remove(sandbox.filePath(QStringLiteral("a_t.jpg"))));
    // This run records nothing. Saving alone must drop the entry whose file has gone.
    RunRecord(folder, folder, true, false).save();
    const ThumbnailRecord after = ThumbnailRecord::read(folder);
    ASSERT_EQ(after.thumbnails().size(), 1u);
    EXPECT_EQ(after.thumbnails().front().origin.thumbnailName, QStringLiteral("_a.jpg"));
}

TEST_F(RunRecordTest, OnlyTheProgramsOwnFilesAndSmallEarlierThumbnailsMayBeReplaced)
{
    RunRecord record(folder, folder, true, false);
    recordThumbnailOfA(record, QStringLiteral("_a.jpg"));
    addPicture(QStringLiteral("_user.jpg"), 640, 480);
    // Not recorded, but exactly the 160 x 120 that would be written there, which is what separates
    // it from _user.jpg.
    addPicture(QStringLiteral("_old.jpg"), 160, 120);
    sandbox.writeFile(QStringLiteral("_text.jpg"), "not a picture");

    EXPECT_EQ(int(record.target(QStringLiteral("_a.jpg"), kBox)), int(ThumbnailTarget::OwnThumbnail));
    EXPECT_EQ(int(record.target(QStringLiteral("_user.jpg"), kBox)), int(ThumbnailTarget::UsersPicture));
    EXPECT_EQ(int(record.target(QStringLiteral("_old.jpg"), kBox)), int(ThumbnailTarget::EarlierThumbnail));
    EXPECT_EQ(int(record.target(QStringLiteral("_text.jpg"), kBox)), int(ThumbnailTarget::UsersPicture));
    EXPECT_EQ(int(record.target(QStringLiteral("_none.jpg"), kBox)), int(ThumbnailTarget::Free));
}

// Two runs over one folder at once: the one that ends first writes the record but leaves the
// journal, which the other still appends to; the last one compacts it all and removes it.
TEST_F(RunRecordTest, TwoRunsAtOnceKeepEachOthersThumbnails)
{
    const QString journal = sandbox.filePath(ThumbnailRecord::journalName());
    // Both runs start before either has recorded anything, so neither can know the other's
    // thumbnails from its start; they have to be picked up from disk when saving.
    RunRecord first(folder, folder, true, false);
    RunRecord second(folder, folder, true, false);
    recordThumbnailOfA(first, QStringLiteral("_a.jpg"));
    recordThumbnailOfA(second, QStringLiteral("a_t.jpg"));
    ASSERT_TRUE(QFile::exists(journal)) << "each thumbnail is journalled as it is placed";

    first.save();
    EXPECT_TRUE(QFile::exists(journal)) << "another run holds the folder";
    EXPECT_EQ(ThumbnailRecord::read(folder).thumbnails().size(), 2u);
    // Recorded after the first run wrote the record, so this entry would be lost if that run had
    // removed the journal.
    recordThumbnailOfA(second, QStringLiteral("a_u.jpg"));
    second.save();
    EXPECT_FALSE(QFile::exists(journal));
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    EXPECT_EQ(record.thumbnails().size(), 3u);
    for (const char* name : { "_a.jpg", "a_t.jpg", "a_u.jpg" })
        EXPECT_NE(
            record.find(QString::fromUtf8(name), FileStamp::of(sandbox.filePath(QString::fromUtf8(name)))), nullptr)
            << name;
}

// A run that never writes its record (killed, the disk full) leaves its thumbnails known all the
// same, through the journal; an entry whose file never took its place matches nothing.
TEST_F(RunRecordTest, ARunThatNeverWritesItsRecordLeavesItsThumbnailsKnown)
{
    {
        RunRecord unfinished(folder, folder, true, false);
        recordThumbnailOfA(unfinished);
        const FileStamp picture = *FileStamp::of(sandbox.filePath(QStringLiteral("a.jpg")));
        // placing() announces a thumbnail before its file is in place, and therefore takes the
        // expected stamp as an argument. No file with this stamp ever appears here.
        unfinished.placing(QStringLiteral("a.jpg"), picture, kBox, QStringLiteral("_never.jpg"), QSize(640, 480),
            QSize(160, 120), FileStamp { 1234, 5678 });
    }
    EXPECT_TRUE(RunRecord(folder, folder, true, false).isOwnThumbnail(QStringLiteral("_a.jpg")));
    EXPECT_FALSE(RunRecord(folder, folder, true, false).isOwnThumbnail(QStringLiteral("_never.jpg")));
    // With no other run holding the folder, this save folds the journal into the record, drops
    // _never.jpg and removes the journal.
    RunRecord(folder, folder, true, false).save();
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    EXPECT_EQ(record.thumbnails().size(), 1u);
    EXPECT_FALSE(QFile::exists(sandbox.filePath(ThumbnailRecord::journalName())));
}

TEST_F(RunRecordTest, OwnThumbnailsAreThoseOfTheSourceFoldersOwnRecord)
{
    const QString nails = sandbox.makeDir(QStringLiteral("nails"));
    {
        RunRecord intoNails(folder, nails, true, false);
        const FileStamp picture = *FileStamp::of(sandbox.filePath(QStringLiteral("a.jpg")));
        // Written directly because addPicture in recordThumbnailOfA would put the thumbnail beside
        // a.jpg instead of in the subfolder.
        sandbox.writeFile(QStringLiteral("nails/_a.jpg"), test::encodeJpeg(test::texturedPixels(160, 120)));
        intoNails.written(
            QStringLiteral("a.jpg"), picture, kBox, QStringLiteral("_a.jpg"), QSize(640, 480), QSize(160, 120));
        intoNails.save();
    }
    // The record lies beside the thumbnails, so the picture's folder is stored as seen from there.
    EXPECT_EQ(ThumbnailRecord::read(nails).thumbnails().front().origin.pictureFolder, PictureFolder::Parent);
    // The source folder holds no thumbnail of its own; the subfolder, seen as a source, does.
    EXPECT_FALSE(RunRecord(folder, nails, true, false).isOwnThumbnail(QStringLiteral("_a.jpg")));
    EXPECT_TRUE(RunRecord(nails, nails, true, false).isOwnThumbnail(QStringLiteral("_a.jpg")));
    // isOwnThumbnail goes by the source folder's record, whereas currentThumbnail goes by the
    // thumbnail folder's. That is why the same pair of folders gives false above and finds an
    // entry here.
    EXPECT_TRUE(
        RunRecord(folder, nails, true, true).currentThumbnail(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"), kBox));
    // With the subfolder as source, a.jpg means nails/a.jpg, so the entry made for the parent's
    // a.jpg must not match.
    EXPECT_FALSE(
        RunRecord(nails, nails, true, true).currentThumbnail(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"), kBox))
        << "a picture of the parent folder is not one of the subfolder";
}

} // namespace
} // namespace orvinet
