// The record knows every file a run puts in place, whatever becomes of the run, and a user's file
// at a thumbnail's name is replaced only when it is what the program writes there.

#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "base/error.h"
#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/ownthumbnails.h"
#include "engine/thumbnailrecord.h"
#include "filesizelimit.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingcatalog.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

using namespace orvinet;

namespace {

// An observer that can act when the run logs a line, as a disk that fills up at that moment.
class ActingObserver : public test::RecordingRunObserver
{
public:
    std::function<void(const QString&)> onLine;
    void logLine(const QString& line) override
    {
        RecordingRunObserver::logLine(line);
        if (onLine)
            onLine(line);
    }
};

struct RunOutcome
{
    QStringList log;
    QString error;
};

class RecordSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.path();
        options.set("IgnoreX", u"0"_qs);
        options.set("IgnoreY", u"0"_qs);
    }

    void addPicture(const QString& name, int width, int height)
    {
        dir.writeFile(name, test::encodeJpeg(test::texturedPixels(width, height)));
    }

    // A run over the folder. Without namedFiles the files are selected as a front end selects
    // them by default: every one but the program's own thumbnails.
    RunOutcome runOver(
        bool catalogOn, const QStringList& namedFiles = {}, const std::function<void(const QString&)>& onLine = {})
    {
        ActingObserver observer;
        observer.sourceFolder = folder;
        observer.thumbnailFolder = thumbnailFolder.isEmpty() ? folder : thumbnailFolder;
        observer.entries = listJpegFiles(folder);
        observer.catalogOn = catalogOn;
        observer.onLine = onLine;
        const ThumbnailRecord record = ThumbnailRecord::read(folder);
        for (const QString& name : observer.entries)
            observer.selected.push_back(
                namedFiles.isEmpty() ? !isOwnThumbnailIn(record, folder, name) : namedFiles.contains(name));
        test::RecordingMessageSink sink;
        test::RecordingCatalog catalog;
        Conversion conversion(observer, sink, options, &catalog);
        RunRequest request = observer.request();
        request.jobs = 2;
        request.namedFiles = !namedFiles.isEmpty();
        RunOutcome outcome;
        try {
            conversion.run(request);
        } catch (const Error& error) {
            outcome.error = error.message();
        }
        outcome.log = observer.log;
        return outcome;
    }

    // Files a run makes only when it takes a thumbnail for a picture.
    QStringList thumbnailsOfThumbnails() const
    {
        const QString where = thumbnailFolder.isEmpty() ? folder : thumbnailFolder;
        return QDir(where).entryList({ u"__*"_qs, u"*~2*"_qs, u"*@2x@2x*"_qs }, QDir::Files);
    }

    test::SandBoxDir dir;
    QString folder;
    QString thumbnailFolder;
    MapOptionsSource options;
};

// --- A run that cannot write its record --------------------------------------------------------

struct TriggerCase
{
    const char* name;
    bool folderAtTheRecord; // else the disk fills when the record is written
    bool modern; // the modern pages with the catalog; else the classic style without it
};

void PrintTo(const TriggerCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnwrittenRecord : public RecordSafety, public ::testing::WithParamInterface<TriggerCase>
{
};

TEST_P(UnwrittenRecord, TheNextRunTakesNoThumbnailForAPicture)
{
    const TriggerCase& c = GetParam();
    options.set("PageStyle", c.modern ? u"1"_qs : u"0"_qs);
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        addPicture(QString::fromUtf8(name), 640, 480);
    if (c.folderAtTheRecord)
        dir.makeDir(ThumbnailRecord::fileName());

    std::unique_ptr<test::FileSizeLimit> full;
    const RunOutcome first = runOver(c.modern, {}, [&](const QString& line) {
        if (!c.folderAtTheRecord && line.startsWith(u"Result : "_qs)) {
            full = std::make_unique<test::FileSizeLimit>(0);
            ASSERT_TRUE(full->active());
        }
    });
    full.reset();
    EXPECT_FALSE(first.error.isEmpty()) << "the record cannot be written";
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(u"_a.jpg"_qs)));

    const RunOutcome next = runOver(c.modern);
    EXPECT_TRUE(next.log.contains(u"Number of Selected Files : 3"_qs)) << next.log.join(u'\n').toStdString();
    EXPECT_EQ(thumbnailsOfThumbnails(), QStringList());
    for (const QString& line : next.log)
        EXPECT_FALSE(line.contains(u"replaces"_qs) || line.contains(u"is kept"_qs)) << line.toStdString();
}

const TriggerCase kTriggers[] = {
    { "folder_at_the_record_classic", true, false },
    { "folder_at_the_record_modern", true, true },
    { "disk_full_classic", false, false },
    { "disk_full_modern", false, true },
};

