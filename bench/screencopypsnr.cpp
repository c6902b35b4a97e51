// How close the screen-size copies come to an ideal reduction: for each picture, a Lanczos-3
// reduction in doubles from the full-size decode straight to the copy's size (the filter
// stretched over the whole reduction, taps outside the picture left out and the rest weighed up)
// is the reference; the copy's raster, the copy as written (JPEG quality 85), and any PPM files
// given (made by another program at the same size) are measured against it by PSNR over the
// three channels.
//
//   screencopy_psnr DISPLAY_SIZE PICTURE.jpg [OTHER.ppm | OTHER.jpg]...
//
// Pictures are taken as stored (no EXIF orientation), so other programs must not turn them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>

#include "imaging/jpegcodec.h"
#include "imaging/thumbnailgeometry.h"

using namespace orvinet;

namespace {

// Gives the weight of a tap x output pixels from the centre. It falls below zero between 1 and 2:
// at 1.5, px is 4.712, the sines are -1 and 1, and the weight is -3 / 22.2 = -0.135.
double lanczos3(double x)
{
    x = std::abs(x);
    // The formula is 0 / 0 at the centre, so its limit is returned instead.
    if (x < 1e-12)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The source pixels that make one output pixel along one axis: weights[k] belongs to source index
// first + k.
struct Taps
{
    int first = 0;
    std::vector<double> weights;
};

// Works out the taps of one axis, which serve every row or column alike. Reducing 4000 to 1000
// gives ratio 4; output 0 then has its centre at 1.5 and takes source pixels 0 to 14, the lower
// end being cut from -11.
std::vector<Taps> plan(int in, int out)
{
    const double ratio = double(in) / out;
    // Held at 1 when enlarging, so the filter never becomes narrower than the source's own pixel
    // spacing.
    const double scale = std::max(1.0, ratio);
    std::vector<Taps> taps(static_cast<std::size_t>(out));
    for (int j = 0; j < out; ++j) {
        // The halves convert between pixel edges and pixel centres; without them the reference
        // would be shifted against the copy and score it too low.
        const double centre = (j + 0.5) * ratio - 0.5;
        const int lo = std::max(0, int(std::floor(centre - 3 * scale)));
        const int hi = std::min(in - 1, int(std::ceil(centre + 3 * scale)));
        Taps& t = taps[std::size_t(j)];
        t.first = lo;
        double sum = 0;
        for (int i = lo; i <= hi; ++i) {
            t.weights.push_back(lanczos3((i - centre) / scale));
            sum += t.weights.back();
        }
        // With the sum brought to 1 a flat area keeps its level, also at the borders where taps
        // are missing.
        for (double& w : t.weights)
            w /= sum;
    }
    return taps;
}

// The whole picture reduced in doubles, rows first.
std::vector<double> reference(const Raster& whole, int width, int height)
{
    const std::vector<Taps> x = plan(whole.width, width);
    const std::vector<Taps> y = plan(whole.height, height);
    // Holds the source height at the target width, unrounded and unclamped, so overshoot from the
    // negative weights reaches the second pass intact.
    std::vector<double> rows(std::size_t(whole.height) * std::size_t(width) * 3);
    for (int r = 0; r < whole.height; ++r) {
        const std::uint8_t* in = whole.row(r);
        double* out = rows.data() + std::size_t(r) * std::size_t(width) * 3;
        for (int j = 0; j < width; ++j) {
            const Taps& t = x[std::size_t(j)];
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < t.weights.size(); ++k)
                    sum += t.weights[k] * in[(std::size_t(t.first) + k) * 3 + std::size_t(c)];
                out[std::size_t(j) * 3 + std::size_t(c)] = sum;
            }
        }
    }
    std::vector<double> result(std::size_t(height) * std::size_t(width) * 3, 0.0);
    for (int j = 0; j < height; ++j) {
        const Taps& t = y[std::size_t(j)];
        double* out = result.data() + std::size_t(j) * std::size_t(width) * 3;
        // Adds up whole rows tap by tap, which is why result has to start at zero.
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const double* in = rows.data() + (std::size_t(t.first) + k) * std::size_t(width) * 3;
            for (std::size_t i = 0; i < std::size_t(width) * 3; ++i)
                out[i] += t.weights[k] * in[i];
        }
    }
    // Overshoot is cut only here, to the range an 8-bit raster can hold; the fractions stay.
    for (double& v : result)
        v = std::clamp(v, 0.0, 255.0);
    return result;
}

