/*
 * Copies the program's bitmaps into Qt images that own their pixels, so the source may go away
 * afterwards. 8-bit bitmaps stay indexed, and see-through pixels are made by changing the colour
 * table; other formats are converted pixel by pixel. A source with a separate mask starts fully
 * transparent and gets its opaque pixels written in. Empty bitmaps give a null image.
 */
#include "gui/services/BitmapImage.h"

#include "colour/ColorPoint.h"
#include "imagefile/StraightImage.h"
#include "platform/Bitmap.h"

#include <cstring>

namespace pelmora {

namespace {

QRgb opaque(Color c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// `seeThrough(index, colour)` says which palette entries are left see-through.
template <class SeeThrough> QImage indexedImage(const Bitmap& bitmap, SeeThrough seeThrough) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const PaletteEntry& entry : bitmap.palette().entries()) {
        const Color c = entry.color();
        // table.size() is read before the append, so it is the index of the entry being added.
        table.append(seeThrough(table.size(), c) ? qRgba(0, 0, 0, 0) : opaque(c));
    }
    table.resize(256, qRgb(0, 0, 0)); // an index beyond the palette shows black
    image.setColorTable(table);
    // Copied row by row because a QImage pads its rows to 4 bytes: a row 5 pixels wide takes 8.
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.scanLine(y), std::size_t(bitmap.width()));
    }
    return image;
}

QImage trueColorImage(const Bitmap& bitmap) {
    // Only the transparent case needs an alpha channel; RGB32 ignores alpha.
    QImage image(bitmap.width(), bitmap.height(),
                 bitmap.transparent() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const Color c = bitmap.pixel(x, y);
            row[x] = bitmap.transparent() && c == bitmap.transparentColor() ? qRgba(0, 0, 0, 0)
                                                                            : opaque(c);
        }
    }
    return image;
}

} // namespace

QImage toQImage(const Bitmap& bitmap) {
    if (bitmap.empty()) {
        return {};
    }
    if (bitmap.pixelFormat() != PixelFormat::pf8bit) {
        return trueColorImage(bitmap);
    }
    // Goes by colour, not by index: if entries 0 and 7 both have the transparent colour, both
    // become see-through.
    return indexedImage(bitmap, [&](qsizetype, Color c) {
        return bitmap.transparent() && c == bitmap.transparentColor();
    });
}

QImage engineImage(const Bitmap& indexed, bool indexZeroSeeThrough) {
    if (indexed.empty() || indexed.pixelFormat() != PixelFormat::pf8bit) {
        return {};
    }
    // Goes by index alone, so another entry with the same colour as entry 0 stays opaque.
    return indexedImage(indexed,
                        [&](qsizetype index, Color) { return indexZeroSeeThrough && index == 0; });
}

QImage straightQImage(const StraightImage& straight) {
    const Bitmap& colors = straight.colors;
    if (colors.empty()) {
        return {};
    }
    QImage image(colors.width(), colors.height(), QImage::Format_ARGB32);
    // The loop below writes only the pixels it is handed; the rest keep this fill.
    image.fill(Qt::transparent);
    forEachOpaquePixel(colors, maskBytes(straight.seeThrough), [&](int x, int y, Color c) {
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = opaque(c);
    });
    return image;
}

} // namespace pelmora
