// The run's order by the pictures' dates or times, and the details the captions and the record
// take from the pictures: read once, from the header, and then from the record.

#include <atomic>
#include <mutex>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include "engine/conversion.h"
#include "engine/conversionrun.h"
#include "engine/jpegfilelisting.h"
#include "engine/thumbnailrecord.h"
#include "imaging/picturedetails.h"
#include "jpegfixtures.h"
#include "metadatafixtures.h"
#include "qtprinters.h"
#include "recordingcatalog.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

using namespace orvinet;

namespace {

// Each cell's picture with the details the run handed over.
class DetailsCatalog : public test::RecordingCatalog
{
public:
    QStringList cells;

    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) override
    {
        if (picture)
            cells.append(picture->fileName + u'|' + picture->details.dateTaken + u'|' + picture->details.camera + u'|'
                + picture->details.title);
        RecordingCatalog::writeThumbnailCell(run, picture);
    }
};

// The front end's entries the run took out of its selection, by their index in its list.
class DeselectionObserver : public test::RecordingRunObserver
{
public:
    std::vector<int> deselected;
    void entryDeselected(int index) override
    {
        deselected.push_back(index);
        RecordingRunObserver::entryDeselected(index);
    }
};

QDateTime localTime(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

class DetailsRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.path();
        nails = dir.makeDir(u"nails"_qs);
        options.set("IgnoreX", u"50"_qs);
        options.set("IgnoreY", u"50"_qs);
        // Taken in 2021 and 2020 (two at the same second), one without a date whose file is from
        // 2019, and the files' own times in yet another order.
        addPicture(u"a.jpg"_qs, { "Canon", "Canon EOS R5", "Harbour <dusk> & \"boats\"", "2021:05:01 10:00:00" },
            localTime(2022, 1, 1));
        addPicture(u"b.jpg"_qs, { {}, {}, {}, "2020:01:01 09:00:00" }, localTime(2023, 1, 1));
        addPicture(u"c.jpg"_qs, {}, localTime(2019, 6, 1));
        addPicture(u"d.jpg"_qs, { "NIKON CORPORATION", "NIKON Z 6", "桜", "2020:01:01 09:00:00" },
            localTime(2018, 1, 1));
        // Too small for the catalog, and the earliest of all by its file's time.
        dir.writeFile(u"e.jpg"_qs, test::encodeJpeg(test::texturedPixels(40, 30)));
        setTime(u"e.jpg"_qs, localTime(2010, 1, 1));
    }

    void addPicture(const QString& name, const test::CameraFields& fields, const QDateTime& fileTime)
    {
        QByteArray jpeg = test::encodeJpeg(test::texturedPixels(120, 90));
        if (!fields.make.isEmpty() || !fields.dateTimeOriginal.isEmpty() || !fields.description.isEmpty())
            jpeg = test::withApp1(jpeg, test::cameraExif(fields));
        dir.writeFile(name, jpeg);
        setTime(name, fileTime);
    }

    void setTime(const QString& name, const QDateTime& time)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    struct Outcome
    {
        RunEnd end = RunEnd::Early;
        QStringList cells;
        QStringList log;
        QStringList status;
        QStringList read; // the pictures whose details were read, by name
        int decoded = 0;
        std::vector<int> deselected; // in the front end's list
    };

    Outcome run(int jobs = 2)
    {
        DeselectionObserver observer;
        observer.sourceFolder = folder;
        observer.thumbnailFolder = nails;
        observer.entries = listJpegFiles(folder, ListedPictures::Jpeg);
        observer.selectAll();
        test::RecordingMessageSink sink;
        DetailsCatalog catalog;
        Conversion conversion(observer, sink, options, &catalog);
        std::mutex readMutex;
        Outcome outcome;
        std::atomic<int> decoded = 0;
        conversion.setDetailsReader([&](const QString& path) {
            {
                const std::lock_guard guard(readMutex);
                outcome.read.append(QFileInfo(path).fileName());
            }
            return readPictureDetails(path);
        });
        conversion.setRenderer([&](const QString& path, const RenderOptions& rendering, std::stop_token stop) {
            ++decoded;
            return renderPicture(path, rendering, stop);
        });
        RunRequest request = observer.request();
        request.jobs = jobs;
        outcome.end = conversion.run(request);
        outcome.cells = catalog.cells;
        outcome.log = observer.log;
        outcome.status = observer.statusTexts;
        outcome.read.sort();
        outcome.decoded = decoded;
        outcome.deselected = observer.deselected;
        return outcome;
    }

    static QStringList namesOf(const QStringList& cells)
    {
        QStringList names;
        for (const QString& cell : cells)
            names.append(cell.section(u'|', 0, 0));
        return names;
    }

    test::SandBoxDir dir;
    QString folder;
    QString nails;
    MapOptionsSource options;
};

