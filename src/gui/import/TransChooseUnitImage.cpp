/*
 * Draws the image with its left-out pixels clear and turns mouse and keyboard picks into pixel
 * positions. A pick is only reported through clicked(); the listener can ask answerAt() what it
 * means and hand the answer back through setAnswer(), which rebuilds the drawn image.
 * rebuildImage() and leftOut() apply the same rules, one to the whole picture and one to a single
 * pixel, so a change to either must be matched in the other. Changes of the cursor or the answer
 * end in cursorShowsOther(), which announces the cursor's text.
 */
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

void TransparentImage::setPicture(const Bitmap& picture, const ChooserOffer& offer) {
    picture_ = picture;
    // rebuildImage() reads each row as one index byte per pixel into a table of 256 colors.
    if (picture_.pixelFormat() != PixelFormat::pf8bit) {
        picture_.setPixelFormat(PixelFormat::pf8bit);
    }
    const auto fits = [&](const SeeThroughMask& mask) {
        return mask.width() == picture.width() && mask.height() == picture.height();
    };
    offer_ = offer;
    // A mask of another size is dropped, because rebuildImage() reads its rows over the picture's
    // full width and height without a check.
    if (!fits(offer_.always)) {
        offer_.always = {};
    }
    if (!fits(offer_.own)) {
        offer_.own = {};
    }
    // The answer and the cursor are set before rebuildImage(), which draws by the one and
    // announces the text at the other; a cursor left from a larger picture could lie outside this
    // one.
    answer_ = offer_.start;
    cursor_ = QPoint(0, 0);
    rebuildImage();
}

void TransparentImage::setAnswer(const ChooserAnswer& answer) {
    if (answer != answer_) {
        answer_ = answer;
        rebuildImage();
    }
}

bool TransparentImage::inside(QPoint position) const {
    return position.x() >= 0 && position.y() >= 0 && position.x() < picture_.width() &&
           position.y() < picture_.height();
}

bool TransparentImage::marked(const SeeThroughMask& mask, QPoint position) {
    // An empty mask marks nothing. Callers test inside() first, and masks that are kept have the
    // picture's size, so the position is in range.
    return !mask.empty() && mask.at(position.x(), position.y());
}

std::optional<ChooserAnswer> TransparentImage::answerAt(QPoint position) const {
    if (!inside(position)) {
        return std::nullopt;
    }
    // Tested before the color, so clicking a masked red pixel does not choose red. The noColor
    // answer fits where no own transparency is offered, as it still leaves out the pixels of the
    // always mask.
    if (marked(offer_.always, position) || marked(offer_.own, position)) {
        // No colour of its own: what the file leaves out by itself.
        return ChooserAnswer{offer_.offersOwn() ? ChooserAnswer::ownTransparency
                                                : ChooserAnswer::noColor};
    }
    return ChooserAnswer{ChooserAnswer::oneColor, picture_.pixel(position.x(), position.y())};
}

bool TransparentImage::leftOut(QPoint position) const {
    if (!inside(position)) {
        return false;
    }
    switch (answer_.kind) {
    case ChooserAnswer::ownTransparency:
        return marked(offer_.always, position) || marked(offer_.own, position);
    case ChooserAnswer::noColor:
        return marked(offer_.always, position);
    case ChooserAnswer::oneColor:
        break;
    }
    // Under a chosen color the own mask does not count: its pixels stay visible unless they have
    // that color or the always mask marks them too.
    return marked(offer_.always, position) ||
           picture_.pixel(position.x(), position.y()) == answer_.color;
}

QString TransparentImage::cursorText() const {
    if (picture_.width() == 0) {
        return {};
    }
    QString text = QStringLiteral("Pixel %1, %2: ").arg(cursor_.x()).arg(cursor_.y());
    const Color c = picture_.pixel(cursor_.x(), cursor_.y());
    // leftOut() is also true for the chosen color, so that case is told apart here and keeps its
    // color name in the text.
    const bool colorChosen = answer_.kind == ChooserAnswer::oneColor && c == answer_.color;
    if (leftOut(cursor_) && !colorChosen) {
        return text + QStringLiteral("see-through");
    }
    text += QString::fromStdString(colorName(c));
    return colorChosen ? text + QStringLiteral(", transparent") : text;
}

