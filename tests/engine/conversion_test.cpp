#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <ostream>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "engine/catalogwriter.h"
#include "engine/conversion.h"
#include "engine/conversionrun.h"
#include "engine/jpegfilelisting.h"
#include "engine/runrequest.h"
#include "engine/runsummary.h"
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
using Box = RecordingMessageSink::Box;

namespace {

QByteArray picture(int width, int height)
{
    return test::encodeJpeg(test::texturedPixels(width, height));
}

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reporter.sourceFolder = dir.path();
        reporter.thumbnailFolder = dir.path();
        options.set("IgnoreX", u"0"_qs);
        options.set("IgnoreY", u"0"_qs);
    }

    // Lists the folder as the window would and selects everything.
    void listAndSelectAll()
    {
        reporter.entries = listJpegFiles(dir.path());
        reporter.selectAll();
    }

    RunEnd run(bool withCatalog = true, int jobs = 0, std::stop_token stop = {})
    {
        Conversion conversion(reporter, sink, options, withCatalog ? &catalog : nullptr);
        RunRequest request = reporter.request();
        request.jobs = jobs;
        return conversion.run(request, std::move(stop));
    }

    test::SandBoxDir dir;
    RecordingRunObserver reporter;
    RecordingMessageSink sink;
    MapOptionsSource options;
    RecordingCatalog catalog;
};

TEST_F(ConversionTest, SameFolderWithoutPrefixOrSuffixIsRefusedBeforeAnythingHappens)
{
    dir.writeFile(u"a.jpg"_qs, picture(40, 30));
    listAndSelectAll();
    options.set("Preamble", QString());
    reporter.log = QStringList { u"previous run"_qs };
    // The same folder spelt differently still is the same folder.
    const QString spellings[] = { dir.path(), dir.path() + u"/"_qs, dir.path() + u"/./"_qs };
    QFile::link(dir.path(), dir.filePath(u"link"_qs));
    for (const QString& thumbnailFolder : { spellings[0], spellings[1], spellings[2], dir.filePath(u"link"_qs) }) {
        sink.boxes.clear();
        reporter.thumbnailFolder = thumbnailFolder;
        EXPECT_EQ(run(), RunEnd::Early);
        ASSERT_EQ(sink.boxes.size(), 1u) << thumbnailFolder.toStdString();
        EXPECT_EQ(sink.boxes[0],
            (Box { u"元画像とサムネイルの名前が同じです！"_qs, MessageKind::Warning, MessageButtons::Ok }));
    }
    EXPECT_EQ(reporter.clearCount, 0);
    EXPECT_EQ(reporter.log, QStringList { u"previous run"_qs });
    EXPECT_EQ(listJpegFiles(dir.path()), QStringList { u"a.jpg"_qs });
}

TEST_F(ConversionTest, NothingSelectedIsRefused)
{
    dir.writeFile(u"a.jpg"_qs, picture(40, 30));
    reporter.entries = listJpegFiles(dir.path());
    reporter.selected = { false };
    EXPECT_EQ(run(), RunEnd::Early);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, u"ファイルが選択されていません！"_qs);
    EXPECT_EQ(reporter.clearCount, 0);
    EXPECT_FALSE(reporter.browserButtonEnabled);
}

