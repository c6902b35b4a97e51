#include <atomic>
#include <functional>
#include <ostream>
#include <stop_token>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "engine/conversion.h"
#include "engine/conversionrun.h"
#include "imaging/jpegcodec.h"
#include "engine/jpegfilelisting.h"
#include "engine/thumbnailrecord.h"
#include "heiffixtures.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingcatalog.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "base/error.h"
#include "settings/optionssource.h"

using namespace orvinet;
using test::RecordingCatalog;
using test::RecordingMessageSink;
using test::RecordingRunObserver;

namespace {

// A catalog whose disk fills up at one cell: the run ends there with the error. Or one picture's
// page cannot be written (a folder stands at its name): that picture fails, the run goes on.
class FailingCatalog : public RecordingCatalog
{
public:
    int failAtCell = 0;
    QString failingPicturePage;
    QStringList pageCopies; // each picture page's picture and the screen-size copy it shows

    void writePicturePage(const ConversionRun& run, const PictureValues& picture) override
    {
        if (picture.pageName == failingPicturePage)
            throw FileNameError(QStringLiteral("ファイル %1 を作成できません").arg(picture.pageName));
        pageCopies.append(picture.fileName + u' ' + picture.screenCopyName);
        RecordingCatalog::writePicturePage(run, picture);
    }

    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) override
    {
        if (run.picturesReached == failAtCell)
            throw Error(QStringLiteral("ファイル index.html に書き込めません"));
        RecordingCatalog::writeThumbnailCell(run, picture);
    }
};

class IncrementalRunTest : public ::testing::Test
{
protected:
    // The sizes are chosen for a thumbnail box of 160 x 120: a fills it exactly, b is limited by
    // its height once turned upright, and c is square. OnlyChanged starts switched on, so tests
    // that want everything rendered must switch it off.
    void SetUp() override
    {
        folder = dir.path();
        options.set("IgnoreX", u"0"_qs);
        options.set("IgnoreY", u"0"_qs);
        options.set("OnlyChanged", u"1"_qs);
        addPicture(u"a.jpg"_qs, test::encodeJpeg(test::texturedPixels(640, 480)));
        // A portrait photo stored as landscape pixels.
        addPicture(
            u"b.jpg"_qs, test::withApp1(test::encodeJpeg(test::texturedPixels(300, 200)), test::orientationExif(6)));
        addPicture(u"c.jpg"_qs, test::encodeJpeg(test::texturedPixels(400, 400), { 90, 1, 1 }));
    }

    void addPicture(const QString& name, const QByteArray& jpeg) { dir.writeFile(name, jpeg); }

    // Called after every entry a run passes, the size check's included, with its turn.
    std::function<void(int turn)> onEvents;

    // One run over every picture of the folder as a front end lists it, the decoding counted.
    struct Outcome
    {
        RunEnd end = RunEnd::Early;
        int decoded = 0;
        QStringList log;
        QStringList cells;
        QString error;
        QStringList pictureSizes;
        QStringList doubleThumbnails;
        QStringList pageCopies;
        std::vector<RecordingMessageSink::Box> boxes;
    };
    Outcome runOverAll(bool catalogOn = true, std::stop_token stop = {},
        const std::function<void(const QString&)>& whileRendering = {}, bool namedFiles = false, int failAtCell = 0)
    {
        RecordingRunObserver observer;
        observer.sourceFolder = folder;
        observer.thumbnailFolder = thumbnailFolder.isEmpty() ? folder : thumbnailFolder;
        observer.entries = listJpegFiles(folder, listed);
        observer.selectAll();
        observer.catalogOn = catalogOn;
        observer.onEvents = onEvents;
        RecordingMessageSink sink;
        FailingCatalog catalog;
        catalog.failAtCell = failAtCell;
        catalog.failingPicturePage = failingPicturePage;
        Conversion conversion(observer, sink, options, &catalog);
        std::atomic<int> decoded = 0;
        conversion.setRenderer([&](const QString& path, const RenderOptions& rendering, std::stop_token workerStop) {
            ++decoded;
            if (whileRendering)
                whileRendering(QFileInfo(path).fileName());
            return renderPicture(path, rendering, workerStop);
        });
        RunRequest request = observer.request();
        request.jobs = 2;
        request.namedFiles = namedFiles;
        Outcome outcome;
        try {
            outcome.end = conversion.run(request, stop);
        } catch (const Error& error) {
            outcome.error = error.message();
        }
        outcome.decoded = decoded;
        outcome.log = observer.log;
        outcome.cells = catalog.calls;
        outcome.pictureSizes = catalog.pictureSizes;
        outcome.doubleThumbnails = catalog.doubleThumbnails;
        outcome.pageCopies = catalog.pageCopies;
        outcome.boxes = sink.boxes;
        return outcome;
    }