void TransparentImage::moveCursor(QPoint position) {
    // At x = 316 in a picture 320 wide, Shift+Right asks for 324 and gets 319. The inner max keeps
    // the upper bound at 0 for an empty picture, since std::clamp needs ordered bounds.
    cursor_ = QPoint(std::clamp(position.x(), 0, std::max(picture_.width() - 1, 0)),
                     std::clamp(position.y(), 0, std::max(picture_.height() - 1, 0)));
    update();
    cursorShowsOther();
}

void TransparentImage::cursorShowsOther() {
    const QString text = cursorText();
    // The accessible description doubles as the record of the last text told, so an unchanged text
    // is not announced again.
    if (holdNews_ || text == accessibleDescription()) {
        return;
    }
    setAccessibleDescription(text);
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
        // Returns without accepting, so that keys such as Esc can go on to the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted keys stop here; otherwise the arrows would also scroll the area and Enter would
    // also press the dialog's default button.
    event->accept();
}

// The ring is drawn only with the focus, so gaining or losing it needs a repaint.
void TransparentImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TransparentImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// A chosen colour's palette entries all become clear, so all pixels of that colour vanish,
// whichever entry they use; so do the pixels the masks of the answer mark.
void TransparentImage::rebuildImage() {
    const int width = picture_.width();
    const int height = picture_.height();
    QVector<QRgb> colors(256, qRgb(0, 0, 0)); // an index beyond the palette shows black
    const Palette& palette = picture_.palette();
    const bool byColor = answer_.kind == ChooserAnswer::oneColor;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const Color c = std::size_t(i) < palette.size() ? palette[std::size_t(i)].color() : kBlack;
        // If entries 3 and 17 hold the same chosen color, both become clear. Choosing black also
        // clears the entries beyond the palette.
        colors[i] = byColor && c == answer_.color ? qRgba(0, 0, 0, 0)
                                                  : qRgb(redOf(c), greenOf(c), blueOf(c));
    }
    const SeeThroughMask& always = offer_.always;
    // Under the other two answers the pixels of the own mask are drawn like the rest.
    const SeeThroughMask* own = answer_.kind == ChooserAnswer::ownTransparency && offer_.offersOwn()
                                    ? &offer_.own
                                    : nullptr;
    // QImage starts with undefined contents; the loops below write each pixel.
    image_ = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* indices = picture_.scanLine(y);
        const std::uint8_t* hidden = always.empty() ? nullptr : always.row(y);
        const std::uint8_t* ownHidden = own ? own->row(y) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool clear = (hidden && hidden[x]) || (ownHidden && ownHidden[x]);
            out[x] = clear ? qRgba(0, 0, 0, 0) : colors[indices[x]];
        }
    }
    // The widget is as large as the picture, so its coordinates are pixel positions and the scroll
    // area gets the right range.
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
    // A one-pixel pen draws one pixel beyond the given size. With the cursor at 10, 10 the white
    // ring spans 8 to 12 and the black one 9 to 11, leaving the pixel itself uncovered.
    painter.drawRect(QRect(cursor_ - QPoint(2, 2), QSize(4, 4)));
    painter.setPen(Qt::black);
    painter.drawRect(QRect(cursor_ - QPoint(1, 1), QSize(2, 2)));
}

void TransparentImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        // Moving the cursor and the answer that clicked() may bring back would each announce a
        // text. Holding both gives one message after the pick, such as the color with ",
        // transparent", and it still comes when only the cursor moved.
        holdNews_ = true;
        moveCursor(position);
        emit clicked(position);
        holdNews_ = false;
        cursorShowsOther();
    }
}

} // namespace pelmora