TEST_F(ConversionTest, CatalogOffLogsSkipsAndNamesThumbnails)
{
    dir.writeFile(u"photo.jpeg"_qs, picture(640, 480));
    dir.writeFile(u"a.b.JPG"_qs, picture(500, 480));
    dir.writeFile(u"small.jpg"_qs, picture(200, 300));
    dir.writeFile(u"text.jpg"_qs, "not a picture");
    dir.writeFile(u"zero.jpg"_qs, QByteArray());
    listAndSelectAll();
    reporter.catalogOn = false;
    options.set("IgnoreX", u"200"_qs);
    options.set("IgnoreY", u"200"_qs);

    EXPECT_EQ(run(), RunEnd::Normal);

    const QString p = dir.path() + u'/';
    EXPECT_EQ(reporter.log,
        (QStringList { u"***** Conversion Log *****"_qs, u"Number of Files : 5"_qs, u"Number of Selected Files : 5"_qs,
            p + u"small.jpg is too small.  X=200  Y=300"_qs,
            p + u"text.jpg is corrupt. The file is not a JPEG picture."_qs,
            p + u"zero.jpg is corrupt. The file is empty."_qs, u"Result : 2 written, 1 skipped, 2 failed"_qs }));
    // Warnings are off: only the run's own box for each picture that failed.
    EXPECT_EQ(sink.boxes,
        (std::vector<Box> { { u"予期せぬエラーです！ File name is "_qs + p + u"text.jpg\nJPEG 画像ではありません。"_qs,
                                MessageKind::Warning, MessageButtons::Ok },
            { u"予期せぬエラーです！ File name is "_qs + p + u"zero.jpg\nファイルが空です。"_qs, MessageKind::Warning,
                MessageButtons::Ok } }));
    EXPECT_TRUE(catalog.calls.isEmpty());

    EXPECT_TRUE(QFileInfo::exists(p + u"_photo.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(p + u"_a.b.jpg"_qs));
    EXPECT_FALSE(QFileInfo::exists(p + u"_small.jpg"_qs));
    const auto facts = test::inspectJpeg(dir.readFile(u"_a.b.jpg"_qs));
    EXPECT_EQ(facts.width, 124); // 500 x 480 in the 160 x 120 box
    EXPECT_EQ(facts.height, 120);

    EXPECT_EQ(reporter.statusTexts.first(), u"Converting (1/5)  a.b.JPG"_qs);
    EXPECT_EQ(reporter.statusTexts[1], QString());
    EXPECT_FALSE(reporter.progressReports.back().running);
    EXPECT_TRUE(reporter.browserButtonEnabled);
    EXPECT_FALSE(reporter.previewVisible);
    EXPECT_EQ(reporter.refreshCount, 1);
    EXPECT_EQ(reporter.eventTurns, 5);
    EXPECT_EQ(reporter.busyDepth, 0);
}

// With warnings on, a picture that fails still has one box, the run's own, with its reason.
TEST_F(ConversionTest, WarningsShowTheTooSmallBoxAndOneBoxForAFailure)
{
    dir.writeFile(u"small.jpg"_qs, picture(20, 10));
    dir.writeFile(u"text.jpg"_qs, "not a picture");
    listAndSelectAll();
    reporter.catalogOn = false;
    options.set("IgnoreX", u"20"_qs);
    options.set("Warning", u"1"_qs);
    run();
    const QString p = dir.path() + u'/';
    EXPECT_EQ(sink.boxes,
        (std::vector<Box> { { u"small.jpg\n画像のサイズが小さすぎます！\nX=20 , Y=10"_qs, MessageKind::Information,
                                MessageButtons::Yes },
            { u"予期せぬエラーです！ File name is "_qs + p + u"text.jpg\nJPEG 画像ではありません。"_qs,
                MessageKind::Warning, MessageButtons::Ok } }));
}

TEST_F(ConversionTest, SizeCheckDeselectsAndTheCatalogCountsWhatIsLeft)
{
    dir.writeFile(u"a.jpg"_qs, picture(201, 201));
    dir.writeFile(u"b.jpg"_qs, picture(200, 150));
    dir.writeFile(u"c.jpg"_qs, "not a picture");
    dir.writeFile(u"d.jpg"_qs, picture(300, 250));
    listAndSelectAll();
    options.set("IgnoreX", u"200"_qs);
    options.set("IgnoreY", u"200"_qs);

    EXPECT_EQ(run(), RunEnd::Normal);

    const QString p = dir.path() + u'/';
    EXPECT_EQ(reporter.log,
        (QStringList { u"***** Check Size Log *****"_qs, u"Number of files : 4"_qs, u"Number of Selected Files : 4"_qs,
            p + u"b.jpg is too small.  X=200  Y=150"_qs, p + u"c.jpg is corrupt. The file is not a JPEG picture."_qs,
            u"***** Conversion Log *****"_qs, u"Number of Files : 4"_qs, u"Number of Selected Files : 2"_qs,
            u"Page Mode: Single Page"_qs, u"Column : 5"_qs, u"Result : 2 written, 1 skipped, 1 failed"_qs }));
    EXPECT_EQ(catalog.calls,
        (QStringList { u"open 1"_qs, u"cell 1 _a.jpg 120x120"_qs, u"cell 2 _d.jpg 144x120"_qs, u"finish 2"_qs }));
    EXPECT_EQ(reporter.statusTexts.first(), u"Making thumbnails (1/4)  a.jpg"_qs);
    // Pending events run after every entry of the check and of the run.
    EXPECT_EQ(reporter.eventTurns, 8);
}

// One progress over the whole run, never going back, and status texts that say what each phase
// does: with the catalog, the size check makes the thumbnails and the conversion writes them.
TEST_F(ConversionTest, TheProgressGoesOnceOverTheWholeRunAndNamesItsPhases)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        dir.writeFile(QString::fromUtf8(name), picture(64, 48));
    for (const bool catalogOn : { true, false }) {
        SCOPED_TRACE(catalogOn ? "catalog on" : "catalog off");
        listAndSelectAll();
        reporter.statusTexts.clear();
        reporter.progressReports.clear();
        reporter.catalogOn = catalogOn;
        EXPECT_EQ(run(catalogOn), RunEnd::Normal);

        QStringList shown;
        for (const QString& text : std::as_const(reporter.statusTexts)) {
            if (!text.isEmpty())
                shown.append(text);
        }
        const QStringList expected = catalogOn
            ? QStringList { u"Making thumbnails (1/3)  a.jpg"_qs, u"Making thumbnails (2/3)  b.jpg"_qs,
                  u"Making thumbnails (3/3)  c.jpg"_qs, u"Writing thumbnails and pages (1/3)  a.jpg"_qs,
                  u"Writing thumbnails and pages (2/3)  b.jpg"_qs, u"Writing thumbnails and pages (3/3)  c.jpg"_qs }
            : QStringList { u"Converting (1/3)  a.jpg"_qs, u"Converting (2/3)  b.jpg"_qs,
                  u"Converting (3/3)  c.jpg"_qs };
        EXPECT_EQ(shown, expected);

        const std::vector<RunProgress>& reports = reporter.progressReports;
        ASSERT_GE(reports.size(), size_t(expected.size() + 1));
        EXPECT_FALSE(reports.back().running);
        for (size_t i = 1; i + 1 < reports.size(); ++i) {
            EXPECT_TRUE(reports[i].running);
            EXPECT_GE(reports[i].done, reports[i - 1].done);
            EXPECT_GE(reports[i].elapsedMs, reports[i - 1].elapsedMs);
        }
        // Once a picture is through, the run can tell how long the rest takes.
        EXPECT_TRUE(reports[reports.size() - 2].leftMs);
        for (const char* name : { "_a.jpg", "_b.jpg", "_c.jpg", "index.html" })
            QFile::remove(dir.filePath(QString::fromUtf8(name)));
    }
}

// With warnings on, the check shows one box for each picture it deselects: the too-small box, or
// for one that cannot be read the loader's box with its reason; the conversion that follows has
// nothing left to say.
TEST_F(ConversionTest, SizeCheckWithWarningsShowsItsBoxes)
{
    dir.writeFile(u"a.jpg"_qs, picture(300, 300));
    dir.writeFile(u"small.jpg"_qs, picture(20, 10));
    dir.writeFile(u"text.jpg"_qs, "not a picture");
    listAndSelectAll();
    options.set("IgnoreX", u"20"_qs);
    options.set("Warning", u"1"_qs);

    EXPECT_EQ(run(), RunEnd::Normal);

    const QString p = dir.path() + u'/';
    EXPECT_EQ(sink.boxes,
        (std::vector<Box> { { u"small.jpg\n画像のサイズが小さすぎます！\nX=20 , Y=10"_qs, MessageKind::Information,
                                MessageButtons::Yes },
            { p + u"text.jpg ファイルが壊れています！\nJPEG 画像ではありません。"_qs, MessageKind::Warning,
                MessageButtons::Ok } }));
    EXPECT_EQ(reporter.log.mid(0, 6),
        (QStringList { u"***** Check Size Log *****"_qs, u"Number of files : 3"_qs, u"Number of Selected Files : 3"_qs,
            p + u"small.jpg is too small.  X=20  Y=10"_qs,
            p + u"text.jpg is corrupt. The file is not a JPEG picture."_qs, u"***** Conversion Log *****"_qs }));
    EXPECT_EQ(catalog.calls, (QStringList { u"open 1"_qs, u"cell 1 _a.jpg 120x120"_qs, u"finish 1"_qs }));
}

TEST_F(ConversionTest, EverythingDeselectedByTheCheckEndsEarly)
{
    dir.writeFile(u"a.jpg"_qs, picture(50, 50));
    listAndSelectAll();
    options.set("IgnoreX", u"200"_qs);
    EXPECT_EQ(run(), RunEnd::Early);
    EXPECT_EQ(reporter.log.size(), 4);
    EXPECT_EQ(sink.boxes.back().text, u"ファイルが選択されていません！"_qs);
    EXPECT_TRUE(catalog.calls.isEmpty());
    EXPECT_FALSE(reporter.browserButtonEnabled);
    EXPECT_EQ(reporter.refreshCount, 0);
}

TEST_F(ConversionTest, MultiPageOpensAndClosesPagesOnTheCount)
{
    for (int i = 1; i <= 25; ++i)
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar(u'0')), picture(8, 8));
    listAndSelectAll();
    options.set("SingleMultiPage", u"1"_qs);
    options.set("CreateImgHTML", u"1"_qs);

    run();

    EXPECT_EQ(catalog.calls.count(u"open 1"_qs), 1);
    EXPECT_EQ(catalog.calls.filter(u"open"_qs), (QStringList { u"open 1"_qs, u"open 2"_qs }));
    EXPECT_EQ(catalog.calls.filter(u"close"_qs), QStringList { u"close 20"_qs });
    EXPECT_EQ(catalog.calls.back(), u"finish 25"_qs);
    EXPECT_TRUE(catalog.calls.contains(u"page 3 p03.html"_qs));
    EXPECT_TRUE(reporter.log.contains(u"Footer block. Count=20"_qs));
    const QStringList header = reporter.log.mid(reporter.log.indexOf(u"***** Conversion Log *****"_qs), 7);
    EXPECT_EQ(header,
        (QStringList { u"***** Conversion Log *****"_qs, u"Number of Files : 25"_qs,
            u"Number of Selected Files : 25"_qs, u"Page Mode: Multi Page"_qs, u"Column : 5"_qs, u"Row : 4"_qs,
            u"Number of Page : 2"_qs }));
}

