/*
 * Collects the distinct colours of a 24-bit image and rewrites the image as 8-bit indices into a
 * palette of exactly those colours. Both passes use the same hash table, which numbers colours in
 * the order they are added, so a colour's number is also its position in the list. The list from
 * shownColorsOf goes to remapExactly together with the same image and mask. Pixel format and mask
 * size are checked before any pixel is read.
 */
#include "colour/ExactColors.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// Colour to index by open addressing. At most 257 colours ever go in, so a quarter full
// at worst: a lookup is nearly always one probe, and the table stays in the L1 cache.
class ColorIndexTable {
public:
    static constexpr std::size_t kSlots = 1024;

    // The index of `c`, or -1.
    int find(Color c) const {
        // The loop has no other end than a match or an empty slot, so the table must never fill
        // up. Nothing is ever removed, so an empty slot proves that the colour is absent.
        for (std::size_t slot = slotOf(c);; slot = (slot + 1) % kSlots) {
            if (keys_[slot] == kEmpty) {
                return -1;
            }
            if (keys_[slot] == c) {
                return values_[slot];
            }
        }
    }

    // Adds `c` with the next index unless it is there; returns whether it was added.
    bool add(Color c) {
        std::size_t slot = slotOf(c);
        for (; keys_[slot] != kEmpty; slot = (slot + 1) % kSlots) {
            if (keys_[slot] == c) {
                return false;
            }
        }
        keys_[slot] = c;
        values_[slot] = std::int16_t(size_++);
        return true;
    }

    std::size_t size() const { return size_; }

private:
    // Colours have 24 bits, so this is no colour.
    static constexpr Color kEmpty = 0xFFFFFFFF;

    // Keeps the top 10 bits of the 32-bit product, which gives 0 to 1023; the shift and kSlots
    // must change together.
    static std::size_t slotOf(Color c) { return std::size_t((c * 0x9E3779B1u) >> 22); }

    std::array<Color, kSlots> keys_ = filled();
    std::array<std::int16_t, kSlots> values_{};
    std::size_t size_ = 0;

    static std::array<Color, kSlots> filled() {
        std::array<Color, kSlots> keys;
        keys.fill(kEmpty);
        return keys;
    }
};

void requireFit(const Bitmap& image, const SeeThroughMask& seeThrough) {
    if (image.pixelFormat() != PixelFormat::pf24bit) {
        throw EInvalidGraphicOperation("Exact colours are taken from 24-bit images only");
    }
    if (!seeThrough.empty() &&
        (seeThrough.width() != image.width() || seeThrough.height() != image.height())) {
        throw EInvalidGraphicOperation("The see-through mask does not fit the image");
    }
}

Color colorAt(const std::uint8_t* p) {
    return makeColor(p[2], p[1], p[0]);
}

} // namespace

std::optional<std::vector<Color>>
shownColorsOf(const Bitmap& image, const SeeThroughMask& seeThrough, std::size_t limit) {
    requireFit(image, seeThrough);
    // The cap also bounds the table: the 257th distinct colour is added, and the function then
    // returns.
    limit = std::min<std::size_t>(limit, Palette::kMaxEntries);
    ColorIndexTable table;
    std::vector<Color> colors;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.scanLine(y);
        const std::uint8_t* hidden = seeThrough.empty() ? nullptr : seeThrough.row(y);
        // Neighbours mostly share a colour, and a colour just seen needs no lookup.
        Color previous = 0xFFFFFFFF;
        for (int x = 0; x < image.width(); ++x, p += 3) {
            const Color c = colorAt(p);
            if (c == previous || (hidden && hidden[x])) {
                continue;
            }
            previous = c;
            if (table.add(c)) {
                // Tested only for a new colour, so with a limit of 2 repeats of the first two pass
                // and a third distinct colour ends the search.
                if (colors.size() == limit) {
                    return std::nullopt;
                }
                colors.push_back(c);
            }
        }
    }
    return colors;
}

// Walks the sorted colours while they leave no gap. For 0, 1, 1, 3 the candidate rises to 2, the
// second 1 is passed over as smaller, and 3 stops the walk, giving 2. An empty list gives 0.
Color unusedColor(std::span<const Color> used) {
    std::vector<Color> sorted(used.begin(), used.end());
    std::sort(sorted.begin(), sorted.end());
    Color candidate = 0;
    for (Color c : sorted) {
        if (c == candidate) {
            ++candidate;
        } else if (c > candidate) {
            break;
        }
    }
    return candidate;
}

std::unique_ptr<Bitmap> remapExactly(const Bitmap& image, const SeeThroughMask& seeThrough,
                                     std::span<const Color> colors, bool zeroUnused) {
    requireFit(image, seeThrough);
    // Entry 0 is set aside when `zeroUnused` is true, so 255 colours still fit and 256 throw.
    const std::size_t first = zeroUnused ? 1 : 0;
    if (colors.size() + first > Palette::kMaxEntries) {
        throw EInvalidGraphicOperation("Too many colours for one palette");
    }
    ColorIndexTable table;
    const Color unused = unusedColor(colors);
    // Filling every entry first covers both the reserved entry 0 and the tail after the last
    // colour.
    std::vector<PaletteEntry> entries(Palette::kMaxEntries, PaletteEntry::fromColor(unused));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The colours must be distinct: a repeat would get no number of its own, and later colours
        // would then be numbered lower than their palette entries.
        table.add(colors[i]);
        entries[first + i] = PaletteEntry::fromColor(colors[i]);
    }
    const std::size_t stride = AlignedRowBytes(std::size_t(image.width()), 8, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.scanLine(y);
        const std::uint8_t* hidden = seeThrough.empty() ? nullptr : seeThrough.row(y);
        std::uint8_t* out = pixels.data() + stride * std::size_t(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            if (hidden && hidden[x]) {
                if (!zeroUnused) {
                    // Without the reserved entry, index 0 belongs to the first colour, so a hidden
                    // pixel has no index to take.
                    throw EInvalidGraphicOperation("See-through pixels need palette entry 0");
                }
                out[x] = 0;
                continue;
            }
            const int index = table.find(colorAt(p));
            if (index < 0) {
                throw EInvalidGraphicOperation("A pixel's colour is not in the palette");
            }
            // Fits a byte because of the size check above: the largest index is 255, as 1 + 254 or
            // 0 + 255.
            out[x] = std::uint8_t(first + std::size_t(index));
        }
    }
    return std::make_unique<Bitmap>(
        Bitmap::fromRows(image.width(), image.height(), PixelFormat::pf8bit,
                         Palette(std::move(entries)), std::move(pixels)));
}

} // namespace pelmora
