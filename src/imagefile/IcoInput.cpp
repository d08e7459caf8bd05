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

// Samples an entry of any size at the icon size, nearest neighbour.
template <typename ColorAt> Bitmap atIconSize(int width, int height, ColorAt colorAt) {
    constexpr int size = TIconImage::kIconSize;
    Bitmap bitmap(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bitmap.setPixel(x, y, colorAt(x * width / size, y * height / size));
        }
    }
    return bitmap;
}

Bitmap drawPngEntry(std::span<const std::uint8_t> data, const IconEntry& entry) {
    TPNGObject png;
    {
        // An icon image is at most 256 x 256; a larger one is refused before decoding.
        const ScopedImageSizeLimit limit(entry.width, entry.height);
        png.loadFromData(data); // alpha is already drawn over white
    }
    if (png.width() != entry.width || png.height() != entry.height) {
        throw EInvalidGraphic("Invalid icon image: its size differs from the icon directory");
    }
    const std::unique_ptr<Bitmap> source = png.toSourceBitmap();
    return atIconSize(source->width(), source->height(),
                      [&](int x, int y) { return source->pixel(x, y); });
}

// Drawn as the desktop draws an icon over white: with alpha when the entry has any,
// otherwise white AND mask XOR colour.
Bitmap drawDibEntry(std::span<const std::uint8_t> data) {
    // The header counts the mask's rows too.
    const ScopedImageSizeLimit limit(kMaxIconSide, 2 * kMaxIconSide);
    const IconDib dib = readIconDib(data);
    const bool useAlpha =
        std::any_of(dib.alpha.begin(), dib.alpha.end(), [](std::uint8_t a) { return a != 0; });
    if (!useAlpha && dib.mask.empty()) {
        throw EInvalidGraphic("Invalid icon image: the mask is missing");
    }
    const int width = dib.image.width();
    return atIconSize(width, dib.image.height(), [&](int x, int y) {
        const Color c = dib.image.pixel(x, y);
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        if (useAlpha) {
            const std::uint8_t a = dib.alpha[i];
            return makeColor(blendOverWhite(redOf(c), a), blendOverWhite(greenOf(c), a),
                             blendOverWhite(blueOf(c), a));
        }
        return dib.mask[i] ? (c ^ kWhite) : c;
    });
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
    Bitmap image = hasPngSignature(bytes) ? drawPngEntry(bytes, entry) : drawDibEntry(bytes);
    entries_ = std::move(entries);
    setImage(std::move(image));
}

} // namespace pelmora
