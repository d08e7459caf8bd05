/*
 * Finds the palette entry that stands for a colour, either by searching for the smallest sum of
 * channel differences or by computing the index from a fixed rule. The searching matcher fills its
 * tables once in the constructor; after that a lookup runs nearestEntry only for a cache cell
 * without an answer, and that answer then serves the whole cell. The rule matchers pass a function
 * to TRuleLookup, which calls it and splits the colour it sets into channels.
 */
#include "colour/ColorLookup.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelmora {

TFastColorLookup::TFastColorLookup(const Palette& palette)
    : TColorLookup(int(std::min<std::size_t>(palette.size(), 256))) {
    for (int i = 0; i < ColorCount(); ++i) {
        entryRgb_[std::size_t(i)] = palette[std::size_t(i)].color();
    }
    for (std::size_t i = 0; i < 256; ++i) {
        const Color c = entryRgb_[i < std::size_t(ColorCount()) ? i : 0];
        planes_[0][i] = redOf(c);
        planes_[1][i] = greenOf(c);
        planes_[2][i] = blueOf(c);
    }
    // No real answer can equal this marker: index 0 is stored with entry 0's own colour, which
    // differs from its complement in every bit, and other indices have a non-zero top byte. With a
    // black entry 0 the marker is 0x00FFFFFF.
    emptyCell_ = ~entryRgb_[0] & 0xFFFFFF;
    cellTable_.fill(emptyCell_);
    // Seeded in index order, so a later entry whose cell is taken is left out: with (0,0,0) before
    // (7,7,7), both in cell 0, even an exact (7,7,7) is answered with the first.
    for (int i = 0; i < ColorCount(); ++i) {
        std::uint32_t& cell = cellTable_[std::size_t(cellOfRgb(entryRgb_[std::size_t(i)]))];
        if (cell == emptyCell_) {
            cell = answer(i);
        }
    }
}

int TFastColorLookup::nearestEntry(int red, int green, int blue) const {
    const int nearby = nearestWithin254(red, green, blue);
    if (nearby >= 0) {
        return nearby;
    }
    // The first entry at the smallest distance: the lowest index wins ties.
    int best = 0;
    int bestDistance = 196608; // above any distance
    for (int i = 0; i < ColorCount(); ++i) {
        const int distance = std::abs(planes_[0][std::size_t(i)] - red) +
                             std::abs(planes_[1][std::size_t(i)] - green) +
                             std::abs(planes_[2][std::size_t(i)] - blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

#if defined(__SSE2__)
// Distances in saturating bytes, 16 entries at a time: a distance below 255 is exact, so
// when the smallest is below 255 the first entry holding it is the answer.
int TFastColorLookup::nearestWithin254(int red, int green, int blue) const {
    const __m128i r = _mm_set1_epi8(char(red)), g = _mm_set1_epi8(char(green)),
                  b = _mm_set1_epi8(char(blue));
    // One of the two saturating subtractions is 0, so the OR is the absolute difference: 10
    // against 200 gives 0 and 190, hence 190.
    auto distance = [](__m128i entries, __m128i value) {
        return _mm_or_si128(_mm_subs_epu8(entries, value), _mm_subs_epu8(value, entries));
    };
    __m128i distances[16]; // a std::array would drop the vector alignment
    __m128i nearest = _mm_set1_epi8(char(255));
    for (std::size_t k = 0; k < 16; ++k) {
        const auto load = [&](std::size_t plane) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&planes_[plane][16 * k]));
        };
        // The sums stick at 255 instead of wrapping, so 100 + 100 + 100 counts as 255 and not as a
        // small 44.
        distances[k] = _mm_adds_epu8(_mm_adds_epu8(distance(load(0), r), distance(load(1), g)),
                                     distance(load(2), b));
        nearest = _mm_min_epu8(nearest, distances[k]);
    }
    // The smallest of the 16 bytes, by halves.
    nearest = _mm_min_epu8(nearest, _mm_srli_si128(nearest, 8));
    nearest = _mm_min_epu8(nearest, _mm_srli_si128(nearest, 4));
    nearest = _mm_min_epu8(nearest, _mm_srli_si128(nearest, 2));
    nearest = _mm_min_epu8(nearest, _mm_srli_si128(nearest, 1));
    const auto smallest = std::uint8_t(_mm_cvtsi128_si32(nearest));
    // 255 may be exact or a clipped larger sum, so the caller must compare again in full integers.
    if (smallest == 255 || ColorCount() == 0) {
        return -1;
    }
    const __m128i wanted = _mm_set1_epi8(char(smallest));
    // Needs no end test, since the smallest value came from one of these 16 vectors. The lowest
    // set bit is the lowest index: k = 2 with mask 8 gives 35.
    for (std::size_t k = 0;; ++k) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(distances[k], wanted));
        if (mask != 0) {
            return int(16 * k) + std::countr_zero(unsigned(mask));
        }
    }
}
#else
// Sends nearestEntry to its plain loop, which gives the same answers.
int TFastColorLookup::nearestWithin254(int, int, int) const {
    return -1;
}
#endif

TRuleLookup::TRuleLookup(int colorCount, Rule rule) : TColorLookup(colorCount), rule_(rule) {}

std::uint8_t TRuleLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t& outRed, std::uint8_t& outGreen,
                                     std::uint8_t& outBlue) {
    Color entry = 0;
    const std::uint8_t index = rule_(red, green, blue, entry);
    splitColor(entry, outRed, outGreen, outBlue);
    return index;
}

namespace {

// Weighted brightness times 256.
int brightness256(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The weights add up to 256, so a grey of level v gives exactly 256 * v and white gives 65280.
    return blue * 29 + green * 150 + red * 77;
}

Color grey(int v) {
    return makeColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
}

std::uint8_t monochrome(std::uint8_t red, std::uint8_t green, std::uint8_t blue, Color& entry) {
    // Level 127 gives 32512 and turns black; level 128 gives 32768 and turns white.
    const bool white = brightness256(red, green, blue) >= 32513;
    entry = white ? kWhite : kBlack;
    return white ? 1 : 0;
}

std::uint8_t grayScale(std::uint8_t red, std::uint8_t green, std::uint8_t blue, Color& entry) {
    const int level = brightness256(red, green, blue) >> 8;
    entry = grey(level);
    return std::uint8_t(level);
}

std::uint8_t cube(std::uint8_t red, std::uint8_t green, std::uint8_t blue, Color& entry) {
    // Each step begins three levels below its multiple of 51: 47 gives 0, 48 gives 1, and 255
    // gives 5, so the index ends at 215.
    const int r = (red + 3) / 51, g = (green + 3) / 51, b = (blue + 3) / 51;
    entry = makeColor(std::uint8_t(51 * r), std::uint8_t(51 * g), std::uint8_t(51 * b));
    return std::uint8_t(r * 36 + g * 6 + b);
}

} // namespace

TMonochromeLookup::TMonochromeLookup() : TRuleLookup(2, monochrome) {}

TGrayScaleLookup::TGrayScaleLookup() : TRuleLookup(256, grayScale) {}

TNetscapeColorLookup::TNetscapeColorLookup() : TRuleLookup(216, cube) {}

} // namespace pelmora
