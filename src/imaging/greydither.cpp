#include "imaging/greydither.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

// SSE2 is part of every x86-64 processor; elsewhere the plain code below does the same work.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ORVINET_GREY_DITHER_SSE2 1
#endif

namespace orvinet {

namespace {

constexpr int kLevels = 236;
constexpr int kMaxSample = 255;

// A 16-bit phase that turns a little over 20 times across 0..255: a value's error is 1 exactly
// when its phase, taken as signed, is below kPhaseBound. The values of error 1 come in runs that
// repeat as often as the levels fall one value behind (256 values on 236 levels), which is what
// lets a multiply and a compare stand in for a table where there is no vector table look-up.
// LevelErrors checks it for every value.
constexpr int kPhaseStep = 5141;
constexpr int kPhaseStart = 30728;
constexpr int kPhaseBound = 648;

constexpr bool phaseSaysError(int value)
{
    const int phase = (value * kPhaseStep + kPhaseStart) & 0xffff;
    return (phase >= 0x8000 ? phase - 0x10000 : phase) < kPhaseBound;
}

// The grey level that shows each value 0..255 and the error left over decide everything. The
// levels are libjpeg's evenly spaced output values j * 255 / 235 rounded, and each value goes to
// the level whose interval (split half-way between neighbours, rounded as libjpeg rounds) holds it.
struct LevelErrors
{
    std::array<std::uint8_t, kMaxSample + 1> errorOf {};
    bool zeroOrOne = true;
    bool phaseAgrees = true;

