#pragma once

#include "catalogue/ImgTypes.h"

#include <array>
#include <string_view>

namespace pelmora {

// How a frame of a sheet becomes its cell.
enum class FrameFit : std::uint8_t {
    wholeFrame, // scaled down whole (faces: an exact box of 2 x 2 or 3 x 3 pixels)
    figure,     // the middle columns kept where the sides are clear, else the figure scaled
};

// A sheet in the layout of the newer makers that becomes a 2000/2003 resource: a grid of
// frames, each of which becomes the cell at the same place of the resource's grid.
struct SheetLayout {
    std::string_view name; // as the listing says it
    int width = 0;         // the sheet's size
    int height = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    // The newer makers mark a file of one character with a leading '$'; its size alone is
    // too common to tell it.
    bool markedByDollar = false;
    TImgType target = itNone;
    int cellWidth = 0; // a frame's cell in the resource
    int cellHeight = 0;
    FrameFit fit = FrameFit::wholeFrame;

    int columns() const { return width / frameWidth; }
    int rows() const { return height / frameHeight; }
};

inline constexpr std::array<SheetLayout, 6> kSheetLayouts = {{
    // clang-format off
    {"32x32 character sheet", 384, 256, 32, 32, false, itCharSet, 24, 32, FrameFit::figure},
    {"48x48 character sheet", 576, 384, 48, 48, false, itCharSet, 24, 32, FrameFit::figure},
    {"32x32 single character", 96, 128, 32, 32, true, itCharSet, 24, 32, FrameFit::figure},
    {"48x48 single character", 144, 192, 48, 48, true, itCharSet, 24, 32, FrameFit::figure},
    {"96x96 face sheet", 384, 192, 96, 96, false, itFaceSet, 48, 48, FrameFit::wholeFrame},
    {"144x144 face sheet", 576, 288, 144, 144, false, itFaceSet, 48, 48, FrameFit::wholeFrame},
    // clang-format on
}};

// Every layout's frames fill its sheet, and their cells fit in its resource's one size.
constexpr bool everyLayoutFits() {
    for (const SheetLayout& layout : kSheetLayouts) {
        const SizeRule& size = imgTypeRow(layout.target).size;
        const int columns = layout.width / layout.frameWidth;
        const int rows = layout.height / layout.frameHeight;
        if (columns * layout.frameWidth != layout.width ||
            rows * layout.frameHeight != layout.height || !size.exact() ||
            columns * layout.cellWidth > size.maxWidth ||
            rows * layout.cellHeight > size.maxHeight) {
            return false;
        }
    }
    return true;
}
static_assert(everyLayoutFits(), "a sheet layout's frames must fill it and fit its resource");

// The layout of a file of this size and name; nullptr where it has none.
const SheetLayout* findSheetLayout(int width, int height, std::string_view fileName);

} // namespace pelmora
