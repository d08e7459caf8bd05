/*
 * Shows a picture with one colour made clear and reports left clicks on it. The picture is held as
 * 8-bit indices, and each change of picture or colour rebuilds the image that painting draws. The
 * widget takes the picture's size and draws it unscaled from the origin, so a click position is
 * also a pixel position.
 */
#include "import/TransChooseUnitImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pelmora {

TransparentImage::TransparentImage(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

void TransparentImage::setPicture(const Bitmap& picture) {
    picture_ = picture;
    // rebuildImage copies one byte per pixel as a palette index, so other formats are converted
    // first.
    if (picture_.pixelFormat() != PixelFormat::pf8bit) {
        picture_.setPixelFormat(PixelFormat::pf8bit);
    }
    picture_.setTransparent(true);
    rebuildImage();
}

void TransparentImage::setTransparentColor(Color color) {
    picture_.setTransparentColor(color);
    rebuildImage();
}

// Every palette entry of the transparent colour becomes clear, so all pixels of that
// colour vanish, whichever entry they use.
void TransparentImage::rebuildImage() {
    const int width = picture_.width();
    const int height = picture_.height();
    // The table covers all 256 values a byte can hold, so each index has a colour even when the
    // palette is shorter.
    QVector<QRgb> colours(256, qRgb(0, 0, 0)); // an index beyond the palette shows black
    const Palette& palette = picture_.palette();
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const Color c = std::size_t(i) < palette.size() ? palette[std::size_t(i)].color() : kBlack;
        colours[i] = c == picture_.transparentColor() ? qRgba(0, 0, 0, 0)
                                                      : qRgb(redOf(c), greenOf(c), blueOf(c));
    }
    image_ = QImage(width, height, QImage::Format_Indexed8);
    image_.setColorTable(colours);
    // Copied row by row because QImage pads its rows to four bytes: a row of 5 pixels takes 8.
    for (int y = 0; y < height; ++y) {
        std::copy_n(picture_.scanLine(y), width, image_.scanLine(y));
    }
    resize(width, height);
    update();
}

void TransparentImage::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

void TransparentImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // Qt sends the release to the widget where the button was pressed, even when the pointer has
    // since left it, so a release outside is dropped.
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        emit clicked(position);
    }
}

} // namespace pelmora