    // Moves the modification time ten seconds on from its old value and leaves the content alone.
    // Counting from the old value makes the change visible even where the file system keeps coarse
    // times. The file must be open for setFileTime. A failed ASSERT here leaves only this helper,
    // not the calling test.
    void touch(const QString& name)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(
            file.fileTime(QFileDevice::FileModificationTime).addSecs(10), QFileDevice::FileModificationTime));
    }

    test::SandBoxDir dir;
    QString folder;
    QString thumbnailFolder;
    QString failingPicturePage;
    MapOptionsSource options;
    ListedPictures listed = ListedPictures::Jpeg;
};

TEST_F(IncrementalRunTest, ASecondRunOverAnUnchangedFolderDecodesNothing)
{
    // A folder of their own keeps the thumbnails out of the second listing, so both runs see the
    // same three pictures and their cells can be compared whole.
    thumbnailFolder = dir.makeDir(u"nails"_qs);
    const Outcome first = runOverAll();
    ASSERT_EQ(first.end, RunEnd::Normal);
    EXPECT_EQ(first.decoded, 3) << "the conversion takes the size check's renderings";
    EXPECT_EQ(first.log.mid(first.log.size() - 2),
        (QStringList { u"Number of Current Thumbnails : 0"_qs, u"Result : 3 written, 0 skipped"_qs }));
    // b holds 300 x 200 pixels and is shown turned, as 200 x 300. Fitted into 160 x 120 the height
    // decides: 120 / 300 = 0.4, which gives 80 x 120.
    EXPECT_TRUE(first.cells.contains(u"cell 2 _b.jpg 80x120"_qs)) << first.cells.join(u'\n').toStdString();
    EXPECT_EQ(first.pictureSizes, (QStringList { u"640x480"_qs, u"200x300"_qs, u"400x400"_qs }));

    const Outcome second = runOverAll();
    EXPECT_EQ(second.decoded, 0);
    // The cells hold thumbnail sizes, so equal cells with nothing decoded show that the sizes are
    // still right when no picture is rendered. Only the last two log lines may differ.
    EXPECT_EQ(second.cells, first.cells);
    EXPECT_EQ(second.pictureSizes, first.pictureSizes);
    EXPECT_EQ(second.log.mid(0, second.log.size() - 2), first.log.mid(0, first.log.size() - 2));
    EXPECT_EQ(second.log.mid(second.log.size() - 2),
        (QStringList { u"Number of Current Thumbnails : 3"_qs, u"Result : 0 written, 0 skipped, 3 current"_qs }));

    const Outcome withoutCatalog = runOverAll(false);
    EXPECT_EQ(withoutCatalog.decoded, 0);
    EXPECT_EQ(withoutCatalog.log.mid(withoutCatalog.log.size() - 2),
        (QStringList { u"Number of Current Thumbnails : 3"_qs, u"Result : 0 written, 0 skipped, 3 current"_qs }));
}