TEST_F(ConversionTest, PicturePagesNeedTheCatalog)
{
    dir.writeFile(u"a.jpg"_qs, picture(8, 8));
    listAndSelectAll();
    options.set("CreateImgHTML", u"1"_qs);
    reporter.catalogOn = false;
    run();
    EXPECT_TRUE(catalog.calls.isEmpty());
}

// A picture deleted after the check keeps its serial number and its empty cell, and a page
// still closes after it.
TEST_F(ConversionTest, APictureDeletedAfterTheCheckKeepsItsPlace)
{
    for (int i = 1; i <= 6; ++i)
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), picture(8, 8));
    listAndSelectAll();
    options.set("SingleMultiPage", u"1"_qs);
    options.set("Column", u"2"_qs);
    options.set("Row", u"2"_qs);
    reporter.onEvents = [&](int turn) {
        if (turn == 6) // the last turn of the check
            QFile::remove(dir.filePath(u"p4.jpg"_qs));
    };

    run();

    EXPECT_EQ(catalog.calls,
        (QStringList { u"open 1"_qs, u"cell 1 _p1.jpg 8x8"_qs, u"cell 2 _p2.jpg 8x8"_qs, u"cell 3 _p3.jpg 8x8"_qs,
            u"cell 4 empty"_qs, u"close 4"_qs, u"open 2"_qs, u"cell 5 _p5.jpg 8x8"_qs, u"cell 6 _p6.jpg 8x8"_qs,
            u"finish 6"_qs }));
    EXPECT_EQ(sink.boxes.back().text,
        u"予期せぬエラーです！ File name is "_qs + dir.filePath(u"p4.jpg"_qs) + u"\nファイルがありません。"_qs);
    EXPECT_EQ(reporter.log.filter(u"p4.jpg"_qs),
        QStringList { dir.filePath(u"p4.jpg"_qs) + u" is corrupt. The file is missing."_qs });
}