INSTANTIATE_TEST_SUITE_P(Triggers, UnwrittenRecord, ::testing::ValuesIn(kTriggers),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// --- A user's photo at a thumbnail's name -------------------------------------------------------

enum class Selection {
    NamedFiles, // the picture named, as FILE arguments name it
    Subfolder, // thumbnails in a folder of their own
    DefaultSet, // every picture of the folder
    ChangedThumbnail, // the photo copied over a recorded thumbnail, then every picture
};

struct PhotoCase
{
    QSize photo;
    bool atTwiceTheBox;
    Selection selection;
};

std::string caseName(const PhotoCase& c)
{
    const char* selections[] = { "named", "subfolder", "default_set", "changed_thumbnail" };
    return std::to_string(c.photo.width()) + "x" + std::to_string(c.photo.height())
        + (c.atTwiceTheBox ? "_at_2x_" : "_at_1x_") + selections[int(c.selection)];
}

void PrintTo(const PhotoCase& c, std::ostream* os)
{
    *os << caseName(c);
}

class PhotoAtAThumbnailsName : public RecordSafety, public ::testing::WithParamInterface<PhotoCase>
{
};

// p.jpg (640 x 480) has the thumbnails 160 x 120 and 320 x 240 at the default box. Only a file of
// exactly that size is replaced, and only when it is not a picture of the run itself.
TEST_P(PhotoAtAThumbnailsName, IsReplacedOnlyWhenItIsWhatTheProgramWritesThere)
{
    const PhotoCase& c = GetParam();
    options.set("PageStyle", u"1"_qs);
    addPicture(u"p.jpg"_qs, 640, 480);
    if (c.selection == Selection::Subfolder)
        thumbnailFolder = dir.makeDir(u"nails"_qs);
    const QString where = thumbnailFolder.isEmpty() ? folder : thumbnailFolder;
    const QString name = c.atTwiceTheBox ? u"_p@2x.jpg"_qs : u"_p.jpg"_qs;
    const QString photoPath = where + u'/' + name;
    const QByteArray photo = test::encodeJpeg(test::texturedPixels(c.photo.width(), c.photo.height()), { 70 });
    if (c.selection == Selection::ChangedThumbnail) {
        ASSERT_TRUE(runOver(true).error.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(photoPath));
        QFile::remove(photoPath);
    }
    {
        QFile file(photoPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }

    const RunOutcome outcome
        = runOver(true, c.selection == Selection::NamedFiles ? QStringList { u"p.jpg"_qs } : QStringList {});
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    const QString log = outcome.log.join(u'\n');

    const QSize thumbnailSize = c.atTwiceTheBox ? QSize(320, 240) : QSize(160, 120);
    // A photo of the thumbnail's very size copied over the recorded thumbnail is still taken for a
    // thumbnail of the program's, made again; any other is a picture of the run.
    const bool aPictureOfTheRun = c.selection == Selection::DefaultSet
        || (c.selection == Selection::ChangedThumbnail && c.photo != thumbnailSize);
    const bool replaced = c.photo == thumbnailSize && c.selection != Selection::DefaultSet;
    QFile file(photoPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll() == photo, !replaced);
    const QString picture = folder + u"/p.jpg"_qs;
    EXPECT_EQ(log.contains(picture + u" replaces "_qs + photoPath + u','), replaced) << log.toStdString();
    if (!replaced && !aPictureOfTheRun) {
        EXPECT_TRUE(
            log.contains(u" is kept."_qs) && log.contains(photoPath + u" is not a thumbnail of this program"_qs))
            << log.toStdString();
        EXPECT_TRUE(QFileInfo::exists(where + u"/_p~2.jpg"_qs));
    }
    if (c.selection == Selection::ChangedThumbnail) {
        EXPECT_EQ(log.contains(photoPath + u" has changed since it was recorded as a thumbnail"_qs), aPictureOfTheRun)
            << log.toStdString();
    }
    // The record names no file of the user's.
    if (!replaced) {
        EXPECT_EQ(ThumbnailRecord::read(where).find(name, FileStamp::of(photoPath)), nullptr);
    }
}

std::vector<PhotoCase> photoCases()
{
    std::vector<PhotoCase> cases;
    for (const Selection selection :
        { Selection::NamedFiles, Selection::Subfolder, Selection::DefaultSet, Selection::ChangedThumbnail })
        for (const bool atTwiceTheBox : { false, true })
            for (const QSize photo : { QSize(150, 100), QSize(200, 200), QSize(320, 240), QSize(400, 300) })
                cases.push_back({ photo, atTwiceTheBox, selection });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoAtAThumbnailsName, ::testing::ValuesIn(photoCases()),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return caseName(info.param); });

// A line made by hand that names a user's photo with its exact size and time does not make the
// photo a thumbnail that may be replaced.
TEST_F(RecordSafety, AHandMadeLineNamingAPhotoDoesNotLetItBeReplaced)
{
    addPicture(u"p.jpg"_qs, 640, 480);
    const QByteArray photo = test::encodeJpeg(test::texturedPixels(640, 480), { 60 });
    dir.writeFile(u"_p.jpg"_qs, photo);
    const FileStamp stamp = *FileStamp::of(dir.filePath(u"_p.jpg"_qs));
    const FileStamp picture = *FileStamp::of(dir.filePath(u"p.jpg"_qs));
    dir.writeFile(ThumbnailRecord::fileName(),
        QStringLiteral(
            "Orvinet thumbnail record 1\n.\tp.jpg\t%1\t%2\t160\t120\t1\t1\t_p.jpg\t%3\t%4\t640\t480\t640\t480\n")
            .arg(picture.size)
            .arg(picture.modified)
            .arg(stamp.size)
            .arg(stamp.modified)
            .toUtf8());
    const RunOutcome outcome = runOver(false, { u"p.jpg"_qs });
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(dir.readFile(u"_p.jpg"_qs), photo);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"_p~2.jpg"_qs)));
}

} // namespace