TEST_F(IncrementalRunTest, OnlyTheChangedPictureIsDecodedAgain)
{
    thumbnailFolder = dir.makeDir(u"nails"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    // Only the file's time changes, not its bytes, and that alone must make b count as changed.
    touch(u"b.jpg"_qs);
    const Outcome outcome = runOverAll();
    EXPECT_EQ(outcome.decoded, 1);
    EXPECT_EQ(outcome.log.mid(outcome.log.size() - 2),
        (QStringList { u"Number of Current Thumbnails : 2"_qs, u"Result : 1 written, 0 skipped, 2 current"_qs }));

    // Without OnlyChanged every picture is decoded, and the record still written.
    options.set("OnlyChanged", u"0"_qs);
    const Outcome everything = runOverAll();
    EXPECT_EQ(everything.decoded, 3);
    EXPECT_EQ(everything.log.last(), u"Result : 3 written, 0 skipped"_qs);
    EXPECT_FALSE(everything.log.at(everything.log.size() - 2).startsWith(u"Number of Current Thumbnails"_qs));
    EXPECT_EQ(ThumbnailRecord::read(thumbnailFolder).thumbnails().size(), 3u);
}

// A thumbnail drawn with the conversion to sRGB is not current for a run without it, nor the other
// way round; thumbnails recorded before the conversion existed are made again once.
TEST_F(IncrementalRunTest, TurningTheColourConversionOnOrOffMakesTheThumbnailsAgain)
{
    const auto versions = [&] {
        QList<int> found;
        const ThumbnailRecord record = ThumbnailRecord::read(folder);
        for (const RecordedThumbnail& entry : record.thumbnails())
            found.append(entry.rendererVersion);
        return found;
    };
    ASSERT_EQ(runOverAll().decoded, 3);
    EXPECT_EQ(versions(), QList<int>(3, kSrgbRendererVersion)) << "on at first";
    EXPECT_EQ(runOverAll().decoded, 0);
    options.set("ConvertToSrgb", u"0"_qs);
    EXPECT_EQ(runOverAll().decoded, 3);
    EXPECT_EQ(versions(), QList<int>(3, kRendererVersion));
    EXPECT_EQ(runOverAll().decoded, 0);
    options.set("ConvertToSrgb", u"1"_qs);
    EXPECT_EQ(runOverAll().decoded, 3);
    EXPECT_EQ(runOverAll().decoded, 0);
}

TEST_F(IncrementalRunTest, TheSizeCheckTakesNoThumbnailForAPictureUnlessItWasNamed)
{
    // No thumbnail folder is set, so the second listing holds six files: three pictures and their
    // three thumbnails.
    options.set("OnlyChanged", u"0"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    // Every file selected, the thumbnails too, as a user may select them by hand.
    const Outcome again = runOverAll();
    EXPECT_TRUE(again.log.contains(folder + u"/_a.jpg is a thumbnail."_qs)) << again.log.join(u'\n').toStdString();
    EXPECT_TRUE(again.log.contains(u"Number of Selected Files : 3"_qs)) << again.log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"__a.jpg"_qs)));
    EXPECT_EQ(again.decoded, 3);

    // The last argument marks the files as named one by one. Now _a.jpg is treated as a picture
    // and gets a thumbnail with one more underscore in front.
    runOverAll(true, {}, {}, true);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"__a.jpg"_qs)));
}

TEST_F(IncrementalRunTest, AStoppedRunLeavesARecordOfTheThumbnailsThatAreThere)
{
    // This full run leaves a record naming all three thumbnails. Deleting _c.jpg afterwards makes
    // one of its entries stale, and the stopped run has to drop that entry.
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    ASSERT_TRUE(QFile::remove(dir.filePath(u"_c.jpg"_qs)));
    options.set("OnlyChanged", u"0"_qs);
    // The user stops the run while the second picture is being rendered.
    std::stop_source stop;
    // The stop is requested before b's rendering begins, and stop_source allows the request from a
    // worker thread. The catalog is off, so only the thumbnails and the record are at stake.
    const Outcome outcome = runOverAll(false, stop.get_token(), [&](const QString& name) {
        if (name == u"b.jpg"_qs)
            stop.request_stop();
    });
    EXPECT_EQ(outcome.end, RunEnd::Stopped);
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    ASSERT_NE(record.find(u"_a.jpg"_qs), nullptr);
    EXPECT_EQ(record.find(u"_c.jpg"_qs), nullptr) << "deleted, so no longer claimed";
    // An entry must match the file now on disk: had the stopped run replaced a thumbnail but kept
    // its old entry, the stamps would differ.
    for (const RecordedThumbnail& t : record.thumbnails()) {
        const auto stamp = FileStamp::of(dir.filePath(t.origin.thumbnailName));
        ASSERT_TRUE(stamp) << t.origin.thumbnailName.toStdString();
        EXPECT_EQ(*stamp, t.thumbnail) << t.origin.thumbnailName.toStdString();
    }
}

