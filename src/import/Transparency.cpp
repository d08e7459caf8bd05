#include "import/Transparency.h"

#include <utility>

namespace pelmora {

void MoveTransparentToFront(Bitmap& working) {
    if (working.palette().empty()) {
        return;
    }
    std::vector<PaletteEntry> entries = working.palette().entries();
    const int k = working.palette().nearestIndex(working.transparentColor());
    if (k > 0) {
        std::swap(entries[0], entries[std::size_t(k)]);
    }
    // Setting the palette also when nothing moved: pixels of a repeated colour then
    // take its lowest index.
    working.setPalette(Palette(std::move(entries)));
}

} // namespace pelmora
