// How long the grey dithering takes over a 24 MP picture (6000 x 4000, a gradient with noise, as
// a photo's rows would be): prints the median of several runs in milliseconds and nanoseconds a
// pixel. Run by hand on a Release build, not a test.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/greydither.h"

int main()
{
    constexpr int kWidth = 6000;
    constexpr int kHeight = 4000;
    constexpr int kRuns = 9;
    std::mt19937 random(7);
    std::vector<std::uint8_t> picture(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            picture[std::size_t(y) * kWidth + std::size_t(x)]
                = std::uint8_t(std::clamp(int((x + y) * 255 / (kWidth + kHeight)) + int(random() % 9) - 4, 0, 255));
    }

    std::vector<double> times;
    unsigned checksum = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<std::uint8_t> rows = picture;
        const auto start = std::chrono::steady_clock::now();
        orvinet::GreyDither dither(kWidth);
        for (int y = 0; y < kHeight; ++y)
            dither.ditherRow(rows.data() + std::size_t(y) * kWidth);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        for (std::size_t i = 0; i < rows.size(); i += 4099)
            checksum = checksum * 31 + rows[i];
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("grey dithering, %d x %d: %.1f ms (median of %d), %.2f ns a pixel (checksum %08x)\n", kWidth, kHeight,
        median, kRuns, median * 1e6 / (double(kWidth) * kHeight), checksum);
}
