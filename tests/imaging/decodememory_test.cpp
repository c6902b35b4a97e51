#include <sys/stat.h>

#include <QFile>

#include <gtest/gtest.h>

#include "imaging/decodememory.h"
#include "jpegfixtures.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

// Only a decode that keeps every coefficient holds much: a progressive picture's, two bytes for
// each of its 64 per block, the chroma blocks as few as their sampling makes them.
TEST(DecodeWorkingBytes, TellsWhatAMultiScanDecodeHolds)
{
    test::SandBoxDir dir;
    const test::Pixels pixels = test::texturedPixels(64, 48);
    const struct
    {
        const char* name;
        QByteArray bytes;
        qint64 expected;
    } cases[] = {
        { "baseline", test::encodeJpeg(pixels), 0 },
        { "progressive 4:2:0", test::encodeJpeg(pixels, { .progressive = true }), 64 * 48 * 6 * 2 / 4 },
        { "progressive 4:4:4", test::encodeJpeg(pixels, { .lumaH = 1, .lumaV = 1, .progressive = true }), 64 * 48 * 3 * 2 },
        { "not a JPEG file", QByteArray("GIF89a") + QByteArray(100, '\0'), 0 },
        { "cut short before the frame", test::encodeJpeg(pixels, { .progressive = true }).left(30), 0 },
        { "empty", QByteArray(), 0 },
    };
    for (const auto& c : cases) {
        dir.writeFile(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(decodeWorkingBytes(dir.filePath(QString::fromLatin1(c.name))), c.expected) << c.name;
    }
    EXPECT_EQ(decodeWorkingBytes(dir.filePath(QStringLiteral("missing"))), 0);
    // A pipe is not opened at all: with no writer, opening it would wait for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(decodeWorkingBytes(fifo), 0);
}

} // namespace
} // namespace orvinet
