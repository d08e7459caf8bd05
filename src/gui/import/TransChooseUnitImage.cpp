#include "gui/import/TransChooseUnitImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pelmora {

TransparentImage::TransparentImage(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

void TransparentImage::setPicture(const Bitmap& picture, const SeeThroughMask& seeThrough) {
    picture_ = picture;
    const bool fits =
        seeThrough.width() == picture.width() && seeThrough.height() == picture.height();
    seeThrough_ = fits ? seeThrough : SeeThroughMask();
    if (picture_.pixelFormat() != PixelFormat::pf8bit) {
        picture_.setPixelFormat(PixelFormat::pf8bit);
    }
    picture_.setTransparent(true);
    rebuildImage();
}

bool TransparentImage::seeThrough(QPoint position) const {
    return !seeThrough_.empty() && position.x() >= 0 && position.y() >= 0 &&
           position.x() < seeThrough_.width() && position.y() < seeThrough_.height() &&
           seeThrough_.at(position.x(), position.y());
}

void TransparentImage::setTransparentColor(Color color) {
    picture_.setTransparentColor(color);
    rebuildImage();
}

// Every palette entry of the transparent colour becomes clear, so all pixels of that
// colour vanish, whichever entry they use; so do the pixels the mask marks.
void TransparentImage::rebuildImage() {
    const int width = picture_.width();
    const int height = picture_.height();
    QVector<QRgb> colors(256, qRgb(0, 0, 0)); // an index beyond the palette shows black
    const Palette& palette = picture_.palette();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const Color c = std::size_t(i) < palette.size() ? palette[std::size_t(i)].color() : kBlack;
        colors[i] = c == picture_.transparentColor() ? qRgba(0, 0, 0, 0)
                                                     : qRgb(redOf(c), greenOf(c), blueOf(c));
    }
    image_ = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* indices = picture_.scanLine(y);
        const std::uint8_t* hidden = seeThrough_.empty() ? nullptr : seeThrough_.row(y);
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = hidden && hidden[x] ? qRgba(0, 0, 0, 0) : colors[indices[x]];
        }
    }
    resize(width, height);
    update();
}

void TransparentImage::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

void TransparentImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        emit clicked(position);
    }
}

} // namespace pelmora
