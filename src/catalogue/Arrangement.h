#pragma once

#include "catalogue/ImgTypes.h"
#include "catalogue/SheetLayouts.h"

#include <cstdint>
#include <string_view>

namespace pelmora {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// The largest size within `bounds` with the aspect of a picture of `width` x `height`, each
// side at least one pixel.
PixelSize scaledWithin(int width, int height, PixelSize bounds);

// The size a picture too large for `rule` is scaled down to: the rule's one size, else the
// largest within its bounds that keeps the picture's aspect, widened to its least size and
// with its height on its step.
PixelSize fitSize(const SizeRule& rule, int width, int height);

// What a category makes of a file whose size it does not take as it is.
struct Arrangement {
    enum Kind : std::uint8_t {
        asItIs, // the category takes it, or nothing makes it fit
        sheet,  // a sheet of a newer maker's layout, made the category's resource
        fitted, // a picture too large for the category, scaled down to fit it
    };
    Kind kind = asItIs;
    const SheetLayout* layout = nullptr; // of a sheet
    PixelSize size;                      // what it becomes
    // A fitted picture whose size keeps its aspect is scaled whole; otherwise the fit mode
    // says whether it is contained with a margin or covers the size, cut.
    bool keepsAspect = false;
};

// The arrangement that makes a file of this size and name a resource of `category`: the
// sheet it is where its layout becomes that category, else the picture fitted where it is
// too large for it (up to kMaxFitSide), else as it is: also wherever the category takes it
// as it is, and where it is a sheet or an exact resource of another kind.
Arrangement arrangementFor(TImgType category, int width, int height, std::string_view fileName);

} // namespace pelmora
