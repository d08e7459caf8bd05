#include "import/SheetArrangement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace pelmora {

namespace {

// A character walks in 3 x 4 frames: three steps in each of four directions.
constexpr int kCharacterColumns = 3;
constexpr int kCharacterRows = 4;

struct Frame {
    PixelRect from; // in the sheet
    PixelRect cell; // in the resource
};

Frame frameAt(const SheetLayout& layout, int column, int row) {
    return {
        {column * layout.frameWidth, row * layout.frameHeight, layout.frameWidth,
         layout.frameHeight},
        {column * layout.cellWidth, row * layout.cellHeight, layout.cellWidth, layout.cellHeight}};
}

bool seeThrough(MaskedPicture sheet, int x, int y) {
    return !sheet.seeThrough.empty() && sheet.seeThrough.at(x, y);
}

// Whether the frame is as high as its cell and every column beside the cell's width, half
// on each side, is see-through.
// The columns of a frame beside its cell's width, on each side.
int sideColumns(const SheetLayout& layout) {
    return (layout.frameWidth - layout.cellWidth) / 2;
}

bool keepsMiddle(MaskedPicture sheet, const SheetLayout& layout, PixelRect frame) {
    const int side = sideColumns(layout);
    if (layout.frameHeight != layout.cellHeight ||
        2 * side != layout.frameWidth - layout.cellWidth) {
        return false;
    }
    for (int y = frame.y; y < frame.y + frame.height; ++y) {
        for (int i = 0; i < side; ++i) {
            if (!seeThrough(sheet, frame.x + i, y) ||
                !seeThrough(sheet, frame.x + frame.width - 1 - i, y)) {
                return false;
            }
        }
    }
    return true;
}

// The box round shown pixels, in a frame's own coordinates.
struct ShownBox {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = 0; // past the last column and row
    int bottom = 0;

    bool empty() const { return right <= left; }
    // Joins the shown pixels of `frame` to the box.
    void join(MaskedPicture sheet, PixelRect frame) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (!seeThrough(sheet, frame.x + x, frame.y + y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
    }
};

// The frames of one character that are scaled: their figure, as one box centred on the
// frame's middle column, fitted to the cell (never enlarged), bottom-aligned and centred.
void scaleFigures(MaskedPicture sheet, const SheetLayout& layout, const std::vector<Frame>& frames,
                  MaskedCanvas canvas) {
    ShownBox box;
    for (const Frame& frame : frames) {
        box.join(sheet, frame.from);
    }
    if (box.empty()) {
        return; // nothing shown: the cells stay see-through
    }
    const double middle = layout.frameWidth / 2.0;
    const double half = std::max(middle - box.left, box.right - middle);
    const int boxHeight = box.bottom - box.top;
    const double scale =
        std::min({1.0, layout.cellWidth / (2 * half), double(layout.cellHeight) / boxHeight});
    const int width = std::clamp(int(std::lround(2 * half * scale)), 1, layout.cellWidth);
    const int height = std::clamp(int(std::lround(boxHeight * scale)), 1, layout.cellHeight);
    for (const Frame& frame : frames) {
        const AreaRect from{frame.from.x + middle - half, double(frame.from.y + box.top), 2 * half,
                            double(boxHeight)};
        resampleArea(sheet, from, canvas,
                     {frame.cell.x + (layout.cellWidth - width) / 2,
                      frame.cell.y + layout.cellHeight - height, width, height});
    }
}

// One character's frames, from its top-left frame.
void arrangeCharacter(MaskedPicture sheet, const SheetLayout& layout, int column, int row,
                      MaskedCanvas canvas) {
    std::vector<Frame> scaled;
    for (int r = row; r < row + kCharacterRows; ++r) {
        for (int c = column; c < column + kCharacterColumns; ++c) {
            const Frame frame = frameAt(layout, c, r);
            if (!keepsMiddle(sheet, layout, frame.from)) {
                scaled.push_back(frame);
                continue;
            }
            const int side = sideColumns(layout);
            resampleArea(sheet,
                         {double(frame.from.x + side), double(frame.from.y),
                          double(layout.cellWidth), double(layout.cellHeight)},
                         canvas, frame.cell);
        }
    }
    scaleFigures(sheet, layout, scaled, canvas);
}

} // namespace

void arrangeSheet(MaskedPicture sheet, const SheetLayout& layout, MaskedCanvas canvas) {
    if (layout.fit == FrameFit::wholeFrame) {
        for (int r = 0; r < layout.rows(); ++r) {
            for (int c = 0; c < layout.columns(); ++c) {
                const Frame frame = frameAt(layout, c, r);
                resampleArea(sheet,
                             {double(frame.from.x), double(frame.from.y), double(frame.from.width),
                              double(frame.from.height)},
                             canvas, frame.cell);
            }
        }
        return;
    }
    for (int r = 0; r + kCharacterRows <= layout.rows(); r += kCharacterRows) {
        for (int c = 0; c + kCharacterColumns <= layout.columns(); c += kCharacterColumns) {
            arrangeCharacter(sheet, layout, c, r, canvas);
        }
    }
}

} // namespace pelmora