TEST_F(DetailsRunTest, TheOrderFollowsSortOrder)
{
    struct Case
    {
        const char* sortOrder;
        QStringList order;
    };
    const Case cases[] = {
        { "0", { u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs } },
        // c has no date: its file's time, 2019, puts it first; b and d were taken at the same
        // second and keep their order by name.
        { "1", { u"c.jpg"_qs, u"b.jpg"_qs, u"d.jpg"_qs, u"a.jpg"_qs } },
        { "2", { u"d.jpg"_qs, u"c.jpg"_qs, u"a.jpg"_qs, u"b.jpg"_qs } },
        { "7", { u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortOrder);
        options.set("SortOrder", QString::fromLatin1(c.sortOrder));
        for (const int jobs : { 1, 2, 8 }) {
            const Outcome outcome = run(jobs);
            ASSERT_EQ(outcome.end, RunEnd::Normal);
            EXPECT_EQ(namesOf(outcome.cells), c.order) << jobs << " workers";
            // The too small picture is deselected in the front end's list, wherever the order put it.
            EXPECT_EQ(outcome.deselected, std::vector<int> { 4 });
        }
    }
    // The run itself goes through them in that order, the picture left out included: the earliest
    // file is the first one checked.
    options.set("SortOrder", u"2"_qs);
    const QStringList status = run().status;
    EXPECT_TRUE(status.contains(u"Making thumbnails (1/5)  e.jpg"_qs)) << status.join(u'\n').toStdString();
    EXPECT_TRUE(status.contains(u"Writing thumbnails and pages (4/4)  b.jpg"_qs)) << status.join(u'\n').toStdString();
}

TEST_F(DetailsRunTest, NothingIsReadByNameWithoutTheirCaptions)
{
    const Outcome outcome = run();
    EXPECT_TRUE(outcome.read.isEmpty());
    for (const QString& cell : outcome.cells)
        EXPECT_TRUE(cell.endsWith(u"|||"_qs)) << cell.toStdString();
    // Ordered by the files' times, no picture needs to be opened for it either.
    options.set("SortOrder", u"2"_qs);
    EXPECT_TRUE(run().read.isEmpty());
}

TEST_F(DetailsRunTest, ACurrentPictureTakesItsDetailsFromTheRecord)
{
    options.set("OnlyChanged", u"1"_qs);
    options.set("SortOrder", u"1"_qs);
    options.set("TitleInfo", u"1"_qs);
    const Outcome first = run();
    ASSERT_EQ(first.end, RunEnd::Normal);
    EXPECT_EQ(first.read, (QStringList { u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs, u"e.jpg"_qs }));
    EXPECT_EQ(first.cells,
        (QStringList { u"c.jpg|||"_qs, u"b.jpg|2020:01:01 09:00:00||"_qs,
            u"d.jpg|2020:01:01 09:00:00|NIKON CORPORATION NIKON Z 6|桜"_qs,
            u"a.jpg|2021:05:01 10:00:00|Canon EOS R5|Harbour <dusk> & \"boats\""_qs }));
    const ThumbnailRecord record = ThumbnailRecord::read(nails);
    ASSERT_TRUE(record.find(u"_a.jpg"_qs));
    EXPECT_EQ(record.find(u"_a.jpg"_qs)->details,
        (PictureDetails { u"2021:05:01 10:00:00"_qs, u"Canon EOS R5"_qs, u"Harbour <dusk> & \"boats\""_qs }));
    EXPECT_EQ(record.find(u"_c.jpg"_qs)->details, PictureDetails());

    // Unchanged: no picture is opened, for its details or its pixels, and all is as before. (The
    // picture too small has no thumbnail and so no entry: it is read and measured again.)
    const Outcome second = run();
    EXPECT_EQ(second.read, (QStringList { u"e.jpg"_qs }));
    EXPECT_EQ(second.decoded, 1);
    EXPECT_EQ(second.cells, first.cells);

    // One picture changed: its details alone are read again, and its new date moves it.
    QByteArray retaken = test::withApp1(test::encodeJpeg(test::texturedPixels(120, 90)),
        test::cameraExif({ "Canon", "Canon EOS R5", "Later", "2024:01:01 00:00:00" }));
    dir.writeFile(u"c.jpg"_qs, retaken);
    const Outcome third = run();
    EXPECT_EQ(third.read, (QStringList { u"c.jpg"_qs, u"e.jpg"_qs }));
    EXPECT_EQ(third.decoded, 2);
    EXPECT_EQ(namesOf(third.cells), (QStringList { u"b.jpg"_qs, u"d.jpg"_qs, u"a.jpg"_qs, u"c.jpg"_qs }));
    EXPECT_EQ(third.cells.last(), u"c.jpg|2024:01:01 00:00:00|Canon EOS R5|Later"_qs);
}

TEST_F(DetailsRunTest, ARecordOfTheFirstFormatHasTheHeadersReadButNothingDecoded)
{
    options.set("OnlyChanged", u"1"_qs);
    ASSERT_EQ(run().end, RunEnd::Normal);
    // The same record as an earlier version wrote it: the fifteen fields, the first format line.
    const ThumbnailRecord written = ThumbnailRecord::read(nails);
    ThumbnailRecord old;
    for (RecordedThumbnail t : written.thumbnails()) {
        t.details.reset();
        old.put(t);
    }
    QByteArray text = old.text();
    text.replace("Orvinet thumbnail record 2\n", "Orvinet thumbnail record 1\n");
    dir.writeFile(u"nails/"_qs + ThumbnailRecord::fileName(), text);

    options.set("CameraInfo", u"1"_qs);
    const Outcome second = run();
    EXPECT_EQ(second.decoded, 1) << "a current thumbnail is never drawn again for its details";
    EXPECT_EQ(second.read, (QStringList { u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs, u"e.jpg"_qs }));
    EXPECT_EQ(second.cells.first(), u"a.jpg|2021:05:01 10:00:00|Canon EOS R5|Harbour <dusk> & \"boats\""_qs);
    // What it read is kept for the next run.
    const Outcome third = run();
    EXPECT_EQ(third.read, (QStringList { u"e.jpg"_qs }));
    EXPECT_EQ(third.cells, second.cells);
}

} // namespace
