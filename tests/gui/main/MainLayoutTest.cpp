// The main window's places as a function of its client size, without a display.
#include "gui/main/PelmoraUnitLayout.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace pelmora;

namespace {

// The places the window has always opened with: four columns of three groups 137 × 121,
// 7 pixels apart, and the five 2003 groups 137 × 73, 3 pixels apart, in a fifth column.
QRect openingGroup(TImgType t) {
    if (isMaker2003Only(t)) {
        return {584, 8 + 76 * (t - itBattle2), 137, 73};
    }
    const int index = t - itUncategorized;
    return {8 + 144 * (index / 3), 8 + 128 * (index % 3), 137, 121};
}

TEST(MainWindowLayout, TheOpeningSizeKeepsEveryPlace) {
    for (const bool fifthColumn : {false, true}) {
        SCOPED_TRACE(fifthColumn ? "with the fifth column" : "four columns");
        const int width = fifthColumn ? 729 : 585;
        const MainWindowLayout layout = mainWindowLayout({width, 425}, fifthColumn);
        for (int n = kFirstImgType; n <= kLastImgType; ++n) {
            const auto t = TImgType(n);
            EXPECT_EQ(layout.groups[std::size_t(n)], openingGroup(t)) << n;
            EXPECT_EQ(layout.lists[std::size_t(n)],
                      isMaker2003Only(t) ? QRect(8, 16, 121, 49) : QRect(8, 16, 121, 97))
                << n;
        }
        EXPECT_EQ(layout.maker2003Box, QRect(8, 400, 409, 17));
        EXPECT_EQ(layout.addButton, QRect(width - 161, 392, 73, 25));
        EXPECT_EQ(layout.performButton, QRect(width - 81, 392, 73, 25));
    }
}

// Checks that the groups of `types` stand in one line, `gap` apart, of sizes that differ by
// a pixel at most, from `begin` to `end`.
void expectEvenLine(const MainWindowLayout& layout, const std::vector<TImgType>& types, bool across,
                    int begin, int end, int gap) {
    int at = begin, smallest = end, largest = 0;
    for (const TImgType t : types) {
        const QRect g = layout.groups[std::size_t(t)];
        const int start = across ? g.left() : g.top();
        const int size = across ? g.width() : g.height();
        EXPECT_EQ(start, at) << "category " << int(t);
        at = start + size + gap;
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    }
    EXPECT_EQ(at - gap, end);
    EXPECT_LE(largest - smallest, 1);
}

// Any size, at the opening size or above it: the groups fill the area above the bottom row in
// even columns and rows, each list fills its group, and the bottom row keeps to the corners.
TEST(MainWindowLayout, TheGroupsShareAnySizeAndTheButtonsKeepToTheBottomRight) {
    const QSize sizes[] = {{585, 425},  {586, 426},   {729, 425}, {800, 600},
                           {1001, 707}, {1920, 1040}, {585, 364}, {600, 340}};
    for (const QSize client : sizes) {
        for (const bool fifthColumn : {false, true}) {
            SCOPED_TRACE(testing::Message() << client.width() << " × " << client.height()
                                            << (fifthColumn ? " with the fifth column" : ""));
            const MainWindowLayout layout = mainWindowLayout(client, fifthColumn);
            const int right = client.width() - 8, bottom = client.height() - 40;
            std::vector<TImgType> tops = {itUncategorized, itCharSet, itGameOver, itPicture};
            if (fifthColumn) {
                tops.push_back(itBattle2);
            } else {
                EXPECT_GE(layout.groups[itBattle2].left(), right) << "hidden at the edge";
            }
            expectEvenLine(layout, tops, true, 8, right, 7);
            expectEvenLine(layout, {itUncategorized, itBackdrop, itBattle}, false, 8, bottom, 7);
            expectEvenLine(layout, {itPicture, itSystem, itTitle}, false, 8, bottom, 7);
            expectEvenLine(layout, {itBattle2, itBattleCharSet, itBattleWeapon, itFrame, itSystem2},
                           false, 8, bottom, 3);
            for (int n = kFirstImgType; n <= kLastImgType; ++n) {
                const QSize group = layout.groups[std::size_t(n)].size();
                EXPECT_EQ(layout.lists[std::size_t(n)],
                          QRect(8, 16, group.width() - 16, group.height() - 24))
                    << n;
            }
            EXPECT_EQ(layout.performButton, QRect(right - 73, client.height() - 33, 73, 25));
            EXPECT_EQ(layout.addButton, layout.performButton.translated(-80, 0));
            EXPECT_EQ(layout.maker2003Box,
                      QRect(8, client.height() - 25, std::min(409, client.width() - 176), 17));
        }
    }
}

TEST(MainWindowLayout, ALargerClientGivesLargerLists) {
    const MainWindowLayout opening = mainWindowLayout({585, 425}, false);
    const MainWindowLayout larger = mainWindowLayout({1000, 700}, false);
    for (const TImgType t : {itUncategorized, itPicture, itTitle}) {
        EXPECT_GT(larger.lists[t].width(), opening.lists[t].width()) << int(t);
        EXPECT_GT(larger.lists[t].height(), opening.lists[t].height()) << int(t);
    }
    EXPECT_EQ(larger.performButton.bottomRight(), QPoint(1000 - 9, 700 - 9));
}

// At its smallest the window still shows two entries in every list, a few letters of each,
// and the bottom row side by side.
TEST(MainWindowLayout, TheSmallestClientShowsTwoEntriesInEveryList) {
    for (const bool fifthColumn : {false, true}) {
        const QSize smallest = minimumClientSize(fifthColumn);
        EXPECT_LT(smallest.width(), fifthColumn ? 729 : 585);
        EXPECT_LT(smallest.height(), 425);
        const MainWindowLayout layout = mainWindowLayout(smallest, fifthColumn);
        for (int n = kFirstImgType; n <= kLastImgType; ++n) {
            EXPECT_GE(layout.lists[std::size_t(n)].height(), 2 * kListItemHeight + 4) << n;
            EXPECT_GE(layout.lists[std::size_t(n)].width(), 70) << n;
        }
        EXPECT_LT(layout.maker2003Box.right(), layout.addButton.left());
        EXPECT_GE(layout.maker2003Box.width(), 200);
    }
    EXPECT_EQ(minimumClientSize(true).height(), minimumClientSize(false).height())
        << "the 2003 box keeps the height";
}

} // namespace
