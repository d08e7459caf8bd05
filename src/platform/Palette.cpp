/*
 * Looks colours up in a list of at most 256 entries and builds two shared palettes. Both searches
 * run from index 0 upwards, so of several entries with the same colour the lowest index is found.
 * The shared palettes are function-local statics, built on first use and then handed out by
 * reference.
 */
#include "platform/Palette.h"

#include "platform/Exceptions.h"

namespace pelmora {

Palette::Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {
    if (entries_.size() > kMaxEntries) {
        throw EInvalidGraphicOperation("Palette has more than 256 entries");
    }
}

int Palette::nearestIndex(Color color) const {
    const int r = redOf(color), g = greenOf(color), b = blueOf(color);
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int dr = entries_[i].peRed - r;
        const int dg = entries_[i].peGreen - g;
        const int db = entries_[i].peBlue - b;
        // At most 3 * 255 * 255 = 195075, well within an int.
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
            if (distance == 0) {
                break;
            }
        }
    }
    return best;
}

int Palette::exactIndex(Color color) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Compares colours only, so an entry's flags play no part.
        if (entries_[i].color() == color) {
            return int(i);
        }
    }
    return -1;
}

const Palette& Palette::systemPalette() {
    static const Palette palette(
        std::vector<PaletteEntry>(kSystemColors.begin(), kSystemColors.end()));
    return palette;
}

const Palette& Palette::halftonePalette() {
    static const Palette palette = [] {
        std::vector<PaletteEntry> entries;
        // The cube gives 216 entries in steps of 51; the one for steps r, g, b is at 36r + 6g + b.
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    entries.push_back(
                        {std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51), 0});
                }
            }
        }
        // Twenty greys fill 216 to 235, from 12 (255 / 21) to 242 (20 * 255 / 21); black and white
        // are already in the cube.
        for (int i = 1; entries.size() < 236; ++i) {
            const auto v = std::uint8_t(i * 255 / 21);
            entries.push_back({v, v, v, 0});
        }
        entries.insert(entries.end(), kSystemColors.begin(), kSystemColors.end());
        return Palette(std::move(entries));
    }();
    return palette;
}

} // namespace pelmora
