// How long the grey dithering takes over a 24 MP picture (6000 x 4000, a gradient with noise, as
// a photo's rows would be): prints the fastest and the median of several runs in processor time
// (the machine may be shared; processor time suffers least from that) and nanoseconds a pixel.
// Run by hand on a Release build, not a test.

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "imaging/greydither.h"

int main()
{
    constexpr int kWidth = 6000;
    constexpr int kHeight = 4000;
    constexpr int kRuns = 15;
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
        const std::clock_t start = std::clock();
        orvinet::GreyDither dither(kWidth);
        for (int y = 0; y < kHeight; ++y)
            dither.ditherRow(rows.data() + std::size_t(y) * kWidth);
        times.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
        for (std::size_t i = 0; i < rows.size(); i += 4099)
            checksum = checksum * 31 + rows[i];
    }
    std::sort(times.begin(), times.end());
    const double pixels = double(kWidth) * kHeight;
    std::printf("grey dithering, %d x %d, %d runs: fastest %.1f ms (%.2f ns a pixel), median %.1f ms (checksum %08x)\n",
        kWidth, kHeight, kRuns, times.front(), times.front() * 1e6 / pixels, times[times.size() / 2], checksum);
}
