// Writes the pictures of the browser test's catalog into a folder: small JPEGs of every shape a
// photographer brings (landscape, portrait, square, a panorama, a tall strip), named with the
// characters that must be escaped in a URL or in HTML, and in Japanese.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QString>

#include "jpegfixtures.h"

namespace {

struct Picture
{
    const char* name; // UTF-8
    int width;
    int height;
};

// 29 pictures: two full pages of 5 by 2 and a third page of nine. Sizes stay small so a
// sanitized batch command makes them in seconds. The last six carry what a browser drops from a
// link or reads as part of a URL: a blank at the start (" 24 lead.jpg" would load "24 lead.jpg"),
// a no-break space (kept), a colon (a scheme), "?", an escape and a comma (a srcset separator).
constexpr Picture kPictures[] = {
    { "01 桜.jpg", 640, 480 },
    { "02 Tom & Jerry.jpg", 480, 640 },
    { "03 #1 shot.jpg", 640, 480 },
    { "04 \"quoted\".jpg", 500, 500 },
    { "05 panorama.jpg", 1200, 200 },
    { "06 portrait.jpg", 300, 800 },
    { "07 富士山 & 湖 #2.jpg", 800, 600 },
    { "08 100% 晴れ.jpg", 640, 480 },
    { "09 京都.jpg", 480, 640 },
    { "10 奈良.jpg", 640, 427 },
    { "11.jpg", 640, 480 },
    { "12 a_very_long_file_name_without_any_break_in_it.jpg", 640, 480 },
    { "13 とても長い名前の写真ファイルです.jpg", 480, 640 },
    { "14.jpg", 640, 360 },
    { "15.jpg", 360, 640 },
    { "16 夜景.jpg", 640, 480 },
    { "17.jpg", 400, 300 },
    { "18.jpg", 640, 480 },
    { "19 海.jpg", 1000, 250 },
    { "20.jpg", 480, 640 },
    { "21 山 & 川.jpg", 640, 480 },
    { "22.jpg", 250, 1000 },
    { "23 最後.jpg", 640, 480 },
    { " 24 lead.jpg", 640, 480 },
    { "\u00a025 no-break.jpg", 480, 640 },
    { "26 x:y.jpg", 640, 480 },
    { "27 why?.jpg", 500, 500 },
    { "28 %41.jpg", 640, 360 },
    { "29 a b,c.jpg", 640, 480 },
};

std::uint8_t mix(int from, int to, double t)
{
    return std::uint8_t(std::clamp(from + (to - from) * t, 0.0, 255.0));
}

// A landscape in smooth colours (sky, sun, two ridges, water), shifted by `seed` so every
// thumbnail differs: it reads as a photo in the manual's screenshots and compresses well there.
orvinet::test::Pixels landscape(int width, int height, int seed)
{
    const double sunX = 0.2 + 0.6 * ((seed * 37) % 100) / 100.0;
    const double phase = seed * 0.9;
    return orvinet::test::rgbPixels(width, height, [=](int x, int y) -> orvinet::test::Rgb {
        const double u = (x + 0.5) / width;
        const double v = (y + 0.5) / height;
        const double aspect = double(width) / height;
        const double far = 0.45 + 0.08 * std::sin(u * 7 + phase) + 0.04 * std::sin(u * 19 + phase * 2);
        const double near = 0.62 + 0.06 * std::sin(u * 5 - phase) + 0.03 * std::sin(u * 23 + phase);
        if (v > 0.8) // water, darker towards the shore
            return { mix(40, 20, (v - 0.8) * 5), mix(90, 50, (v - 0.8) * 5), mix(140, 90, (v - 0.8) * 5) };
        if (v > near)
            return { mix(60, 30, v), mix(110, 70, v), mix(50, 30, v) };
        if (v > far)
            return { mix(120, 90, v), mix(130, 110, v), mix(170, 150, v) };
        const double sun = std::hypot((u - sunX) * aspect, v - 0.25);
        if (sun < 0.07)
            return { 255, 244, 200 };
        return { mix(120, 250, v * 2), mix(170, 200, v * 2), mix(235, 170, v * 2) };
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "%s: no folder %s\n", argv[0], argv[1]);
        return 2;
    }
    int seed = 0;
    for (const Picture& picture : kPictures) {
        const QString path = folder.filePath(QString::fromUtf8(picture.name));
        QFile file(path);
        const QByteArray jpeg = orvinet::test::encodeJpeg(landscape(picture.width, picture.height, ++seed));
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