    constexpr LevelErrors()
    {
        constexpr int maxIndex = kLevels - 1;
        const auto outputValue = [](int j) { return (j * kMaxSample + maxIndex / 2) / maxIndex; };
        const auto largestInput = [](int j) { return ((2 * j + 1) * kMaxSample + maxIndex) / (2 * maxIndex); };
        int index = 0;
        int boundary = largestInput(0);
        for (int value = 0; value <= kMaxSample; ++value) {
            while (value > boundary)
                boundary = largestInput(++index);
            const int error = value - outputValue(index);
            errorOf[std::size_t(value)] = std::uint8_t(error);
            zeroOrOne = zeroOrOne && (error == 0 || error == 1);
            phaseAgrees = phaseAgrees && phaseSaysError(value) == (error == 1);
        }
    }
};

constexpr LevelErrors kLevelErrors;

// With 236 levels every value is shown by its own level or by the one just below it, so a
// pixel's error is 0 or 1. Everything below rests on that.
static_assert(kLevelErrors.zeroOrOne);
static_assert(kLevelErrors.phaseAgrees);
// choose16 takes 255 for 254: 255 stays 255 when raised, so both have errors 0 and 0.
static_assert(kLevelErrors.errorOf[254] == 0 && kLevelErrors.errorOf[255] == 0);

// libjpeg raises a value by (7 * error of the previous pixel + carried + 8) >> 4; with errors of
// 0 or 1 and carried 0 to 9 that is 1 when the previous error is 0 and carried >= 8, or when it is
// 1 and carried >= 1, else 0.
constexpr unsigned kRaiseAfterNone = 8;
constexpr unsigned kRaiseAfterOne = 1;

unsigned errorOfRaised(unsigned value, bool raise)
{
    return kLevelErrors.errorOf[std::min<unsigned>(value + raise, kMaxSample)];
}

// For the pixels of one word, one bit each: the error if the pixel before has none, and whether
// the error would differ if the pixel before had one.
struct Choices
{
    std::uint64_t afterNone = 0;
    std::uint64_t dependent = 0;
};

Choices choose(const std::uint8_t* row, const std::uint8_t* carried, int count)
{
    Choices choices;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t afterNone = errorOfRaised(row[i], carried[i] >= kRaiseAfterNone);
        const std::uint64_t afterOne = errorOfRaised(row[i], carried[i] >= kRaiseAfterOne);
        choices.afterNone |= afterNone << i;
        choices.dependent |= (afterNone ^ afterOne) << i;
    }
    return choices;
}

// Sets the pixels of one word from their errors and those of their neighbours before and after
// in the row's order, and leaves each column's share for the row below: 1/16 of the error of the
// pixel before, 5/16 of its own and 3/16 of that of the pixel after.
void settle(std::uint8_t* row, std::uint8_t* carried, int count, std::uint64_t errors, std::uint64_t before,
    std::uint64_t after)
{
    for (int i = 0; i < count; ++i) {
        const unsigned error = (errors >> i) & 1;
        const unsigned previous = (before >> i) & 1;
        const unsigned raise = carried[i] >= (previous ? kRaiseAfterOne : kRaiseAfterNone);
        row[i] = std::uint8_t(std::min<unsigned>(row[i] + raise, kMaxSample) - error);
        carried[i] = std::uint8_t(previous + 5 * error + 3 * ((after >> i) & 1));
    }
}

#if defined(ORVINET_GREY_DITHER_SSE2)
// choose() for 16 pixels, as 16-bit masks.
inline void choose16(const std::uint8_t* row, const std::uint8_t* carried, int shift, Choices& choices)
{
    // 255 as 254, so that raising it by one cannot leave the range of the phase test.
    const __m128i values = _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), _mm_set1_epi8(-2));
    const __m128i shares = _mm_loadu_si128(reinterpret_cast<const __m128i*>(carried));
    const __m128i zero = _mm_setzero_si128();
    const __m128i step = _mm_set1_epi16(kPhaseStep);
    const __m128i start = _mm_set1_epi16(kPhaseStart);
    const __m128i bound = _mm_set1_epi16(kPhaseBound);
    // The phases of the values and of the values raised by one, in two halves of eight.
    const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(values, zero), step), start);
    const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(values, zero), step), start);
    const __m128i error = _mm_packs_epi16(_mm_cmplt_epi16(low, bound), _mm_cmplt_epi16(high, bound));
    const __m128i errorRaised = _mm_packs_epi16(
        _mm_cmplt_epi16(_mm_add_epi16(low, step), bound), _mm_cmplt_epi16(_mm_add_epi16(high, step), bound));

    const __m128i raiseAfterNone = _mm_cmpgt_epi8(shares, _mm_set1_epi8(char(kRaiseAfterNone - 1)));
    const __m128i raiseAfterOne = _mm_cmpgt_epi8(shares, _mm_set1_epi8(char(kRaiseAfterOne - 1)));
    const __m128i raiseChanges = _mm_xor_si128(error, errorRaised);
    const __m128i afterNone = _mm_xor_si128(error, _mm_and_si128(raiseAfterNone, raiseChanges));
    const __m128i dependent = _mm_and_si128(raiseChanges, _mm_xor_si128(raiseAfterNone, raiseAfterOne));
    choices.afterNone |= std::uint64_t(unsigned(_mm_movemask_epi8(afterNone))) << shift;
    choices.dependent |= std::uint64_t(unsigned(_mm_movemask_epi8(dependent))) << shift;
}

// Bit i of a word as byte i % 16 of part i / 16: 0 or all ones.
inline void bytesOf(std::uint64_t bits, __m128i (&parts)[4])
{
    __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&bits));
    bytes = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i low = _mm_unpacklo_epi16(bytes, bytes); // bytes 0 to 3, each four times
    const __m128i high = _mm_unpackhi_epi16(bytes, bytes); // bytes 4 to 7
    parts[0] = _mm_unpacklo_epi32(low, low); // byte 0 eight times, then byte 1
    parts[1] = _mm_unpackhi_epi32(low, low);
    parts[2] = _mm_unpacklo_epi32(high, high);
    parts[3] = _mm_unpackhi_epi32(high, high);
    const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    for (__m128i& part : parts)
        part = _mm_cmpeq_epi8(_mm_and_si128(part, bit), bit);
}

