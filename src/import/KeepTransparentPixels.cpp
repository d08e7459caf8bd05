/*
 * Restores the transparent area of a palette bitmap after its colours were reduced. pixelsAtIndex
 * records which source pixels were transparent; keepTransparentPixels later gives exactly those
 * pixels index 0 and moves the others off it, to an entry found by standInEntry. Mask and bitmap
 * must have the same size, as they are matched pixel by pixel.
 */
#include "import/KeepTransparentPixels.h"

#include <limits>

namespace pelmora {

namespace {

int distance(Color a, Color b) {
    const int r = redOf(a) - redOf(b), g = greenOf(a) - greenOf(b), bl = blueOf(a) - blueOf(b);
    // The squared distance is enough for comparing; its largest value, 3 * 255 * 255 = 195075,
    // fits an int.
    return r * r + g * g + bl * bl;
}

// An entry above 0 for pixels of `color` that must not be transparent: one holding it,
// else one no pixel uses, set to it, else the nearest one of another colour than entry 0.
std::uint8_t standInEntry(std::vector<PaletteEntry>& entries, const std::vector<bool>& used,
                          Color color) {
    for (std::size_t k = 1; k < entries.size(); ++k) {
        if (entries[k].color() == color) {
            return std::uint8_t(k);
        }
    }
    for (std::size_t k = 1; k < entries.size(); ++k) {
        if (!used[k]) {
            entries[k] = PaletteEntry::fromColor(color, entries[k].peFlags);
            return std::uint8_t(k);
        }
    }
    // With every entry in use, none may be recoloured. Entry 1 stays the answer when all entries
    // have the colour of entry 0; it exists because the caller requires at least two entries.
    std::size_t nearest = 1;
    int best = std::numeric_limits<int>::max();
    for (std::size_t k = 1; k < entries.size(); ++k) {
        if (entries[k].color() != entries[0].color() &&
            distance(entries[k].color(), color) < best) {
            best = distance(entries[k].color(), color);
            nearest = k;
        }
    }
    return std::uint8_t(nearest);
}

} // namespace

std::vector<bool> pixelsAtIndex(const Bitmap& source, unsigned index) {
    std::vector<bool> mask(std::size_t(source.width()) * std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            mask[std::size_t(y) * std::size_t(source.width()) + std::size_t(x)] =
                source.pixelIndex(x, y) == index;
        }
    }
    return mask;
}

void keepTransparentPixels(Bitmap& working, const std::vector<bool>& mask) {
    const int width = working.width(), height = working.height();
    // A bitmap that is not 8-bit, has fewer than two entries or differs in size from the mask is
    // left unchanged.
    if (working.pixelFormat() != PixelFormat::pf8bit || working.palette().size() < 2 ||
        mask.size() != std::size_t(width) * std::size_t(height)) {
        return;
    }
    std::vector<PaletteEntry> entries = working.palette().entries();
    const Color transparent = working.transparentColor();
    // Read before entry 0 is overwritten, since stray pixels should keep this colour.
    const Color formerZero = entries[0].color();
    entries[0] = PaletteEntry::fromColor(transparent, entries[0].peFlags);

    std::vector<std::uint8_t> pixels(working.rowBytes() * std::size_t(height));
    std::vector<bool> used(entries.size());
    std::vector<std::size_t> strays; // pixels that had index 0 but must lose it
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = working.scanLine(y);
        std::uint8_t* out = pixels.data() + working.rowBytes() * std::size_t(y);
        for (int x = 0; x < width; ++x) {
            const bool transparentPixel =
                mask[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            out[x] = transparentPixel ? 0 : row[x];
            if (!transparentPixel && row[x] == 0) {
                strays.push_back(std::size_t(out + x - pixels.data()));
            }
            // Marks the new index, not the old one, so entries that lost all their pixels count as
            // free. The row 0 0 1 5 with mask 1 0 1 0 becomes 0 0 0 5: the second pixel is a
            // stray, and entry 1 is free unless other rows use it.
            used[out[x]] = true;
        }
    }
    if (!strays.empty()) {
        const Color strayColor =
            formerZero != transparent
                ? formerZero
                : makeColor(redOf(transparent), greenOf(transparent), blueOf(transparent) ^ 1);
        const std::uint8_t standIn = standInEntry(entries, used, strayColor);
        for (std::size_t offset : strays) {
            pixels[offset] = standIn;
        }
    }
    working.assign(width, height, PixelFormat::pf8bit, Palette(std::move(entries)),
                   std::move(pixels));
}

} // namespace pelmora
