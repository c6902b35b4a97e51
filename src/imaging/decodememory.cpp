#include "imaging/decodememory.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

namespace orvinet {

namespace {

// Far more segments than any picture has before its first scan; a file with more is not walked.
constexpr int kMostSegments = 256;

int readByte(QFile& file)
{
    char c = 0;
    return file.getChar(&c) ? int(quint8(c)) : -1;
}

int readWord(QFile& file)
{
    const int high = readByte(file);
    const int low = readByte(file);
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

} // namespace

qint64 decodeWorkingBytes(const QString& path)
{
    // Only a regular file is looked into: a picture read from a pipe gives its bytes once, to its
    // decode.
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || readWord(file) != 0xFFD8)
        return 0;
    Frame frame;
    for (int segment = 0; segment < kMostSegments; ++segment) {
        int code = readByte(file);
        if (code != 0xFF)
            return 0;
        while (code == 0xFF)
            code = readByte(file);
        if (code < 0 || code == 0xD9)
            return 0;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue;
        const int length = readWord(file);
        if (length < 2)
            return 0;
        const qint64 next = file.pos() + length - 2;
        // Start of frame: any coding but the lossless and the hierarchical ones' markers.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            readByte(file); // sample precision
            frame.height = readWord(file);
            frame.width = readWord(file);
            frame.components = readByte(file);
            if (frame.height <= 0 || frame.width <= 0 || frame.components <= 0)
                return 0;
            for (int c = 0; c < frame.components; ++c) {
                readByte(file); // component id
                const int sampling = readByte(file);
                readByte(file); // quantisation table
                if (sampling < 0)
                    return 0;
                const int h = std::max(1, sampling >> 4);
                const int v = std::max(1, sampling & 15);
                frame.samplingSum += h * v;
                frame.maxHorizontal = std::max(frame.maxHorizontal, h);
                frame.maxVertical = std::max(frame.maxVertical, v);
            }
            frame.progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
        } else if (code == 0xDA) {
            if (frame.components == 0)
                return 0;
            const int scanComponents = readByte(file);
            if (!frame.progressive && scanComponents >= frame.components)
                return 0; // one scan: decoded row by row
            // Every block of every component, 64 coefficients of two bytes.
            return frame.width * frame.height * frame.samplingSum * 2 / (frame.maxHorizontal * frame.maxVertical);
        }
        if (!file.seek(next))
            return 0;
    }
    return 0;
}

} // namespace orvinet
