#include "gui/services/BitmapImage.h"

#include "platform/Bitmap.h"

#include <cstring>

namespace pelmora {

namespace {

QRgb opaque(Color c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

QImage indexedImage(const Bitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const PaletteEntry& entry : bitmap.palette().entries()) {
        const Color c = entry.color();
        table.append(bitmap.transparent() && c == bitmap.transparentColor() ? qRgba(0, 0, 0, 0)
                                                                            : opaque(c));
    }
    table.resize(256, qRgb(0, 0, 0)); // an index beyond the palette shows black
    image.setColorTable(table);
    for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.scanLine(y), std::size_t(bitmap.width()));
    }
    return image;
}

QImage trueColorImage(const Bitmap& bitmap) {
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
    return bitmap.pixelFormat() == PixelFormat::pf8bit ? indexedImage(bitmap)
                                                       : trueColorImage(bitmap);
}

} // namespace pelmora
