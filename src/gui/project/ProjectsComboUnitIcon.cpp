/*
 * Turns an icon image taken from a program file into a Qt image, and that into a pixmap of fixed
 * size. PNG data is decoded as it is; other data is first wrapped in an icon file header built in
 * memory.
 */
#include "gui/project/ProjectsComboUnitIcon.h"

#include <QByteArray>
#include <QPainter>

namespace pelmora {

namespace {

// Low byte first, as the .ico format wants it: 0x1234 is written as 34 12.
void put16(QByteArray& out, unsigned value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// An .ico file holding just this one image, for Qt's icon reader.
QByteArray singleImageIco(const PeIconImage& icon) {
    // The 6-byte directory plus its single 16-byte entry, so the image data starts at offset 22.
    constexpr std::uint32_t kHeaderSize = 6 + 16;
    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, 1);
    ico.append(char(icon.width & 0xFF)); // 256 is stored as 0
    ico.append(char(icon.height & 0xFF));
    // The colour count: 4 bits give 16, while 8 bits or more are stored as 0.
    ico.append(char(icon.bitCount < 8 ? 1 << icon.bitCount : 0));
    ico.append(char(0));
    put16(ico, 1);
    put16(ico, unsigned(icon.bitCount));
    put32(ico, std::uint32_t(icon.data.size()));
    put32(ico, kHeaderSize);
    ico.append(reinterpret_cast<const char*>(icon.data.data()), qsizetype(icon.data.size()));
    return ico;
}

} // namespace

QImage projectIconImage(const PeIconImage& icon) {
    if (icon.png) {
        return QImage::fromData(icon.data.data(), int(icon.data.size()), "PNG");
    }
    const QByteArray ico = singleImageIco(icon);
    return QImage::fromData(ico, "ICO");
}

QPixmap iconListPixmap(const std::optional<PeIconImage>& icon, int side) {
    QPixmap pixmap(side, side);
    // A new pixmap's pixels are undefined, so this must come before drawing and also serves as the
    // result when there is no image.
    pixmap.fill(Qt::transparent);
    const QImage image = icon ? projectIconImage(*icon) : QImage();
    if (!image.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), image);
    }
    return pixmap;
}

} // namespace pelmora