// A picture changed after the check is decoded again, so its thumbnail shows the new picture.
TEST_F(ConversionTest, APictureChangedAfterTheCheckIsDecodedAgain)
{
    dir.writeFile(u"a.jpg"_qs, picture(64, 48));
    listAndSelectAll();
    reporter.thumbnailFolder = dir.makeDir(u"nails"_qs);
    const QByteArray replacement = test::encodeJpeg(test::rgbPixels(640, 480, [](int, int) {
        return test::Rgb { 10, 200, 30 };
    }));
    reporter.onEvents = [&](int turn) {
        if (turn == 1)
            dir.writeFile(u"a.jpg"_qs, replacement);
    };
    run();
    const auto facts = test::inspectJpeg(dir.readFile(u"nails/_a.jpg"_qs));
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.height, 120);
    EXPECT_EQ(catalog.calls[1], u"cell 1 _a.jpg 160x120"_qs);
}

// Writes the bytes into the pipe at path as soon as a reader has it open; false when stop comes
// first.
bool writeWhenRead(const QString& path, const QByteArray& bytes, const std::atomic<bool>& stop)
{
    int fd = -1;
    while ((fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK)) < 0) {
        if (stop)
            return false;
        ::usleep(1000);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    return done == bytes.size();
}

// The file's time is taken before the check reads it: a picture rewritten while the check reads
// and draws it is decoded again by the conversion. The picture is a pipe here, so that the
// rewrite falls exactly between the check's opening of the file and the end of its drawing.
TEST_F(ConversionTest, APictureRewrittenWhileTheCheckReadsItIsDecodedAgain)
{
    const QString path = dir.filePath(u"a.jpg"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const timespec times[2] = { { 0, UTIME_OMIT }, { 978307200, 0 } }; // modified on 1 January 2001
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    reporter.entries = QStringList { u"a.jpg"_qs };
    reporter.selectAll();
    reporter.thumbnailFolder = dir.makeDir(u"nails"_qs);

    std::atomic<bool> checkDone = false;
    std::atomic<bool> runDone = false;
    std::atomic<bool> readAgain = false;
    std::thread writer([&] {
        // What the check reads: a small picture, written as the check reads it.
        if (!writeWhenRead(path, picture(64, 48), runDone))
            return;
        while (!checkDone && !runDone)
            ::usleep(1000);
        // What a second reading finds: the picture as it is now.
        readAgain = writeWhenRead(path, picture(640, 480), runDone);
    });
    reporter.onEvents = [&](int turn) {
        if (turn == 1) // after the check's only entry
            checkDone = true;
    };
    run();
    runDone = true;
    writer.join();

    EXPECT_TRUE(readAgain);
    const auto facts = test::inspectJpeg(dir.readFile(u"nails/_a.jpg"_qs));
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.height, 120);
}

class RenderedAhead : public ConversionTest, public ::testing::WithParamInterface<int>
{
};

// The workers render pictures before the run takes them. A picture rewritten after its
// rendering and before the run reaches it is rendered again, so its thumbnail shows it as it is.
TEST_P(RenderedAhead, APictureChangedBeforeTheRunReachesItIsRenderedAgain)
{
    for (int i = 1; i <= 6; ++i)
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), picture(320, 240));
    listAndSelectAll();
    const QByteArray replacement = picture(240, 320);
    reporter.onEvents = [&](int turn) {
        if (turn != 1)
            return;
        // Time for the workers to render what lies ahead, so that the rewrite comes after.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        dir.writeFile(u"p3.jpg"_qs, replacement);
    };

    run(false, GetParam());

    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"_p2.jpg"_qs)).width, 160);
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"_p3.jpg"_qs)).width, 90);
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"_p4.jpg"_qs)).width, 160);
}