// In decibels, higher being closer. An error of one level in every channel gives an mse of 1 and
// 48.13 dB; identical values give infinity. The ideal keeps its fractions, so even a perfectly
// rounded raster gets a finite score, near 59 dB.
double psnr(const std::vector<double>& ideal, const Raster& raster)
{
    // Rasters of another size have no matching samples, and NaN shows up as such in the printed
    // line.
    if (raster.rgb.size() != ideal.size())
        return std::nan("");
    double sum = 0;
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        const double d = ideal[i] - raster.rgb[i];
        sum += d * d;
    }
    const double mse = sum / double(ideal.size());
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Asking for the picture's own size means no reduction takes place, so the values are the
// decoder's.
std::optional<Raster> decodedAtOwnSize(const LoadedPicture& picture)
{
    return renderThumbnail(picture, picture.width, picture.height);
}

// Reads binary PPM with one byte a sample; anything else, or a file that ends early, gives
// nullopt.
std::optional<Raster> readPpm(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    file >> magic;
    if (magic != "P6")
        return std::nullopt;
    // Skips white space and whole comment lines before a number. A failed read yields 0, which the
    // checks on the header then reject.
    const auto number = [&]() {
        for (;;) {
            file >> std::ws;
            if (file.peek() != '#')
                break;
            std::string comment;
            std::getline(file, comment);
        }
        int value = 0;
        file >> value;
        return value;
    };
    Raster raster;
    raster.width = number();
    raster.height = number();
    const int maximum = number();
    // Exactly one white space byte separates the header from the samples. Skipping more could
    // swallow samples whose value happens to be that of a space or newline.
    file.get();
    if (maximum != 255 || raster.width < 1 || raster.height < 1)
        return std::nullopt;
    raster.rgb.resize(std::size_t(raster.width) * std::size_t(raster.height) * 3);
    file.read(reinterpret_cast<char*>(raster.rgb.data()), std::streamsize(raster.rgb.size()));
    if (!file)
        return std::nullopt;
    return raster;
}

// The ending decides, case included: only ".ppm" in small letters goes to the PPM reader.
std::optional<Raster> readOther(const std::string& path)
{
    if (path.ends_with(".ppm"))
        return readPpm(path);
    const std::optional<LoadedPicture> picture = loadPicture(QString::fromStdString(path));
    if (!picture)
        return std::nullopt;
    return decodedAtOwnSize(*picture);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DISPLAY_SIZE PICTURE.jpg [OTHER.ppm|OTHER.jpg]...\n", argv[0]);
        return 2;
    }
    const int displaySize = std::atoi(argv[1]);
    const std::optional<LoadedPicture> picture = loadPicture(QString::fromLocal8Bit(argv[2]));
    if (!picture) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const std::optional<Raster> whole = decodedAtOwnSize(*picture);
    // The reference takes its size from the same fit as the copy, so both have equal sample
    // counts.
    const QSize size = FitInBox(picture->width, picture->height, displaySize, displaySize);
    const auto copy = renderResampled(*picture, std::span<const QSize>(&size, 1));
    if (!whole || !copy)
        return 1;
    const std::vector<double> ideal = reference(*whole, size.width(), size.height());
    const Raster& raster = copy->front();
    // The encoded copy is decoded straight from memory, so its score differs from the raster's
    // only by what JPEG coding changes.
    LoadedPicture written;
    written.data = encodeScreenCopy(raster);
    written.width = raster.width;
    written.height = raster.height;
    const std::optional<Raster> writtenRaster = decodedAtOwnSize(written);
    std::printf("%s\t%dx%d\tcopy %.2f\tcopy-q85 %.2f", argv[2], size.width(), size.height(), psnr(ideal, raster),
        writtenRaster ? psnr(ideal, *writtenRaster) : std::nan(""));
    // An unreadable file prints nan and keeps its column, so lines for several pictures still
    // align.
    for (int i = 3; i < argc; ++i) {
        const std::optional<Raster> other = readOther(argv[i]);
        std::printf("\t%s %.2f", argv[i], other ? psnr(ideal, *other) : std::nan(""));
    }
    std::printf("\n");
    return 0;
}
