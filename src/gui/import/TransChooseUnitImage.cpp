#include "gui/import/TransChooseUnitImage.h"

#include "import/TransparentChoice.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pelmora {

TransparentImage::TransparentImage(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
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
    cursor_ = QPoint(0, 0);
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

QString TransparentImage::cursorText() const {
    if (picture_.width() == 0) {
        return {};
    }
    const Color c = picture_.pixel(cursor_.x(), cursor_.y());
    QString text = QStringLiteral("Pixel %1, %2: ").arg(cursor_.x()).arg(cursor_.y());
    if (seeThrough(cursor_)) {
        return text + QStringLiteral("see-through");
    }
    text += QString::fromStdString(colorName(c));
    return c == picture_.transparentColor() ? text + QStringLiteral(", transparent") : text;
}

void TransparentImage::moveCursor(QPoint position) {
    cursor_ = QPoint(std::clamp(position.x(), 0, std::max(picture_.width() - 1, 0)),
                     std::clamp(position.y(), 0, std::max(picture_.height() - 1, 0)));
    update();
    cursorShowsOther();
}

void TransparentImage::cursorShowsOther() {
    setAccessibleDescription(cursorText());
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    emit cursorChanged();
}

void TransparentImage::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 8 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(cursor_ - QPoint(step, 0));
        break;
    case Qt::Key_Right:
        moveCursor(cursor_ + QPoint(step, 0));
        break;
    case Qt::Key_Up:
        moveCursor(cursor_ - QPoint(0, step));
        break;
    case Qt::Key_Down:
        moveCursor(cursor_ + QPoint(0, step));
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked(cursor_);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TransparentImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TransparentImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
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
    cursorShowsOther();
}

// The keyboard's pixel cursor: a black ring inside a white one around the pixel, seen on
// any colour, while the picture has the focus.
void TransparentImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    if (!hasFocus() || image_.isNull()) {
        return;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.drawRect(QRect(cursor_ - QPoint(2, 2), QSize(4, 4)));
    painter.setPen(Qt::black);
    painter.drawRect(QRect(cursor_ - QPoint(1, 1), QSize(2, 2)));
}

void TransparentImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        moveCursor(position);
        emit clicked(position);
    }
}

} // namespace pelmora
