/*
 * Edits palette entry 0 and the pixel indices of a bitmap in place. Palette changes are made on a
 * copy of the entries and handed over whole through replaceColors, while pixel moves write the
 * scan lines directly. A mask that isn't empty must match the bitmap's size, since the loops run
 * by the bitmap's width and height alone.
 */
#include "import/EntryZero.h"

#include "colour/ExactColors.h"
#include "import/KeepTransparentPixels.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelmora {

namespace {

std::vector<Color> colorsAfterZero(const Palette& palette) {
    std::vector<Color> colors;
    for (std::size_t k = 1; k < palette.size(); ++k) {
        colors.push_back(palette[k].color());
    }
    return colors;
}

} // namespace

// With index 3, pixels at 3 become 0 and those at 0 become 3; as the entries trade places too,
// every pixel keeps its colour. Index 0, or one past the palette, changes nothing.
void swapWithEntryZero(Bitmap& working, std::uint8_t index) {
    if (index == 0 || index >= working.palette().size()) {
        return;
    }
    std::vector<PaletteEntry> entries = working.palette().entries();
    std::swap(entries[0], entries[index]);
    for (int y = 0; y < working.height(); ++y) {
        std::uint8_t* row = working.scanLine(y);
        for (int x = 0; x < working.width(); ++x) {
            row[x] = row[x] == index ? 0 : row[x] == 0 ? index : row[x];
        }
    }
    working.replaceColors(Palette(std::move(entries)));
}

void freeEntryZero(Bitmap& working) {
    if (working.palette().empty()) {
        return;
    }
    const std::vector<Color> others = colorsAfterZero(working.palette());
    const Color before = working.transparentColor();
    // An unused colour at entry 0 sends every pixel there to a stand-in of entry 0's colour.
    working.setTransparentColor(unusedColor(others));
    keepTransparentPixels(
        working, std::vector<bool>(std::size_t(working.width()) * std::size_t(working.height())));
    // The unused colour served only the call above, so the caller's transparent colour comes back.
    working.setTransparentColor(before);
}

void setEntryZeroColor(Bitmap& working, Color preferred, TwinEntry twin) {
    if (working.palette().empty()) {
        return;
    }
    // Entry 0 is left out, so `preferred` standing there alone doesn't count as taken.
    const std::vector<Color> others = colorsAfterZero(working.palette());
    const bool taken = std::find(others.begin(), others.end(), preferred) != others.end();
    const Color zero = taken && twin == TwinEntry::yields ? unusedColor(others) : preferred;
    std::vector<PaletteEntry> entries = working.palette().entries();
    // Flipping blue's lowest bit moves it by one without leaving 0 to 255: 255 becomes 254, 0
    // becomes 1.
    const Color nudged = makeColor(redOf(preferred), greenOf(preferred), blueOf(preferred) ^ 1);
    for (std::size_t k = 1; k < entries.size() && taken && twin == TwinEntry::nudged; ++k) {
        if (entries[k].color() == preferred) {
            entries[k] = PaletteEntry::fromColor(nudged, entries[k].peFlags);
        }
    }
    entries[0] = PaletteEntry::fromColor(zero, entries[0].peFlags);
    working.replaceColors(Palette(std::move(entries)));
    working.setTransparentColor(zero);
}

void pinToEntryZero(Bitmap& working, const SeeThroughMask& pixels) {
    if (pixels.empty()) {
        return;
    }
    for (int y = 0; y < working.height(); ++y) {
        std::uint8_t* row = working.scanLine(y);
        const std::uint8_t* marks = pixels.row(y);
        for (int x = 0; x < working.width(); ++x) {
            row[x] = marks[x] != 0 ? 0 : row[x];
        }
    }
}

// Marks are 1 at index 0 and 0 elsewhere, the form pinToEntryZero tests, so a mask taken before an
// edit can restore those pixels after it.
SeeThroughMask pixelsAtEntryZero(const Bitmap& working) {
    SeeThroughMask pixels(working.width(), working.height());
    for (int y = 0; y < working.height(); ++y) {
        const std::uint8_t* row = working.scanLine(y);
        std::uint8_t* marks = pixels.row(y);
        for (int x = 0; x < working.width(); ++x) {
            marks[x] = std::uint8_t(row[x] == 0);
        }
    }
    return pixels;
}

} // namespace pelmora