INSTANTIATE_TEST_SUITE_P(Jobs, RenderedAhead, ::testing::Values(1, 2, 8));

struct SummaryCase
{
    const char* name;
    bool catalogOn;
    const char* stopAfter; // the stop comes once a WorkLog line ends with this; nullptr: no stop
    const char* logTail; // the WorkLog's last lines, joined by "|"
    RunSummary summary;
    const char* status;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunSummaryTest : public ConversionTest, public ::testing::WithParamInterface<SummaryCase>
{
};

// Whatever becomes of its pictures, a run that gets through its list or is stopped ends the
// WorkLog with its counts (before the line that says it stopped) and hands the same counts to the
// front end. A picture whose thumbnail cannot be written counts as failed, not as written.
TEST_P(RunSummaryTest, TheRunEndsWithItsCounts)
{
    const SummaryCase& c = GetParam();
    dir.writeFile(u"a.jpg"_qs, picture(640, 480));
    dir.writeFile(u"b.jpg"_qs, picture(100, 100));
    dir.writeFile(u"c.jpg"_qs, "not a picture");
    dir.writeFile(u"d.jpg"_qs, picture(500, 400));
    dir.writeFile(u"e.jpg"_qs, picture(400, 500));
    dir.makeDir(u"_d.jpg"_qs); // a folder where d's thumbnail goes
    listAndSelectAll();
    reporter.catalogOn = c.catalogOn;
    options.set("IgnoreX", u"100"_qs);
    options.set("IgnoreY", u"100"_qs);
    std::stop_source stop;
    reporter.onEvents = [&](int) {
        if (c.stopAfter && !reporter.log.isEmpty() && reporter.log.last().contains(QString::fromUtf8(c.stopAfter)))
            stop.request_stop();
    };

    EXPECT_EQ(run(c.catalogOn, 2, stop.get_token()), c.stopAfter ? RunEnd::Stopped : RunEnd::Normal);

    const QStringList tail = QString::fromUtf8(c.logTail).split(u'|');
    EXPECT_EQ(reporter.log.mid(reporter.log.size() - tail.size()), tail);
    ASSERT_EQ(reporter.summaries.size(), 1u);
    const RunSummary& got = reporter.summaries[0];
    EXPECT_EQ(got.written, c.summary.written);
    EXPECT_EQ(got.skipped, c.summary.skipped);
    EXPECT_EQ(got.failed, c.summary.failed);
    EXPECT_EQ(got.current, c.summary.current);
    EXPECT_EQ(got.stopped, c.summary.stopped);
    EXPECT_EQ(summaryStatusText(got), QString::fromUtf8(c.status));
}

INSTANTIATE_TEST_SUITE_P(Ends, RunSummaryTest,
    ::testing::Values(SummaryCase { "ThroughTheList", true, nullptr, "Result : 2 written, 1 skipped, 2 failed",
                          { 2, 0, 1, 2, false }, "完了：2 枚作成、1 枚は対象外、2 枚は失敗" },
        SummaryCase { "WithoutCatalog", false, nullptr, "Result : 2 written, 1 skipped, 2 failed",
            { 2, 0, 1, 2, false }, "完了：2 枚作成、1 枚は対象外、2 枚は失敗" },
        // The check left three pictures selected and rendered them all: after the stop at d, e is
        // written too.
        SummaryCase { "StoppedInTheConversion", true, "d.jpg is not converted",
            "Result : 2 written, 1 skipped, 2 failed|Run stopped after 3 of 3 selected files.", { 2, 0, 1, 2, true },
            "中止：2 枚作成、1 枚は対象外、2 枚は失敗" },
        // a and b checked: a is written, b was too small
        SummaryCase { "StoppedInTheCheck", true, "b.jpg is too small",
            "Result : 1 written, 1 skipped|Run stopped after 2 of 5 selected files.", { 1, 0, 1, 0, true },
            "中止：1 枚作成、1 枚は対象外" }),
    [](const auto& info) { return std::string(info.param.name); });

// A stop during the size check starts no new picture; the pictures checked so far are converted
// with a catalog of their own, and the WorkLog's last line says how many pictures the check had
// got through. Stopped at the first picture, nothing has been checked and nothing is written.
TEST_F(ConversionTest, AStopDuringTheSizeCheckConvertsThePicturesChecked)
{
    for (int i = 1; i <= 5; ++i)
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), picture(64, 48));
    listAndSelectAll();
    std::stop_source stop;
    reporter.onEvents = [&](int turn) {
        if (turn == 2)
            stop.request_stop();
    };

    EXPECT_EQ(run(true, 2, stop.get_token()), RunEnd::Stopped);

    EXPECT_EQ(catalog.calls,
        (QStringList { u"open 1"_qs, u"cell 1 _p1.jpg 64x48"_qs, u"cell 2 _p2.jpg 64x48"_qs, u"finish 2"_qs }));
    EXPECT_EQ(reporter.log,
        (QStringList { u"***** Check Size Log *****"_qs, u"Number of files : 5"_qs, u"Number of Selected Files : 5"_qs,
            u"***** Conversion Log *****"_qs, u"Number of Files : 5"_qs, u"Number of Selected Files : 2"_qs,
            u"Page Mode: Single Page"_qs, u"Column : 5"_qs, u"Result : 2 written, 0 skipped"_qs,
            u"Run stopped after 2 of 5 selected files."_qs }));
    EXPECT_EQ(QDir(dir.path()).entryList({ u"_*"_qs }), (QStringList { u"_p1.jpg"_qs, u"_p2.jpg"_qs }));
    EXPECT_FALSE(reporter.previewVisible);
    EXPECT_EQ(reporter.busyDepth, 0);
    EXPECT_EQ(reporter.refreshCount, 1);

    std::stop_source atOnce;
    atOnce.request_stop();
    catalog.calls.clear();
    for (int i = 1; i <= 5; ++i)
        QFile::remove(dir.filePath(QStringLiteral("_p%1.jpg").arg(i)));
    listAndSelectAll();
    EXPECT_EQ(run(true, 2, atOnce.get_token()), RunEnd::Stopped);
    EXPECT_TRUE(catalog.calls.isEmpty());
    EXPECT_EQ(reporter.log.last(), u"Run stopped after 0 of 5 selected files."_qs);
    EXPECT_FALSE(reporter.log.contains(u"***** Conversion Log *****"_qs));
    EXPECT_TRUE(QDir(dir.path()).entryList({ u"_*"_qs }).isEmpty());
    EXPECT_EQ(reporter.refreshCount, 1);
}

