#pragma once

#include "catalogue/Arrangement.h"
#include "import/FitModes.h"
#include "import/SourceImage.h"

#include <string>

namespace pelmora {

// The source a file becomes once its category arranges it (`plan`, not asItIs): a picture
// of the category's size in its own colours, whose see-through pixels are those the area
// filter leaves see-through of the source's own (its alpha, transparency record or indexed
// entry 0), and the ground where nothing is drawn: see-through, or black and shown where
// the game draws index 0 as a colour (`opaqueGround`). Its pixels index no palette, so it
// keeps its see-through pixels as a source with alpha does, under every transparent
// choice; the colour its source gave entry 0 (its palette's or its key colour) stays the
// colour of entry 0.
SourceImage arrangedSource(SourceImage source, const Arrangement& plan, TFitMode fit,
                           bool opaqueGround);

// What arranging makes of a file of `width` x `height`, for the listing:
// "384x256 32x32 character sheet", "1000x1000 picture, cover".
std::string arrangedFrom(const Arrangement& plan, int width, int height, TFitMode fit);
// The same with what it becomes: "384x256 32x32 character sheet -> CharSet 288x256".
std::string arrangementText(const Arrangement& plan, int width, int height, TImgType category,
                            TFitMode fit);

} // namespace pelmora
