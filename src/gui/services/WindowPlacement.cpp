#include "gui/services/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pelmora {

static void moveCentreTo(QWidget& window, const QPoint& centre) {
    const QSize size = window.frameGeometry().size();
    window.move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
}

void centreOn(QWidget& window, const QWidget& owner) {
    moveCentreTo(window, owner.frameGeometry().center());
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        moveCentreTo(window, screen->availableGeometry().center());
    }
}

} // namespace pelmora
