#include "imagefile/IcoInput.h"

#include "imagefile/BlendOverWhite.h"
#include "imagefile/PngChunks.h"
#include "imagefile/PngInput.h"
#include "platform/Bitmap.h"
#include "platform/BmpReader.h"
#include "platform/ByteReader.h"

#include <algorithm>
#include <cstdlib>

namespace pelmora {

namespace {

constexpr int kMaxIconSide = 256;

std::vector<IconEntry> readDirectory(const ByteReader& in) {
    if (in.size() < 6 || in.u16(0) != 0 || (in.u16(2) != 1 && in.u16(2) != 2)) {
        in.fail("not an icon file");
    }
    const std::size_t count = in.u16(4);
    if (count == 0) {
        in.fail("the file holds no image");
    }
    in.need(6, 16 * count);
    std::vector<IconEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        const int width = int(in.u8(at)), height = int(in.u8(at + 1));
        entries.push_back({width ? width : 256, height ? height : 256, int(in.u16(at + 6)),
                           in.u32(at + 8), in.u32(at + 12)});
    }
    return entries;
}

// The entry nearest to the icon size; among equally near ones the deepest, then the first.
const IconEntry& nearestEntry(const std::vector<IconEntry>& entries) {
    const auto distance = [](const IconEntry& e) {
        return std::abs(e.width - TIconImage::kIconSize) +
               std::abs(e.height - TIconImage::kIconSize);
    };
    return *std::min_element(
        entries.begin(), entries.end(), [&](const IconEntry& a, const IconEntry& b) {
            return distance(a) != distance(b) ? distance(a) < distance(b) : a.bitCount > b.bitCount;
        });
}

void place(Bitmap& bitmap, int x, int y, Color c) {
    bitmap.setPixel(x, y, c);
}

void place(SeeThroughMask& mask, int x, int y, bool seeThrough) {
    mask.set(x, y, seeThrough);
}

// Samples an entry of any size at the icon size, nearest neighbour, into `target` (a
// bitmap or a mask of the icon size) through its `set`.
template <typename Target, typename ValueAt>
Target atIconSize(int width, int height, ValueAt valueAt) {
    constexpr int size = TIconImage::kIconSize;
    Target target(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            place(target, x, y, valueAt(x * width / size, y * height / size));
        }
    }
    return target;
}

// The picture as drawn over white, and its straight colours.
struct DrawnIcon {
    Bitmap shown;
    StraightImage straight;
};

DrawnIcon drawPngEntry(std::span<const std::uint8_t> data, const IconEntry& entry) {
    TPNGObject png;
    StraightImage straight;
    {
        // An icon image is at most 256 x 256; a larger one is refused before decoding.
        const ScopedImageSizeLimit limit(entry.width, entry.height);
        png.loadFromData(data); // alpha is already drawn over white
        straight = png.straightImage();
    }
    if (png.width() != entry.width || png.height() != entry.height) {
        throw EInvalidGraphic("Invalid icon image: its size differs from the icon directory");
    }
    const int width = png.width(), height = png.height();
    const std::unique_ptr<Bitmap> source = png.toSourceBitmap();
    DrawnIcon icon{
        atIconSize<Bitmap>(width, height, [&](int x, int y) { return source->pixel(x, y); }),
        {atIconSize<Bitmap>(width, height,
                            [&](int x, int y) { return straight.colors.pixel(x, y); }),
         SeeThroughMask(), TOwnTransparency::none}};
    // A desktop draws every pixel of an icon without alpha, entry 0 included.
    if (straight.kind == TOwnTransparency::alpha) {
        icon.straight.seeThrough = atIconSize<SeeThroughMask>(
            width, height, [&](int x, int y) { return straight.seeThrough.at(x, y); });
        icon.straight.kind = TOwnTransparency::alpha;
    }
    return icon;
}

// Drawn as the desktop draws an icon over white: with alpha when the entry has any,
// otherwise white AND mask XOR colour. Pixels of alpha below 128, or of a set mask bit,
// are see-through.
DrawnIcon drawDibEntry(std::span<const std::uint8_t> data) {
    // The header counts the mask's rows too.
    const ScopedImageSizeLimit limit(kMaxIconSide, 2 * kMaxIconSide);
    const IconDib dib = readIconDib(data);
    const bool useAlpha =
        std::any_of(dib.alpha.begin(), dib.alpha.end(), [](std::uint8_t a) { return a != 0; });
    if (!useAlpha && dib.mask.empty()) {
        throw EInvalidGraphic("Invalid icon image: the mask is missing");
    }
    const int width = dib.image.width(), height = dib.image.height();
    const auto at = [width](int x, int y) {
        return std::size_t(y) * std::size_t(width) + std::size_t(x);
    };
    Bitmap shown = atIconSize<Bitmap>(width, height, [&](int x, int y) {
        const Color c = dib.image.pixel(x, y);
        if (useAlpha) {
            const std::uint8_t a = dib.alpha[at(x, y)];
            return makeColor(blendOverWhite(redOf(c), a), blendOverWhite(greenOf(c), a),
                             blendOverWhite(blueOf(c), a));
        }
        return dib.mask[at(x, y)] ? (c ^ kWhite) : c;
    });
    Bitmap colors =
        atIconSize<Bitmap>(width, height, [&](int x, int y) { return dib.image.pixel(x, y); });
    SeeThroughMask seeThrough = atIconSize<SeeThroughMask>(width, height, [&](int x, int y) {
        return useAlpha ? dib.alpha[at(x, y)] < 128 : dib.mask[at(x, y)] != 0;
    });
    return {std::move(shown), {std::move(colors), std::move(seeThrough), TOwnTransparency::alpha}};
}

} // namespace

void TIconImage::loadFromData(std::span<const std::uint8_t> data) {
    const ByteReader in(data, "Invalid icon");
    std::vector<IconEntry> entries = readDirectory(in);
    const IconEntry& entry = nearestEntry(entries);
    // Some writers overstate an entry's length; what lies inside the file is read as it is.
    in.need(entry.offset, 1);
    const auto bytes =
        in.bytes(entry.offset, std::min<std::size_t>(entry.bytes, in.size() - entry.offset));
    DrawnIcon icon = hasPngSignature(bytes) ? drawPngEntry(bytes, entry) : drawDibEntry(bytes);
    entries_ = std::move(entries);
    setImage(std::move(icon.shown));
    straight_ = std::move(icon.straight);
}

} // namespace pelmora
