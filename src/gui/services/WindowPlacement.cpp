/*
 * Places and sizes top-level windows by their outer frame, not just their client area. The window
 * functions gather the screen, size and margins from Qt, then leave the arithmetic to
 * fittedClientSize and placedWithin, which touch no window and work on plain rectangles. Without a
 * screen, centring and keeping on screen do nothing.
 */
#include "gui/services/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pelmora {

namespace {

// The title bar and borders a window manager is expected to add to a window that has not
// been shown yet: its real frame is known only once it is on screen.
constexpr QMargins kExpectedFrame(4, 32, 4, 4);

// Both rectangles use inclusive edges, so the differences are exact widths. Zero margins on a
// visible window are believed, as it may be frameless; on a hidden one they mean the frame is not
// yet known.
QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    return margins.isNull() && !window.isVisible() ? kExpectedFrame : margins;
}

const QScreen* screenOf(const QWidget& window) {
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

void moveCentreTo(QWidget& window, const QPoint& centre) {
    const QSize size = window.frameGeometry().size();
    window.move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

} // namespace

void centreOn(QWidget& window, const QWidget& owner) {
    moveCentreTo(window, owner.frameGeometry().center());
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = screenOf(window)) {
        // The position is arbitrary here, since moveCenter sets it; only the outer size matters.
        QRect frame(QPoint(), window.size().grownBy(frameMargins(window)));
        frame.moveCenter(screen->availableGeometry().center());
        window.move(placedWithin(frame, screen->availableGeometry()));
    }
}

void keepOnScreen(QWidget& window) {
    if (const QScreen* screen = screenOf(window)) {
        // pos() is where the frame begins.
        const QRect frame(window.pos(), window.size().grownBy(frameMargins(window)));
        window.move(placedWithin(frame, screen->availableGeometry()));
    }
}

void resizeWithinScreen(QWidget& window, QSize wanted) {
    const QScreen* screen = screenOf(window);
    window.resize(screen == nullptr
                      ? wanted
                      : fittedClientSize(wanted, window.minimumSize(),
                                         screen->availableGeometry().size(), frameMargins(window)));
}

// The minimum is applied last and so wins over the room. With 1000 x 800 wanted, room of 800 x 600
// and margins 4, 32, 4, 4, the result is 792 x 564.
QSize fittedClientSize(QSize wanted, QSize minimum, QSize room, QMargins frame) {
    return wanted.boundedTo(room.shrunkBy(frame)).expandedTo(minimum);
}

// The far edge is handled first, then the near one, so an oversized frame ends at the area's top
// left. In an area from 0 to 800 wide, a frame at 700 of width 300 moves to 500; one of width 900
// gets -100, then 0.
QPoint placedWithin(const QRect& frame, const QRect& area) {
    const int x = std::min(frame.left(), area.left() + area.width() - frame.width());
    const int y = std::min(frame.top(), area.top() + area.height() - frame.height());
    return {std::max(x, area.left()), std::max(y, area.top())};
}

} // namespace pelmora
