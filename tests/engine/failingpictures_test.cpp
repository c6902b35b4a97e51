#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/runrequest.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingcatalog.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

using namespace orvinet;
using test::RecordingMessageSink;
using Box = RecordingMessageSink::Box;

namespace {

QByteArray picture(int width, int height)
{
    return test::encodeJpeg(test::texturedPixels(width, height));
}

// A picture that is not whole, made before the folder is listed (`before`) and, for one that
// changes while the run is on its way, after (`after`). The reason is spelt out as the user reads
// it: in the WorkLog in English, in the box in Japanese.
struct FailingPicture
{
    const char* name;
    void (*before)(const test::SandBoxDir& dir, const QString& fileName);
    void (*after)(const test::SandBoxDir& dir, const QString& fileName);
    const char16_t* logReason;
    const char16_t* boxReason;
    bool converted; // a thumbnail is made all the same
};

void PrintTo(const FailingPicture& failing, std::ostream* os)
{
    *os << failing.name;
}

void writePicture(const test::SandBoxDir& dir, const QString& fileName)
{
    dir.writeFile(fileName, picture(64, 48));
}

void nothingAfter(const test::SandBoxDir&, const QString&) { }

const FailingPicture kFailingPictures[] = {
    { "empty", [](const test::SandBoxDir& dir, const QString& name) { dir.writeFile(name, QByteArray()); },
        nothingAfter, u"The file is empty.", u"ファイルが空です。", false },
    { "text_named_jpg",
        [](const test::SandBoxDir& dir, const QString& name) {
            dir.writeFile(name, "Shopping list: film, batteries, lens cloth.\n");
        },
        nothingAfter, u"The file is not a JPEG picture.", u"JPEG 画像ではありません。", false },
    { "deleted_after_listing", writePicture,
        [](const test::SandBoxDir& dir, const QString& name) { ASSERT_TRUE(QFile::remove(dir.filePath(name))); },
        u"The file is missing.", u"ファイルがありません。", false },
    { "no_read_permission",
        [](const test::SandBoxDir& dir, const QString& name) {
            writePicture(dir, name);
            ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(name)).constData(), 0), 0);
        },
        nothingAfter, u"The file cannot be read.", u"ファイルを読み込めません。", false },
    // A folder that took the picture's name after the listing opens, but reads as nothing.
    { "folder_at_its_name", writePicture,
        [](const test::SandBoxDir& dir, const QString& name) {
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
            dir.makeDir(name);
        },
        u"The file cannot be read.", u"ファイルを読み込めません。", false },
    { "cut_inside_header",
        [](const test::SandBoxDir& dir, const QString& name) { dir.writeFile(name, picture(64, 48).left(100)); },
        nothingAfter, u"The file is cut short within its header.", u"ファイルが見出し部分の途中で切れています。",
        false },
    { "cut_short",
        [](const test::SandBoxDir& dir, const QString& name) {
            dir.writeFile(name, test::cutShortAfterScanStart(picture(64, 48), 0.4));
        },
        nothingAfter, u"The file is cut short: converted with its lower part grey.",
        u"ファイルが途中で切れています。下の部分を灰色にして変換しました。", true },
};

// Which failing picture, with the catalog on (the size check meets it first) or off, and with
// warnings on or off.
using FailingRun = std::tuple<FailingPicture, bool, bool>;

class FailingPictures : public ::testing::TestWithParam<FailingRun>
{
protected:
    const FailingPicture& failing() const { return std::get<0>(GetParam()); }
    bool catalogOn() const { return std::get<1>(GetParam()); }
    bool warnings() const { return std::get<2>(GetParam()); }

    test::SandBoxDir dir;
    test::RecordingRunObserver reporter;
    RecordingMessageSink sink;
    MapOptionsSource options;
    test::RecordingCatalog catalog;
};

// Each failing picture has one WorkLog line, which starts as it always has and says why, and at
// most one box, which says the same; the pictures around it are converted.
TEST_P(FailingPictures, AreToldOnceWithTheirReason)
{
    const QString bad = u"b.jpg"_qs;
    writePicture(dir, u"a.jpg"_qs);
    failing().before(dir, bad);
    writePicture(dir, u"c.jpg"_qs);
    if (std::string(failing().name) == "no_read_permission" && QFile(dir.filePath(bad)).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads a file whatever its permissions (root)";
    reporter.sourceFolder = dir.path();
    reporter.thumbnailFolder = dir.path();
    reporter.entries = listJpegFiles(dir.path());
    ASSERT_EQ(reporter.entries, (QStringList { u"a.jpg"_qs, bad, u"c.jpg"_qs }));
    reporter.selectAll();
    reporter.catalogOn = catalogOn();
    failing().after(dir, bad);
    options.set("IgnoreX", u"0"_qs);
    options.set("IgnoreY", u"0"_qs);
    options.set("Warning", warnings() ? u"1"_qs : u"0"_qs);

    Conversion conversion(reporter, sink, options, &catalog);
    EXPECT_EQ(conversion.run(reporter.request()), RunEnd::Normal);

    const QString path = dir.filePath(bad);
    const QString logReason = QString::fromUtf16(failing().logReason);
    const QString boxReason = QString::fromUtf16(failing().boxReason);
    EXPECT_EQ(reporter.log.filter(bad), QStringList { path + u" is corrupt. "_qs + logReason });
    if (failing().converted) {
        EXPECT_TRUE(reporter.log.contains(u"Result : 3 written, 0 skipped"_qs))
            << reporter.log.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"_b.jpg"_qs)));
    } else {
        EXPECT_TRUE(reporter.log.contains(u"Result : 2 written, 0 skipped, 1 failed"_qs))
            << reporter.log.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"_b.jpg"_qs)));
        EXPECT_EQ(reporter.failedPictures, QStringList { path });
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"_a.jpg"_qs)) && QFileInfo::exists(dir.filePath(u"_c.jpg"_qs)));
    if (catalogOn()) {
        // The size check takes out what cannot be read; what it can read is converted, and told of then.
        const qsizetype conversionStart = reporter.log.indexOf(u"***** Conversion Log *****"_qs);
        const qsizetype line = reporter.log.indexOf(path + u" is corrupt. "_qs + logReason);
        EXPECT_EQ(line > conversionStart, failing().converted) << reporter.log.join(u'\n').toStdString();
    }

    std::vector<Box> boxes;
    if (!failing().converted && !catalogOn()) {
        // The run's own box for a picture it meets and cannot convert is shown whatever the
        // warnings say.
        boxes.push_back({ u"予期せぬエラーです！ File name is "_qs + path + u'\n' + boxReason, MessageKind::Warning,
            MessageButtons::Ok });
    } else if (warnings()) {
        boxes.push_back(
            { path + u" ファイルが壊れています！\n"_qs + boxReason, MessageKind::Warning, MessageButtons::Ok });
    }
    EXPECT_EQ(sink.boxes, boxes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FailingPictures,
    ::testing::Combine(::testing::ValuesIn(kFailingPictures), ::testing::Bool(), ::testing::Bool()),
    [](const ::testing::TestParamInfo<FailingRun>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_catalog" : "_no_catalog")
            + (std::get<2>(info.param) ? "_warnings" : "_quiet");
    });

} // namespace
