#pragma once

class QWidget;

namespace pelmora {

// Moves a window so that its centre lies on the centre of `owner`.
void centreOn(QWidget& window, const QWidget& owner);
// Moves a window to the centre of the screen it is on.
void centreOnScreen(QWidget& window);

} // namespace pelmora
