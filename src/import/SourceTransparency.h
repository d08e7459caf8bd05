#pragma once

#include "imagefile/Picture.h"
#include "import/SourceImage.h"
#include "import/TransparentChoice.h"

#include <optional>
#include <vector>

namespace pelmora {

// Notes the colour a source with a palette of its own (indexed PNG, BMP of 8 bits or fewer,
// GIF, XYZ) marks as transparent, a GIF's transparent index, else palette entry 0, and that
// index when the source bitmap keeps its palette. Leaves other sources alone.
void markPaletteTransparency(const TransparencyFacts& facts, SourceImage& source);

// The pixels of a source that must end at palette index 0 under a choice: those of its
// marked palette index for `fromSource`; empty when none are known.
std::vector<bool> pixelsToKeepTransparent(const SourceImage& source,
                                          const TransparentChoice& choice);

// The transparent colour a choice gives a source; nothing where it is the reduced
// palette's entry 0.
std::optional<Color> chosenTransparentColor(const SourceImage& source,
                                            const TransparentChoice& choice);

// The colour whose pixels join a source's own see-through pixels at index 0 under a choice
// other than `fromSource`, read from its straight colours: the key colour or black for
// `firstEntry` and the chooser's start; nothing for `topLeft` where that pixel is itself
// see-through, whose stored colour is nothing the artist drew.
std::optional<Color> colorToLeaveOut(const SourceImage& source, const TransparentChoice& choice);

} // namespace pelmora