// A HEIF picture's classic page shows its copy: a run stopped in the size check writes the
// copies of the pictures it checked before their pages, and the re-run of the changed pictures
// keeps them current and links them again; no page ever links a copy that is not there.
TEST_F(IncrementalRunTest, AStoppedRunAndItsReRunLinkOnlyHeifCopiesThatAreThere)
{
    listed = ListedPictures::JpegAndHeif;
    options.set("CreateImgHTML", u"1"_qs);
    options.set("DisplaySize", u"0"_qs);
    test::HeifSettings phone;
    phone.width = 320;
    phone.height = 240;
    dir.writeFile(u"p.heic"_qs, test::heifFile(phone));
    dir.writeFile(u"q.heic"_qs, test::heifFile(phone));
    std::stop_source stop;
    onEvents = [&](int turn) {
        if (turn == 4)
            stop.request_stop();
    };
    const auto expectCopiesThere = [&](const QStringList& pageCopies, const QStringList& heifPictures) {
        QStringList withCopies;
        for (const QString& line : pageCopies) {
            const QString copy = line.section(u' ', 1);
            if (copy.isEmpty())
                continue;
            withCopies.append(line.section(u' ', 0, 0));
            const test::JpegFacts facts = test::inspectJpeg(dir.readFile(copy));
            EXPECT_EQ(QSize(facts.width, facts.height), QSize(320, 240)) << copy.toStdString();
        }
        EXPECT_EQ(withCopies, heifPictures);
    };
    const Outcome stopped = runOverAll(true, stop.get_token());
    ASSERT_EQ(stopped.end, RunEnd::Stopped) << stopped.error.toStdString();
    EXPECT_EQ(stopped.pageCopies.size(), 4);
    expectCopiesThere(stopped.pageCopies, { u"p.heic"_qs });
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_q@screen.jpg"_qs)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_a@screen.jpg"_qs))) << "a JPEG picture's classic page has none";

    onEvents = {};
    const Outcome again = runOverAll(true);
    ASSERT_EQ(again.end, RunEnd::Normal) << again.error.toStdString();
    EXPECT_EQ(again.decoded, 1);
    EXPECT_TRUE(again.log.contains(u"Number of Current Thumbnails : 4"_qs)) << again.log.join(u'\n').toStdString();
    expectCopiesThere(again.pageCopies, { u"p.heic"_qs, u"q.heic"_qs });
}