struct PagedStopCase
{
    const char* name;
    int stopAtTurn; // the check's nine turns, then the conversion's
    bool sixthChanges; // after the check, so that the conversion would have to render it again
    const char* lastCall;
};

void PrintTo(const PagedStopCase& c, std::ostream* os)
{
    *os << c.name;
}

class PagedStop : public ConversionTest, public ::testing::WithParamInterface<PagedStopCase>
{
};

// Nine pictures on pages of four, and a stop once five are done. Stopped in the size check, the
// catalog is laid out over the pictures checked: two pages, the second finished as the last.
// Stopped in the conversion, no picture is written that would have to be rendered first (here the
// sixth, changed after the check): the open page is finished as the last one, and the catalog is
// told the run stopped before the end of its plan.
TEST_P(PagedStop, FinishesTheOpenPageAsTheLast)
{
    const PagedStopCase& c = GetParam();
    for (int i = 1; i <= 9; ++i)
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), picture(64, 48));
    listAndSelectAll();
    options.set("SingleMultiPage", u"1"_qs);
    options.set("Column", u"2"_qs);
    options.set("Row", u"2"_qs);
    std::stop_source stop;
    reporter.onEvents = [&](int turn) {
        if (turn == 9 && c.sixthChanges)
            dir.writeFile(u"p6.jpg"_qs, picture(64, 40));
        if (turn == c.stopAtTurn)
            stop.request_stop();
    };

    EXPECT_EQ(run(true, 2, stop.get_token()), RunEnd::Stopped);

    EXPECT_TRUE(reporter.log.contains(c.sixthChanges ? u"Number of Page : 3"_qs : u"Number of Page : 2"_qs));
    EXPECT_EQ(catalog.calls,
        (QStringList { u"open 1"_qs, u"cell 1 _p1.jpg 64x48"_qs, u"cell 2 _p2.jpg 64x48"_qs, u"cell 3 _p3.jpg 64x48"_qs,
            u"cell 4 _p4.jpg 64x48"_qs, u"close 4"_qs, u"open 2"_qs, u"cell 5 _p5.jpg 64x48"_qs,
            QString::fromUtf8(c.lastCall) }));
    EXPECT_EQ(reporter.log.mid(reporter.log.size() - 3),
        (QStringList { u"Footer block. Count=4"_qs, u"Result : 5 written, 0 skipped"_qs,
            u"Run stopped after 5 of 9 selected files."_qs }));
    EXPECT_EQ(QDir(dir.path()).entryList({ u"_*"_qs }).size(), 5);
    EXPECT_EQ(reporter.statusTexts.last(), QString());
    EXPECT_EQ(reporter.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, PagedStop,
    ::testing::Values(PagedStopCase { "InTheSizeCheck", 5, false, "finish 5" },
        PagedStopCase { "InTheConversion", 9 + 2, true, "stopped 5" }),
    [](const auto& info) { return std::string(info.param.name); });

// With the catalog on, the thumbnails are the bytes a catalog-off run writes.
TEST_F(ConversionTest, ReusedRenderingsWriteTheSameBytes)
{
    dir.writeFile(u"a.jpg"_qs, picture(640, 480));
    dir.writeFile(
        u"b.jpg"_qs, test::encodeJpeg(test::greyPixels(300, 500, [](int x, int y) { return std::uint8_t(x ^ y); })));
    listAndSelectAll();
    run(true);
    const QByteArray withCatalog = dir.readFile(u"_a.jpg"_qs) + dir.readFile(u"_b.jpg"_qs);
    listAndSelectAll();
    run(false);
    const QByteArray withoutCatalog = dir.readFile(u"_a.jpg"_qs) + dir.readFile(u"_b.jpg"_qs);
    EXPECT_FALSE(withCatalog.isEmpty());
    EXPECT_EQ(withCatalog, withoutCatalog);
}