// settle() for a whole word.
inline void settle64(
    std::uint8_t* row, std::uint8_t* carried, std::uint64_t errors, std::uint64_t before, std::uint64_t after)
{
    __m128i error[4];
    __m128i previous[4];
    __m128i next[4];
    bytesOf(errors, error);
    bytesOf(before, previous);
    bytesOf(after, next);
    for (int part = 0; part < 4; ++part) {
        __m128i* const rowAt = reinterpret_cast<__m128i*>(row + 16 * part);
        __m128i* const carriedAt = reinterpret_cast<__m128i*>(carried + 16 * part);
        const __m128i values = _mm_loadu_si128(rowAt);
        const __m128i shares = _mm_loadu_si128(carriedAt);
        // Carried >= 8 raises in any case, carried >= 1 after an error of 1.
        const __m128i raise = _mm_or_si128(_mm_cmpgt_epi8(shares, _mm_set1_epi8(char(kRaiseAfterNone - 1))),
            _mm_and_si128(previous[part], _mm_cmpgt_epi8(shares, _mm_set1_epi8(char(kRaiseAfterOne - 1)))));
        // Saturating: 255 stays 255. The error, all ones, takes one off.
        const __m128i raised = _mm_adds_epu8(values, _mm_and_si128(raise, _mm_set1_epi8(1)));
        _mm_storeu_si128(rowAt, _mm_add_epi8(raised, error[part]));
        // The previous error, all ones, counts one by being taken off.
        const __m128i share = _mm_sub_epi8(
            _mm_add_epi8(_mm_and_si128(error[part], _mm_set1_epi8(5)), _mm_and_si128(next[part], _mm_set1_epi8(3))),
            previous[part]);
        _mm_storeu_si128(carriedAt, share);
    }
}
#endif

// What choose() gives for a word of 64 pixels or fewer.
Choices chooseWord(const std::uint8_t* row, const std::uint8_t* carried, int count)
{
#if defined(ORVINET_GREY_DITHER_SSE2)
    if (count == 64) {
        Choices choices;
        for (int part = 0; part < 4; ++part)
            choose16(row + 16 * part, carried + 16 * part, 16 * part, choices);
        return choices;
    }
#endif
    return choose(row, carried, count);
}

// What settle() does for a word of 64 pixels or fewer.
void settleWord(std::uint8_t* row, std::uint8_t* carried, int count, std::uint64_t errors, std::uint64_t before,
    std::uint64_t after)
{
#if defined(ORVINET_GREY_DITHER_SSE2)
    if (count == 64)
        return settle64(row, carried, errors, before, after);
#endif
    settle(row, carried, count, errors, before, after);
}

// The errors of 64 pixels given, for each, its error after a previous error of 0 and whether it
// depends on the previous error at all, and the error carried in from the pixel before the word.
// Bit order is column order; RightToLeft rows run from bit 63 down to bit 0.
//
// A pixel that does not depend on its predecessor has its error fixed; one that does is that
// error flipped or not as its afterNone bit says. So pixel i's error is the XOR of afterNone
// over the pixels from the last fixed one up to i (or over all of them, and the carry, when none
// is fixed before it): with P the running XOR of afterNone, P[i] ^ P[j - 1] for that fixed pixel
// j. That is a handful of word operations instead of a chain of 64 dependent steps.
template <bool RightToLeft> std::uint64_t solveWord(std::uint64_t afterNone, std::uint64_t dependent, unsigned& carry)
{
    // Moves each bit s pixels on in the row's order.
    const auto later = [](std::uint64_t bits, int s) { return RightToLeft ? bits >> s : bits << s; };
    const std::uint64_t fixed = ~dependent;
    std::uint64_t runningXor = afterNone;
    for (int s = 1; s < 64; s *= 2)
        runningXor ^= later(runningXor, s);
    // P[j - 1] at each fixed pixel, spread over the dependent pixels that follow it.
    std::uint64_t spread = later(runningXor, 1) & fixed;
    if constexpr (!RightToLeft) {
        // An addition carries a 1 up through the dependent pixels and stops at the next fixed
        // pixel, which is the spreading wanted.
        const std::uint64_t through = dependent | spread;
        const std::uint64_t carries = (through + spread) ^ through ^ spread;
        spread |= carries & dependent;
    } else {
        // Carries do not run downwards: spread in doubling steps instead.
        std::uint64_t open = dependent;
        for (int s = 1; s < 64; s *= 2) {
            spread |= later(spread, s) & open;
            open &= later(open, s);
        }
    }
    std::uint64_t errors = runningXor ^ spread;
    // The pixels before the first fixed one also take the carried error.
    std::uint64_t beforeFixed = 0;
    if constexpr (!RightToLeft) {
        beforeFixed = (fixed & (0 - fixed)) - 1;
    } else {
        const int above = std::countl_zero(fixed);
        beforeFixed = above == 0 ? 0 : ~std::uint64_t(0) << (64 - above);
    }
    errors ^= beforeFixed & (0 - std::uint64_t(carry));
    carry = unsigned(RightToLeft ? errors & 1 : errors >> 63);
    return errors;
}

} // namespace