struct StopCase
{
    const char* name;
    bool catalogOn;
    int stopAtTurn; // the run's turns count every entry of the size check, then of the conversion
    QStringList written; // the thumbnails the stopped run leaves
    const char* stoppedLine;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedRun : public IncrementalRunTest, public ::testing::WithParamInterface<StopCase>
{
};

// A stop keeps every thumbnail the run has rendered: each is whole and recorded, so the re-run of
// the changed pictures counts them current and renders only the others.
TEST_P(StoppedRun, KeepsWhatItRenderedForTheReRun)
{
    const StopCase& c = GetParam();
    for (const char* name : { "d.jpg", "e.jpg", "f.jpg" })
        addPicture(QString::fromUtf8(name), test::encodeJpeg(test::texturedPixels(320, 240)));
    std::stop_source stop;
    onEvents = [&](int turn) {
        if (turn == c.stopAtTurn)
            stop.request_stop();
    };
    const Outcome stopped = runOverAll(c.catalogOn, stop.get_token());
    ASSERT_EQ(stopped.end, RunEnd::Stopped) << stopped.error.toStdString();
    EXPECT_EQ(stopped.log.last(), QString::fromUtf8(c.stoppedLine));
    EXPECT_EQ(QDir(folder).entryList({ u"_*"_qs }, QDir::Files, QDir::Name), c.written);
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    ASSERT_EQ(record.thumbnails().size(), size_t(c.written.size()));
    for (const QString& name : c.written) {
        const RecordedThumbnail* entry = record.find(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(FileStamp::of(dir.filePath(name)), entry->thumbnail) << name.toStdString();
        EXPECT_TRUE(test::inspectJpeg(dir.readFile(name)).width > 0) << name.toStdString();
    }

    // With the catalog on, the listing's thumbnails are no pictures of the re-run.
    onEvents = {};
    const Outcome again = runOverAll(true);
    ASSERT_EQ(again.end, RunEnd::Normal) << again.error.toStdString();
    EXPECT_EQ(again.decoded, 6 - int(c.written.size()));
    EXPECT_TRUE(again.log.contains(QStringLiteral("Number of Current Thumbnails : %1").arg(c.written.size())));
    EXPECT_EQ(QDir(folder).entryList({ u"_*"_qs }, QDir::Files, QDir::Name).size(), 6);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedRun,
    ::testing::Values(
        // Three pictures checked: the run writes them with their catalog and stops there.
        StopCase { "InTheSizeCheck", true, 3, { u"_a.jpg"_qs, u"_b.jpg"_qs, u"_c.jpg"_qs },
            "Run stopped after 3 of 6 selected files." },
        // The check rendered all six: the conversion writes them all.
        StopCase { "InTheConversionAfterTheCheck", true, 6 + 2,
            { u"_a.jpg"_qs, u"_b.jpg"_qs, u"_c.jpg"_qs, u"_d.jpg"_qs, u"_e.jpg"_qs, u"_f.jpg"_qs },
            "Run stopped after 6 of 6 selected files." },
        // Without a check, each picture is rendered as the conversion comes to it.
        StopCase { "InTheConversionWithoutCatalog", false, 2, { u"_a.jpg"_qs, u"_b.jpg"_qs },
            "Run stopped after 2 of 6 selected files." }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IncrementalRunTest, ARunThatFailsLeavesARecordOfTheThumbnailsThatAreThere)
{
    options.set("OnlyChanged", u"0"_qs);
    // The catalog has to be on, since the failure comes from a cell. No run went before this one,
    // so whatever the record holds was written by the run that failed.
    const Outcome failed = runOverAll(true, {}, {}, false, 2);
    EXPECT_EQ(failed.error, u"ファイル index.html に書き込めません"_qs);
    // a's and b's thumbnails were written before the catalog failed at b's cell; c's never was.
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    EXPECT_NE(record.find(u"_a.jpg"_qs), nullptr);
    EXPECT_NE(record.find(u"_b.jpg"_qs), nullptr);
    EXPECT_EQ(record.find(u"_c.jpg"_qs), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_c.jpg"_qs)));
}

} // namespace

// The modern pages: each thumbnail has one at twice the box beside it, named "@2x".
TEST_F(IncrementalRunTest, TheModernStyleWritesAThumbnailAtTwiceTheBoxThatIsNeverAPicture)
{
    options.set("OnlyChanged", u"0"_qs);
    options.set("PageStyle", u"1"_qs);
    const Outcome first = runOverAll();
    ASSERT_EQ(first.end, RunEnd::Normal) << first.error.toStdString();
    EXPECT_EQ(first.doubleThumbnails, (QStringList { u"_a@2x.jpg"_qs, u"_b@2x.jpg"_qs, u"_c@2x.jpg"_qs }));
    // Both sizes come from fitting the picture into a box, 160 x 120 and then 320 x 240. For c,
    // 400 x 400, the height decides each time: 120 x 120 and 240 x 240.
    const std::pair<QString, QSize> sizes[] = {
        { u"_a.jpg"_qs, QSize(160, 120) },
        { u"_a@2x.jpg"_qs, QSize(320, 240) },
        { u"_b.jpg"_qs, QSize(80, 120) },
        { u"_b@2x.jpg"_qs, QSize(160, 240) },
        { u"_c.jpg"_qs, QSize(120, 120) },
        { u"_c@2x.jpg"_qs, QSize(240, 240) },
    };
    for (const auto& [name, size] : sizes) {
        const std::optional<LoadedPicture> written = loadPicture(dir.filePath(name));
        ASSERT_TRUE(written) << name.toStdString();
        EXPECT_EQ(QSize(written->width, written->height), size) << name.toStdString();
    }
    const ThumbnailRecord record = ThumbnailRecord::read(folder);
    ASSERT_NE(record.find(u"_a@2x.jpg"_qs), nullptr);
    // The record keeps the box the thumbnail was made for, not the size it came out with. For a
    // the two are equal, as 640 x 480 fills the box exactly.
    EXPECT_EQ(record.find(u"_a@2x.jpg"_qs)->origin.box, QSize(320, 240));

    // Every file selected again, the thumbnails too: the 2x ones are known as the program's own.
    const Outcome again = runOverAll();
    EXPECT_TRUE(again.log.contains(folder + u"/_a@2x.jpg is a thumbnail."_qs)) << again.log.join(u'\n').toStdString();
    EXPECT_TRUE(again.log.contains(u"Number of Selected Files : 3"_qs)) << again.log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"__a@2x.jpg"_qs)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"__a@2x@2x.jpg"_qs)));

    // The classic pages make no 2x thumbnail.
    options.set("PageStyle", u"0"_qs);
    // Removed first, so that finding the file after the classic run could only mean that this run
    // wrote it.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"_a@2x.jpg"_qs)));
    const Outcome classic = runOverAll();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_a@2x.jpg"_qs)));
    EXPECT_EQ(classic.doubleThumbnails, (QStringList { QString(), QString(), QString() }));
}

