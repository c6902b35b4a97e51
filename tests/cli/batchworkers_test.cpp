// The batch command with worker threads: the same output with any number of them, and a run
// stopped by a signal.

#include <array>
#include <csignal>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include "batchcommandfixture.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// --- Worker threads -----------------------------------------------------------------------------

// Every kind of file a folder may hold: each sampling, progressive, arithmetic, greyscale, CMYK
// with and without Adobe's inversion, broken files, a picture too small, one that fits the box.
std::vector<std::pair<QString, QByteArray>> mixedFolder()
{
    using test::JpegSettings;
    const test::Pixels colour = test::texturedPixels(403, 301);
    const test::Pixels grey
        = test::greyPixels(403, 301, [&](int x, int y) { return std::uint8_t(colour.at(x, y)[1] ^ (x * y)); });
    const test::Pixels cmyk = test::cmykPixels(250, 190, [](int x, int y) {
        return std::array<std::uint8_t, 4> { std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y),
            std::uint8_t(x ^ y) };
    });
    const QByteArray baseline = test::encodeJpeg(colour);
    return {
        { u"a444.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .lumaH = 1, .lumaV = 1 }) },
        { u"b422.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .lumaH = 2, .lumaV = 1 }) },
        { u"c420.jpg"_qs, baseline },
        { u"d440.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .lumaH = 1, .lumaV = 2 }) },
        { u"e411.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .lumaH = 4, .lumaV = 1 }) },
        { u"f410.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .lumaH = 4, .lumaV = 2 }) },
        { u"g_progressive.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .progressive = true }) },
        { u"h_arithmetic.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .arithmetic = true }) },
        { u"i_restarts.jpg"_qs, test::encodeJpeg(colour, JpegSettings { .restartRows = 1 }) },
        { u"j_grey.jpg"_qs, test::encodeJpeg(grey) },
        { u"k_grey_progressive.jpg"_qs, test::encodeJpeg(grey, JpegSettings { .progressive = true }) },
        { u"l_cmyk_adobe.jpg"_qs, test::encodeJpeg(cmyk) },
        { u"m_cmyk_plain.jpg"_qs, test::encodeJpeg(cmyk, JpegSettings { .adobeCmyk = false }) },
        { u"n_text.jpg"_qs, QByteArray("not a picture at all") },
        { u"o_empty.jpg"_qs, QByteArray() },
        { u"p_cut_short.jpg"_qs, test::cutShortAfterScanStart(baseline, 0.5) },
        { u"q_too_small.jpg"_qs, test::encodeJpeg(test::texturedPixels(90, 300)) },
        { u"r_box_size.jpg"_qs, test::encodeJpeg(test::texturedPixels(160, 120)) },
        { u"s_portrait.JPEG"_qs, test::encodeJpeg(test::texturedPixels(301, 403)) },
    };
}

// Every file under folder, by its path below it.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// However many workers render the pictures, the run writes the same thumbnails, catalog pages,
// picture pages, WorkLog and boxes, in the same order.
TEST_F(BatchCommand, AnyNumberOfWorkersGivesTheSameFilesLogAndBoxes)
{
    const auto pictures = mixedFolder();
    const QStringList settings { u"--set"_qs, u"IgnoreX=100"_qs, u"--set"_qs, u"IgnoreY=100"_qs, u"--set"_qs,
        u"Warning=1"_qs, u"--set"_qs, u"DateAndTime=0"_qs };
    struct Layout
    {
        const char* name;
        QStringList arguments;
    };
    const Layout layouts[] = {
        { "single page", { u"--set"_qs, u"SingleMultiPage=0"_qs } },
        { "pages of 2x2 with picture pages",
            { u"--set"_qs, u"SingleMultiPage=1"_qs, u"--set"_qs, u"Column=2"_qs, u"--set"_qs, u"Row=2"_qs, u"--set"_qs,
                u"CreateImgHTML=1"_qs } },
        { "no catalog", { u"--no-html"_qs } },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::optional<Outcome> first;
        QMap<QString, QByteArray> firstFiles;
        for (const int jobs : { 1, 2, 8 }) {
            SCOPED_TRACE(jobs);
            const QString folder
                = dir.makeDir(QStringLiteral("%1-jobs%2").arg(QString::fromUtf8(layout.name)).arg(jobs));
            QDir(folder).mkdir(u"nails"_qs);
            for (const auto& [name, bytes] : pictures)
                dir.writeFile(QDir(dir.path()).relativeFilePath(folder + u'/' + name), bytes);

            const Outcome outcome = run(QStringList { u"--quiet"_qs, u"--jobs"_qs, QString::number(jobs),
                                            u"--thumbnail-folder"_qs, folder + u"/nails"_qs }
                + settings + layout.arguments + QStringList { folder });
            // The broken pictures of the set fail: the run says so in its exit status.
            ASSERT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
            QMap<QString, QByteArray> files = filesUnder(folder);
            // The run's text names its folder; the folders differ only by the number of jobs.
            Outcome same = outcome;
            same.out.replace(folder, u"<folder>"_qs);
            same.err.replace(folder, u"<folder>"_qs);
            if (!first) {
                first = same;
                firstFiles = files;
                EXPECT_GT(files.size(), qsizetype(pictures.size()) + 10) << "thumbnails and pages written";
                EXPECT_TRUE(same.err.contains(u"n_text.jpg"_qs));
                continue;
            }
            EXPECT_EQ(same.out, first->out);
            EXPECT_EQ(same.err, first->err);
            EXPECT_EQ(files.keys(), firstFiles.keys());
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                EXPECT_TRUE(it.value() == firstFiles.value(it.key())) << it.key().toStdString() << " differs";
        }
    }
}

// --- Stopping on a signal ------------------------------------------------------------------------

class BatchStop : public BatchCommand, public ::testing::WithParamInterface<int>
{
};

// SIGINT and SIGTERM stop the run between two pictures: the work log says so last, every file
// written is whole, and the exit status is 128 plus the signal's number. SIGINT comes while the
// conversion renders (no catalog), SIGTERM while the size check renders (catalog on).
TEST_P(BatchStop, StopsBetweenTwoPicturesWithEveryFileWhole)
{
    const int signal = GetParam();
    const bool catalogOn = signal == SIGTERM;
    const QByteArray large = test::encodeJpeg(test::texturedPixels(2400, 1800), { .progressive = true });
    constexpr int kPictures = 24;
    for (int i = 1; i <= kPictures; ++i)
        dir.writeFile(QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QChar(u'0')), large);

    QStringList arguments { u"--quiet"_qs, u"--jobs"_qs, u"2"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs,
        u"IgnoreY=0"_qs, source };
    if (!catalogOn)
        arguments.prepend(u"--no-html"_qs);
    const std::unique_ptr<QProcess> started = start(arguments);
    QProcess& process = *started;
    ASSERT_TRUE(process.waitForStarted());
    // The signal comes once the pass that renders has begun.
    const QByteArray header = catalogOn ? "***** Check Size Log *****" : "***** Conversion Log *****";
    QByteArray out;
    while (!out.contains(header) && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before the signal";
    ::kill(pid_t(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(120000));
    out += process.readAllStandardOutput();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + signal);
    const QStringList log = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(log.isEmpty());
    const QRegularExpression stopped(u"^Run stopped after (\\d+) of 24 selected files\\.$"_qs);
    const QRegularExpressionMatch match = stopped.match(log.last());
    ASSERT_TRUE(match.hasMatch()) << log.last().toStdString();
    const int done = match.captured(1).toInt();
    EXPECT_LT(done, kPictures);

    // The pictures, a whole thumbnail of each one the run got through (those the stopped check
    // made included) and, with the catalog, its one page over them; no file half written.
    QStringList thumbnails = QDir(source).entryList({ u"_*"_qs }, QDir::Files, QDir::Name);
    const bool withPage = catalogOn && done > 0;
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), kPictures + thumbnails.size() + (withPage ? 1 : 0));
    EXPECT_EQ(thumbnails.size(), done);
    if (withPage) {
        EXPECT_TRUE(dir.readFile(u"photos/index.html"_qs).endsWith("</HTML>\r\n"));
    }
    for (const QString& name : thumbnails) {
        const QByteArray jpeg = dir.readFile(u"photos/"_qs + name);
        EXPECT_TRUE(test::inspectJpeg(jpeg).valid) << name.toStdString();
        EXPECT_TRUE(jpeg.endsWith("\xFF\xD9")) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchStop, ::testing::Values(SIGINT, SIGTERM),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

} // namespace
