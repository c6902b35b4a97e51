#include "imaging/decodememory.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "imaging/jpegsegments.h"

namespace orvinet {

namespace {

// Far more segments than any picture has before its first scan; a file with more is not walked.
constexpr int kMostSegments = 256;

int readByte(QIODevice& device)
{
    char c = 0;
    return device.getChar(&c) ? int(quint8(c)) : -1;
}

int readWord(QIODevice& device)
{
    const int high = readByte(device);
    const int low = readByte(device);
    return high < 0 || low < 0 ? -1 : high << 8 | low;
}

struct Frame
{
    qint64 width = 0;
    qint64 height = 0;
    int components = 0;
    int samplingSum = 0; // the sum of each component's horizontal times vertical sampling
    int maxHorizontal = 1;
    int maxVertical = 1;
    bool progressive = false;
};

// Start of frame: any coding but the markers of tables that share its range.
bool isFrameStart(int code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool readFrame(QIODevice& device, int code, Frame& frame)
{
    readByte(device); // sample precision
    frame.height = readWord(device);
    frame.width = readWord(device);
    frame.components = readByte(device);
    if (frame.height <= 0 || frame.width <= 0 || frame.components <= 0)
        return false;
    for (int c = 0; c < frame.components; ++c) {
        readByte(device); // component id
        const int sampling = readByte(device);
        readByte(device); // quantisation table
        if (sampling < 0)
            return false;
        const int h = std::max(1, sampling >> 4);
        const int v = std::max(1, sampling & 15);
        frame.samplingSum += h * v;
        frame.maxHorizontal = std::max(frame.maxHorizontal, h);
        frame.maxVertical = std::max(frame.maxVertical, v);
    }
    frame.progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
    return true;
}

} // namespace

qint64 decodeWorkingBytes(const QString& path)
{
    // Only a regular file is looked into: a picture read from a pipe gives its bytes once, to its
    // decode.
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    Frame frame;
    int scanComponents = 0;
    int segments = 0;
    const JpegHeaderWalk walk = walkJpegHeader(file, [&](int code, qint64) {
        if (++segments > kMostSegments)
            return false;
        if (isFrameStart(code))
            return readFrame(file, code, frame);
        if (code == 0xDA)
            scanComponents = readByte(file);
        return true;
    });
    if (walk != JpegHeaderWalk::ReachedScan || frame.components == 0 || scanComponents < 0)
        return 0;
    if (!frame.progressive && scanComponents >= frame.components)
        return 0; // one scan: decoded row by row
    // Every block of every component, 64 coefficients of two bytes.
    return frame.width * frame.height * frame.samplingSum * 2 / (frame.maxHorizontal * frame.maxVertical);
}

} // namespace orvinet
