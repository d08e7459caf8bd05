#include "gui/preview/PreviewViews.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace pelmora {

namespace {

constexpr int kSwatch = 11; // side of a palette swatch, its 1-pixel gap included
constexpr int kSwatchesPerRow = 16;
constexpr int kEntries = 256;

// The usual sign for "nothing here": light and lighter grey squares.
QBrush checkerboard() {
    QPixmap tile(16, 16);
    tile.fill(QColor(255, 255, 255));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
    painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
    return QBrush(tile);
}

} // namespace

ZoomedImage::ZoomedImage(QWidget* parent) : QWidget(parent) {}

void ZoomedImage::setImage(QImage image) {
    image_ = std::move(image);
    updateGeometry();
    resize(sizeHint());
    update();
}

void ZoomedImage::setZoom(int zoom) {
    zoom_ = std::max(1, zoom);
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize ZoomedImage::sizeHint() const {
    return image_.size() * zoom_;
}

void ZoomedImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRect target(QPoint(0, 0), image_.size() * zoom_);
    painter.fillRect(target, checkerboard());
    // Without smooth transformation QPainter scales by repeating pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image_);
}

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PaletteView::setColors(QList<QRgb> colors) {
    colors_ = std::move(colors);
    update();
}

QSize PaletteView::sizeHint() const {
    return {kSwatchesPerRow * kSwatch + 1, kSwatchesPerRow * kSwatch + 1};
}

QRect PaletteView::swatch(int index) const {
    return {1 + (index % kSwatchesPerRow) * kSwatch, 1 + (index / kSwatchesPerRow) * kSwatch,
            kSwatch - 1, kSwatch - 1};
}

void PaletteView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // A slot past the file's palette (a compact PNG stops at its last entry in use) stays
    // an empty frame, so that the grid always shows all 256.
    painter.setPen(palette().color(QPalette::Mid));
    for (int i = 0; i < kEntries; ++i) {
        if (i < colors_.size()) {
            painter.fillRect(swatch(i), QColor(colors_[i]));
        } else {
            painter.drawRect(swatch(i).adjusted(0, 0, -1, -1));
        }
    }
    if (!colors_.isEmpty()) {
        // Entry 0 is what the game leaves out: a frame in both black and white shows on
        // any colour.
        const QRect zero = swatch(0).adjusted(-1, -1, 0, 0);
        painter.setPen(Qt::black);
        painter.drawRect(zero);
        painter.setPen(Qt::white);
        painter.drawRect(zero.adjusted(1, 1, -1, -1));
    }
}

// Each swatch names its entry and colour on hovering.
bool PaletteView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    for (int i = 0; i < kEntries; ++i) {
        if (swatch(i).contains(at)) {
            const QString colour = i < colors_.size() ? QColor(colors_[i]).name().toUpper()
                                                      : QStringLiteral("not in the file");
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               QStringLiteral("Entry %1: %2").arg(i).arg(colour), this);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace pelmora
