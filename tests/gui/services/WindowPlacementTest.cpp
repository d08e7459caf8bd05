// Where windows go on the screen, and what size they get on a small one.
#include "gui/services/WindowPlacement.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Adds 8 pixels to a client's width (4 + 4) and 34 to its height (30 + 4), the difference between
// client and room in the cases below.
constexpr QMargins kFrame(4, 30, 4, 4); // a title bar and thin borders

// Both sizes are client sizes, while the room has to hold the frame too. The 585 × 425 opening
// just fits 593 × 459 (585 + 8, 425 + 34). In 500 × 380 both sides shrink, to 492 × 346. In 320 ×
// 240 only 312 × 206 would be left, so the minimum wins although it overflows the room.
TEST(WindowPlacement, AClientFitsTheRoomWithItsFrameAndNeverGoesBelowItsMinimum) {
    const QSize opening(585, 425), minimum(397, 330);
    const struct {
        const char* screen;
        QSize room;
        QSize client;
    } cases[] = {
        {"large", {1280, 800}, opening},
        {"just large enough", {593, 459}, opening},
        {"1280 × 800 at twice the scale", {640, 400}, {585, 366}},
        {"narrow and low", {500, 380}, {492, 346}},
        {"smaller than the minimum", {320, 240}, minimum},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittedClientSize(opening, minimum, c.room, kFrame), c.client) << c.screen;
    }
}

TEST(WindowPlacement, AFrameIsMovedOntoTheAreaAsLittleAsPossible) {
    // The area ends at x = 1280 and y = 800 (27 + 773). A 600 × 400 frame past both edges
    // therefore lands at 1280 - 600 = 680 and 800 - 400 = 400. A frame larger than the area cannot
    // satisfy both sides, and its top left corner takes precedence.
    const QRect area(0, 27, 1280, 773); // below a panel
    const struct {
        const char* where;
        QRect frame;
        QPoint placed;
    } cases[] = {
        {"inside", {100, 100, 600, 400}, {100, 100}},
        {"past the right edge", {900, 100, 600, 400}, {680, 100}},
        {"under the panel", {100, 0, 600, 400}, {100, 27}},
        {"past the bottom right", {1000, 700, 600, 400}, {680, 400}},
        {"larger than the area", {-50, -40, 1400, 900}, {0, 27}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placedWithin(c.frame, area), c.placed) << c.where;
    }
}

// Centred on the available area, frame included, and never above or left of it.
TEST(WindowPlacement, CentreOnScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    centreOnScreen(window);
    // The allowance of 2, summed over both axes, absorbs the rounding of centres to whole pixels.
    EXPECT_LE((window.frameGeometry().center() - area.center()).manhattanLength(), 2);

    // At 100 pixels more than the area each way, plain centring would start the window left of and
    // above it, so this reaches the limit at the top left corner.
    window.resize(area.size() + QSize(100, 100));
    centreOnScreen(window);
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

} // namespace