GreyDither::GreyDither(int width)
    : m_width(width)
    , m_carried(std::size_t(width), 0)
    , m_errorAfterNone(std::size_t(width + 63) / 64)
    , m_dependent(std::size_t(width + 63) / 64)
    , m_errors(std::size_t(width + 63) / 64 + 2, 0)
{ }

void GreyDither::ditherRow(std::uint8_t* row)
{
    // Rows run alternately left to right and right to left.
    if (m_rightToLeft)
        ditherRowInOrder<true>(row);
    else
        ditherRowInOrder<false>(row);
    m_rightToLeft = !m_rightToLeft;
}

template <bool RightToLeft> void GreyDither::ditherRowInOrder(std::uint8_t* row)
{
    // libjpeg's arithmetic, pixel by pixel in the row's order: the value is raised by
    //     (7 * error of the previous pixel + carried + 8) >> 4,
    // the raised value gives the level and this pixel's error, and the column keeps for the row
    // below 1/16, 5/16 and 3/16 of the errors of the pixel before, itself and the pixel after.
    //
    // Only the previous pixel's error runs from pixel to pixel, and it is one bit. So the first
    // pass works out, 16 pixels at a time, what each pixel's error would be after either error
    // of its predecessor; the second solves that one-bit chain 64 pixels at a time (solveWord);
    // the third, which then depends on nothing in order, sets the levels and the shares, 16
    // pixels at a time whatever the row's order.
    const int width = m_width;
    const int words = int(m_errorAfterNone.size());
    std::uint8_t* const carried = m_carried.data();
    std::uint64_t* const errors = m_errors.data() + 1; // errors[-1] and errors[words] stay 0

    // Past the row's end both stay 0: fixed pixels of error 0, so a right-to-left row starts with
    // no error carried in.
    for (int w = 0; w < words; ++w) {
        const int x = 64 * w;
        const Choices choices = chooseWord(row + x, carried + x, std::min(64, width - x));
        m_errorAfterNone[std::size_t(w)] = choices.afterNone;
        m_dependent[std::size_t(w)] = choices.dependent;
    }

    unsigned carry = 0; // nothing comes from before the first pixel
    for (int k = 0; k < words; ++k) {
        const std::size_t w = std::size_t(RightToLeft ? words - 1 - k : k);
        errors[w] = solveWord<RightToLeft>(m_errorAfterNone[w], m_dependent[w], carry);
    }

    for (int w = 0; w < words; ++w) {
        const std::uint64_t own = errors[w];
        const std::uint64_t left = own << 1 | errors[w - 1] >> 63;
        const std::uint64_t right = own >> 1 | errors[w + 1] << 63;
        const std::uint64_t before = RightToLeft ? right : left;
        const std::uint64_t after = RightToLeft ? left : right;
        const int x = 64 * w;
        settleWord(row + x, carried + x, std::min(64, width - x), own, before, after);
    }
}

} // namespace orvinet