// A current thumbnail whose picture page cannot be written: the picture counts as failed, not
// as current as well.
TEST_F(IncrementalRunTest, ACurrentPictureWhosePageFailsCountsOnceAsFailed)
{
    thumbnailFolder = dir.makeDir(u"nails"_qs);
    options.set("CreateImgHTML", u"1"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    // The first run has made all three thumbnails current. From here the catalog of each further
    // run refuses b's page, while b's thumbnail stays unchanged and needs no decoding.
    failingPicturePage = u"b.html"_qs;
    const Outcome second = runOverAll();
    ASSERT_EQ(second.end, RunEnd::Normal) << second.error.toStdString();
    EXPECT_EQ(second.decoded, 0);
    // The counts add up to the three pictures, 2 current and 1 failed. Counting b in both would
    // give 3 current and 1 failed.
    EXPECT_EQ(second.log.mid(second.log.size() - 2),
        (QStringList {
            u"Number of Current Thumbnails : 2"_qs, u"Result : 0 written, 0 skipped, 2 current, 1 failed"_qs }))
        << second.log.join(u'\n').toStdString();
}

// A folder where b's thumbnail should go fails that write, while the thumbnail at twice the box is
// written beside it: the record names it all the same, so it is never taken for a picture.
TEST_F(IncrementalRunTest, ATwiceTheBoxThumbnailWrittenBesideAFailedThumbnailIsRecorded)
{
    options.set("OnlyChanged", u"0"_qs);
    options.set("PageStyle", u"1"_qs);
    // A file cannot be written under a name that a folder holds, so b's plain thumbnail fails
    // whatever the user's rights are.
    dir.makeDir(u"_b.jpg"_qs);
    const Outcome first = runOverAll();
    ASSERT_EQ(first.end, RunEnd::Normal) << first.error.toStdString();
    EXPECT_TRUE(first.log.contains(u"Result : 2 written, 0 skipped, 1 failed"_qs))
        << first.log.join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo(dir.filePath(u"_b@2x.jpg"_qs)).isFile());
    EXPECT_NE(ThumbnailRecord::read(folder).find(u"_b@2x.jpg"_qs), nullptr);

    const Outcome again = runOverAll();
    EXPECT_TRUE(again.log.contains(folder + u"/_b@2x.jpg is a thumbnail."_qs)) << again.log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"__b@2x.jpg"_qs)));
}