// The catalog links to the thumbnail folder by the name it has in the source folder, also when
// that name is a link to a folder elsewhere.
TEST_F(ConversionTest, ThumbnailFolderIsLinkedByItsNameInTheSourceFolder)
{
    dir.writeFile(u"a.jpg"_qs, picture(8, 8));
    listAndSelectAll();
    run();
    EXPECT_EQ(catalog.relThumbFolder, QString());

    const QString elsewhere = dir.makeDir(u"elsewhere/thumbs"_qs);
    QFile::link(elsewhere, dir.filePath(u"nails"_qs));
    for (const QString& folder : { dir.filePath(u"nails"_qs), dir.filePath(u"nails/"_qs) }) {
        listAndSelectAll();
        reporter.thumbnailFolder = folder;
        run();
        EXPECT_EQ(catalog.relThumbFolder, u"nails/"_qs);
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere + u"/_a.jpg"_qs));
}

struct LayoutCase
{
    const char16_t* column;
    const char16_t* row;
};

class BadLayout : public ConversionTest, public ::testing::WithParamInterface<LayoutCase>
{
};

// A column or row count the catalog cannot divide by ends the run before its header.
TEST_P(BadLayout, EndsTheRunBeforeTheHeader)
{
    dir.writeFile(u"a.jpg"_qs, picture(8, 8));
    listAndSelectAll();
    options.set("Column", QString::fromUtf16(GetParam().column));
    options.set("Row", QString::fromUtf16(GetParam().row));
    EXPECT_THROW(run(), Error);
    EXPECT_FALSE(reporter.log.contains(u"***** Conversion Log *****"_qs));
    EXPECT_TRUE(catalog.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_a.jpg"_qs)));
}

INSTANTIATE_TEST_SUITE_P(Texts, BadLayout,
    ::testing::Values(LayoutCase { u"0", u"4" }, LayoutCase { u"5", u"0" }, LayoutCase { u"-3", u"4" },
        LayoutCase { u"abc", u"4" }, LayoutCase { u"70000", u"70000" }));

TEST_F(ConversionTest, AThumbnailThatCannotBeWrittenAbortsTheRun)
{
    dir.writeFile(u"a.jpg"_qs, picture(64, 48));
    dir.writeFile(u"plainfile"_qs, "x");
    listAndSelectAll();
    reporter.catalogOn = false;
    reporter.thumbnailFolder = dir.filePath(u"plainfile/nails"_qs);
    try {
        run();
        FAIL() << "the run went on";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(dir.filePath(u"plainfile/nails/_a.jpg"_qs))) << e.message().toStdString();
    }
    EXPECT_FALSE(reporter.browserButtonEnabled);
}

// A failure that belongs to one picture's own file is that picture's failure: a box, a WorkLog
// line that starts with its path, an empty cell, and the run goes on to the next picture.
struct PictureFileFailure
{
    const char* name;
    // Prepares the folder; the failing picture is "b<suffix>.jpg".
    void (*prepare)(const test::SandBoxDir& dir, MapOptionsSource& options);
    QString failingName;
};

void PrintTo(const PictureFileFailure& failure, std::ostream* os)
{
    *os << failure.name;
}

const PictureFileFailure kPictureFileFailures[] = {
    { "folder_at_the_thumbnail_name",
        [](const test::SandBoxDir& dir, MapOptionsSource&) { dir.makeDir(u"nails/_b.jpg/inside"_qs); }, u"b.jpg"_qs },
    { "empty_folder_at_the_thumbnail_name",
        [](const test::SandBoxDir& dir, MapOptionsSource&) { dir.makeDir(u"nails/_b.jpg"_qs); }, u"b.jpg"_qs },
    { "thumbnail_name_too_long",
        [](const test::SandBoxDir&, MapOptionsSource& options) { options.set("Postamble", QString(10, u'x')); },
        QString(248, u'b') + u".jpg"_qs },
};

class PictureFileFailureTest : public ConversionTest, public ::testing::WithParamInterface<PictureFileFailure>
{
};

TEST_P(PictureFileFailureTest, FailsThatPictureAndTheRunGoesOn)
{
    const QString failing = GetParam().failingName;
    dir.writeFile(u"a.jpg"_qs, picture(64, 48));
    dir.writeFile(failing, picture(64, 48));
    dir.writeFile(u"c.jpg"_qs, picture(64, 48));
    reporter.thumbnailFolder = dir.makeDir(u"nails"_qs);
    options.set("CreateImgHTML", u"1"_qs);
    GetParam().prepare(dir, options);
    listAndSelectAll();
    ASSERT_EQ(reporter.entries, (QStringList { u"a.jpg"_qs, failing, u"c.jpg"_qs }));

    EXPECT_EQ(run(), RunEnd::Normal);

    const QString path = dir.filePath(failing);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].kind, MessageKind::Warning);
    EXPECT_TRUE(sink.boxes[0].text.startsWith(failing + u"\n"_qs)) << sink.boxes[0].text.toStdString();
    const QStringList lines = reporter.log.filter(path);
    ASSERT_EQ(lines.size(), 1) << reporter.log.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(path + u" is not converted: "_qs)) << lines[0].toStdString();
    EXPECT_EQ(reporter.failedPictures, QStringList { path });
    EXPECT_TRUE(catalog.calls.contains(u"cell 2 empty"_qs)) << catalog.calls.join(u'|').toStdString();
    EXPECT_TRUE(catalog.calls.contains(u"page 3 c.html"_qs)) << catalog.calls.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"nails/_c"_qs + options.text("Postamble") + u".jpg"_qs)));
    EXPECT_TRUE(reporter.browserButtonEnabled);
}

