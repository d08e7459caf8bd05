#pragma once

#include "catalogue/SheetLayouts.h"
#include "colour/AreaResample.h"

namespace pelmora {

// Draws each frame of `sheet`, laid out as `layout`, into its cell of `canvas` (the
// resource, see-through where nothing is drawn), in the same place of the grid. A face is
// its frame scaled down whole. A character frame whose columns beside its cell's width are
// see-through keeps its middle columns unchanged; the other frames of a character are
// scaled down together (one scale and place for all, so that it does not jump as it walks),
// its figure fitted to the cell, bottom-aligned and centred.
void arrangeSheet(MaskedPicture sheet, const SheetLayout& layout, MaskedCanvas canvas);

} // namespace pelmora