TEST_F(IncrementalRunTest, OnlyChangedMakesAThumbnailAgainWhenItsTwiceTheBoxFileIsMissing)
{
    // OnlyChanged stays on from SetUp. The plain _b.jpg is left in place below, so only the
    // missing larger file can be the reason for decoding b again.
    options.set("PageStyle", u"1"_qs);
    thumbnailFolder = dir.makeDir(u"nails"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    const Outcome unchanged = runOverAll();
    EXPECT_EQ(unchanged.decoded, 0);
    EXPECT_EQ(unchanged.doubleThumbnails, (QStringList { u"_a@2x.jpg"_qs, u"_b@2x.jpg"_qs, u"_c@2x.jpg"_qs }));

    ASSERT_TRUE(QFile::remove(QDir(thumbnailFolder).filePath(u"_b@2x.jpg"_qs)));
    const Outcome missing = runOverAll();
    EXPECT_EQ(missing.decoded, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(thumbnailFolder).filePath(u"_b@2x.jpg"_qs)));

    // A run made with the classic pages has no 2x thumbnails: the modern pages make them all.
    options.set("PageStyle", u"0"_qs);
    // A new folder starts without a record, so the classic run fills it with plain thumbnails
    // only, and the modern run then finds all three pictures incomplete.
    thumbnailFolder = dir.makeDir(u"other"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    options.set("PageStyle", u"1"_qs);
    EXPECT_EQ(runOverAll().decoded, 3);
}

// A user's picture named as a 2x thumbnail would be is a picture of the run: the thumbnails take
// other names and the picture stays as it is.
TEST_F(IncrementalRunTest, AUsersPictureNamedLikeATwiceTheBoxThumbnailIsNeverReplaced)
{
    options.set("OnlyChanged", u"0"_qs);
    options.set("PageStyle", u"1"_qs);
    const QByteArray users = test::encodeJpeg(test::texturedPixels(64, 48));
    // Added before the first run, so no record exists that could claim this file as a thumbnail,
    // and the run has four pictures.
    addPicture(u"_a@2x.jpg"_qs, users);
    const Outcome outcome = runOverAll();
    ASSERT_EQ(outcome.end, RunEnd::Normal) << outcome.error.toStdString();
    QFile kept(dir.filePath(u"_a@2x.jpg"_qs));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), users);
    // Both thumbnails of a move to the same new stem, _a~2, although only the larger one's name
    // was taken, so the pair stays recognisable.
    EXPECT_TRUE(outcome.doubleThumbnails.contains(u"_a~2@2x.jpg"_qs))
        << outcome.doubleThumbnails.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"_a~2.jpg"_qs)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"__a@2x.jpg"_qs))) << "the user's picture has its thumbnail";
}

// Without the record the thumbnails of an earlier run are known by their size, those at twice the
// box too: they are written again, not taken for the user's pictures.
TEST_F(IncrementalRunTest, TwiceTheBoxThumbnailsOfALostRecordAreWrittenAgain)
{
    options.set("OnlyChanged", u"0"_qs);
    options.set("PageStyle", u"1"_qs);
    thumbnailFolder = dir.makeDir(u"nails"_qs);
    ASSERT_EQ(runOverAll().end, RunEnd::Normal);
    // Only the record goes; the six thumbnails stay where the next run wants to write.
    ASSERT_TRUE(QFile::remove(QDir(thumbnailFolder).filePath(ThumbnailRecord::fileName())));
    const Outcome again = runOverAll();
    EXPECT_EQ(again.end, RunEnd::Normal);
    // The files must be replaced without a message box, and under their old names rather than with
    // ~2 added.
    EXPECT_TRUE(again.boxes.empty());
    EXPECT_EQ(again.doubleThumbnails, (QStringList { u"_a@2x.jpg"_qs, u"_b@2x.jpg"_qs, u"_c@2x.jpg"_qs }));
    EXPECT_NE(ThumbnailRecord::read(thumbnailFolder).find(u"_c@2x.jpg"_qs), nullptr);
}
