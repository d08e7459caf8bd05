#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pelmora {

// Moves a window so that its centre lies on the centre of `owner`.
void centreOn(QWidget& window, const QWidget& owner);
// Moves a window to the centre of the available area of the screen it is on.
void centreOnScreen(QWidget& window);
// Moves a window as little as needed to bring it onto its screen's available area.
void keepOnScreen(QWidget& window);
// Resizes a window to `wanted`, or less where its screen's available area is smaller, but
// never below its minimum size.
void resizeWithinScreen(QWidget& window, QSize wanted);

// The sizes and places behind these, for a window whose frame has the given margins.
// The largest client size up to `wanted` whose window fits into `room`; at least `minimum`.
QSize fittedClientSize(QSize wanted, QSize minimum, QSize room, QMargins frame);
// Where a window's `frame` goes to lie inside `area`, moved as little as possible. One
// larger than the area keeps its top left corner inside, with the title bar to hold it by.
QPoint placedWithin(const QRect& frame, const QRect& area);

} // namespace pelmora
