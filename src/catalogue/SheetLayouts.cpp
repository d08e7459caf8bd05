/*
 * Looks a sheet up by exact size and, for single characters, a leading '$'.
 */
#include "catalogue/SheetLayouts.h"

namespace pelmora {

const SheetLayout* findSheetLayout(int width, int height, std::string_view fileName) {
    const bool marked = fileName.starts_with('$');
    for (const SheetLayout& layout : kSheetLayouts) {
        // At 96 x 128, "$hero.png" matches but "hero.png" does not.
        if (layout.width == width && layout.height == height &&
            (marked || !layout.markedByDollar)) {
            return &layout;
        }
    }
    return nullptr;
}

} // namespace pelmora
