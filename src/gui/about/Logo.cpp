/*
 * Paints a rounded badge on a transparent pixmap, then six tiles, a tray and an arrow, each over
 * what was drawn before.
 */
#include "gui/about/Logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace pelmora {

QPixmap programLogo() {
    QPixmap logo(128, 128);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x40, 0x6a));
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 14, 14);
    const QColor tiles[6] = {QColor(0xf2c14e), QColor(0xe06c4f), QColor(0x6fbf73),
                             QColor(0x6fa8dc), QColor(0xf2c14e), QColor(0xe06c4f)};
    // Column i % 3, row i / 3; a pitch of 32 leaves gaps of 8. Tile 4 lands at (52, 52).
    for (int i = 0; i < 6; ++i) {
        p.setBrush(tiles[i]);
        p.drawRect(20 + 32 * (i % 3), 20 + 32 * (i / 3), 24, 24);
    }
    QPainterPath tray;
    tray.moveTo(28, 92);
    tray.lineTo(100, 92);
    tray.lineTo(86, 106);
    tray.lineTo(42, 106);
    tray.closeSubpath();
    p.setBrush(QColor(0xd0, 0xe0, 0xf0));
    p.drawPath(tray);
    // The arrow into the tray, stroked as the installed SVG icon strokes it.
    p.setPen(QPen(QColor(0x30, 0x40, 0x6a), 6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(64, 78), QPointF(64, 98));
    // The tip meets the shaft's end at (64, 98), below the tray's top edge at 92. The pen has the
    // badge's colour, so the arrow appears as a cut-out in the tray.
    const QPointF head[] = {{54, 88}, {64, 98}, {74, 88}};
    p.drawPolyline(head, 3);
    return logo;
}

} // namespace pelmora