INSTANTIATE_TEST_SUITE_P(Failures, PictureFileFailureTest, ::testing::ValuesIn(kPictureFileFailures),
    [](const ::testing::TestParamInfo<PictureFileFailure>& info) { return std::string(info.param.name); });

// Within one run, no two pictures share a thumbnail or a picture page: a name an earlier picture
// of the run took gets "~2", "~3", ...; names without a clash are as they always were.
TEST_F(ConversionTest, NamesAlreadyTakenInTheRunAreMadeDistinct)
{
    // Sizes that tell the thumbnails apart.
    dir.writeFile(u"a.jpg"_qs, picture(64, 48));
    dir.writeFile(u"a.JPG"_qs, picture(60, 40));
    dir.writeFile(u"a.jpeg"_qs, picture(50, 30));
    dir.writeFile(u"b.jpg"_qs, picture(40, 20));
    reporter.thumbnailFolder = dir.makeDir(u"nails"_qs);
    options.set("CreateImgHTML", u"1"_qs);
    listAndSelectAll();
    ASSERT_EQ(reporter.entries.size(), 4);
    const QStringList order = reporter.entries;

    EXPECT_EQ(run(), RunEnd::Normal);

    // Thumbnails take their names in list order.
    const QString thumbnails[] = { u"_a.jpg"_qs, u"_a~2.jpg"_qs, u"_a~3.jpg"_qs, u"_b.jpg"_qs };
    QStringList pages;
    QStringList takenPages;
    for (int i = 0; i < 4; ++i) {
        const QString plainPage = order[i].left(order[i].size() - 4) + u".html"_qs;
        const QString page = takenPages.contains(plainPage, Qt::CaseInsensitive)
            ? plainPage.left(plainPage.size() - 5) + u"~2.html"_qs
            : plainPage;
        takenPages.append(page);
        const QByteArray source = dir.readFile(order[i]);
        const test::JpegFacts sourceFacts = test::inspectJpeg(source);
        const test::JpegFacts thumbnail = test::inspectJpeg(dir.readFile(u"nails/"_qs + thumbnails[i]));
        EXPECT_EQ(thumbnail.width, sourceFacts.width) << order[i].toStdString();
        EXPECT_EQ(thumbnail.height, sourceFacts.height) << order[i].toStdString();
        EXPECT_TRUE(catalog.calls.contains(
            u"cell %1 %2 %3x%4"_qs.arg(i + 1).arg(thumbnails[i]).arg(sourceFacts.width).arg(sourceFacts.height)))
            << catalog.calls.join(u'|').toStdString();
        EXPECT_TRUE(catalog.calls.contains(u"page %1 %2"_qs.arg(i + 1).arg(page)))
            << catalog.calls.join(u'|').toStdString();
    }
    EXPECT_TRUE(takenPages.contains(u"a.html"_qs) && takenPages.contains(u"a~2.html"_qs)
        && takenPages.contains(u"a..html"_qs) && takenPages.contains(u"b.html"_qs));
}

// Thumbnails beside their pictures never take the name of a picture the run converts, nor of a
// catalog page; a picture page never takes a catalog page's name.
TEST_F(ConversionTest, NamesOfThePicturesAndPagesOfTheRunAreNotTaken)
{
    const QByteArray photo = picture(64, 48);
    dir.writeFile(u"_a.jpg"_qs, photo); // a photograph of its own, not an old thumbnail
    dir.writeFile(u"a.jpg"_qs, picture(60, 40));
    dir.writeFile(u"_b.jpg"_qs, "a damaged photograph the size check takes out");
    dir.writeFile(u"b.jpg"_qs, picture(40, 30));
    dir.writeFile(u"index.jpg"_qs, picture(50, 30));
    options.set("CreateImgHTML", u"1"_qs);
    listAndSelectAll();
    ASSERT_EQ(
        reporter.entries, (QStringList { u"_a.jpg"_qs, u"_b.jpg"_qs, u"a.jpg"_qs, u"b.jpg"_qs, u"index.jpg"_qs }));

    EXPECT_EQ(run(), RunEnd::Normal);

    EXPECT_EQ(dir.readFile(u"_a.jpg"_qs), photo);
    EXPECT_EQ(dir.readFile(u"_b.jpg"_qs), "a damaged photograph the size check takes out");
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"_b~2.jpg"_qs)).width, 40);
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"_a~2.jpg"_qs)).width, 60);
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"__a.jpg"_qs)).width, 64);
    EXPECT_TRUE(catalog.calls.contains(u"page 4 index~2.html"_qs)) << catalog.calls.join(u'|').toStdString();
}

} // namespace
