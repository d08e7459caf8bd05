#include "gui/main/PelmoraUnitLayout.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 7;            // between the columns, and between the rows of the grid
constexpr int kFifthColumnGap = 3; // between the five smaller groups of the fifth column
constexpr int kBottomRow = 40;     // below the groups
constexpr int kGridColumns = 4;
constexpr int kGridRows = 3;
// The rows of the fifth column, which the 2003 categories fill.
constexpr int fifthColumnRows() {
    int rows = 0;
    for (const ImgTypeRow& row : kImgTypeTable) {
        rows += row.type != itNone && row.column == kGridColumns ? 1 : 0;
    }
    return rows;
}
constexpr int kFifthColumnRows = fifthColumnRows();
// A list inside its group: below the caption, clear of the group's edges.
constexpr int kListLeft = 8;
constexpr int kListTop = 16;
constexpr int kListBottom = 8;

constexpr QSize kButton(73, 25);
constexpr int kButtonAbove = 33; // from the button's top to the client's bottom edge
constexpr int kBoxAbove = 25;
constexpr int kBoxHeight = 17;
constexpr int kBoxWidest = 409;

// Two entries and the list's frame; and a group wide enough for a few letters of a name.
constexpr int kSmallestList = 2 * kListItemHeight + 4;
constexpr int kNarrowestGroup = 90;

struct Span {
    int begin;
    int size;
};

// Slice `index` of `count` equal slices of `length` pixels from `start`, `gap` apart. The
// rounding is spread over the slices, so that the last one ends where `length` does.
Span slice(int start, int length, int gap, int count, int index) {
    const int pitch = length + gap;
    const int begin = start + index * pitch / count;
    return {begin, start + (index + 1) * pitch / count - gap - begin};
}

// Column `index`; a hidden fifth column sits one column on from the fourth.
Span column(QSize client, bool fifthColumn, int index) {
    const int count = fifthColumn ? kGridColumns + 1 : kGridColumns;
    const int length = client.width() - 2 * kMargin;
    if (index < count) {
        return slice(kMargin, length, kGap, count, index);
    }
    const Span fourth = slice(kMargin, length, kGap, count, kGridColumns - 1);
    return {fourth.begin + fourth.size + kGap, fourth.size};
}

// At the column and row its category's row gives; the fifth column's rows are lower.
QRect groupRect(QSize client, bool fifthColumn, TImgType t) {
    const ImgTypeRow& place = imgTypeRow(t);
    const int length = client.height() - kMargin - kBottomRow;
    const bool fifth = place.column == kGridColumns;
    const Span x = column(client, fifthColumn, place.column);
    const Span y = fifth ? slice(kMargin, length, kFifthColumnGap, kFifthColumnRows, place.row)
                         : slice(kMargin, length, kGap, kGridRows, place.row);
    return {x.begin, y.begin, x.size, y.size};
}

QRect listRect(const QRect& group) {
    return {kListLeft, kListTop, group.width() - 2 * kListLeft,
            group.height() - kListTop - kListBottom};
}

} // namespace

GroupNames groupNames(TImgType t) {
    const std::string_view name = imgTypeRow(t).widgetStem;
    const QString stem = QString::fromLatin1(name.data(), qsizetype(name.size()));
    return {stem + QStringLiteral("Grp"), stem + QStringLiteral("List")};
}

MainWindowLayout mainWindowLayout(QSize client, bool fifthColumn) {
    MainWindowLayout layout;
    for (int n = kFirstImgType; n <= kLastImgType; ++n) {
        const QRect group = groupRect(client, fifthColumn, TImgType(n));
        layout.groups[std::size_t(n)] = group;
        layout.lists[std::size_t(n)] = listRect(group);
    }
    const int buttonTop = client.height() - kButtonAbove;
    layout.performButton = {QPoint(client.width() - kMargin - kButton.width(), buttonTop), kButton};
    layout.addButton = layout.performButton.translated(-kButton.width() - kGap, 0);
    const int boxWidth = std::min(kBoxWidest, layout.addButton.left() - kGap - kMargin);
    layout.maker2003Box = {kMargin, client.height() - kBoxAbove, boxWidth, kBoxHeight};
    return layout;
}

QSize minimumClientSize(bool fifthColumn) {
    const int columns = fifthColumn ? kGridColumns + 1 : kGridColumns;
    // The fifth column's groups are the lowest; the height stays when the column comes on.
    const int group = kSmallestList + kListTop + kListBottom;
    return {2 * kMargin + columns * kNarrowestGroup + (columns - 1) * kGap,
            kMargin + kFifthColumnRows * group + (kFifthColumnRows - 1) * kFifthColumnGap +
                kBottomRow};
}

} // namespace pelmora
