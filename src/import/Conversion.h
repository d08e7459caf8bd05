#pragma once

#include "import/ChooserOffer.h"
#include "import/ImportSettings.h"
#include "import/SourceImage.h"
#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// What palette index 0 of an output holds: the pixels the game leaves out.
enum class IndexZero : std::uint8_t {
    ownSeeThrough,      // the source's own see-through pixels and no other (`fromSource`)
    colorPixels,        // every pixel of entry 0's colour, maybe none (a chosen colour)
    seeThroughAndColor, // the source's own see-through pixels and every pixel of entry 0's
                        // colour (a chosen colour with an alpha source)
    noPixel, // none: entry 0 holds a colour no pixel has (`fromSource`, nothing of its own)
};

// What a conversion makes of a source, without its pixels: what a dry run shows.
struct ConversionDecision {
    IndexZero indexZero = IndexZero::noPixel;
    Color entryZero = kBlack; // palette entry 0 exactly as written
    // The palette the shown colours were reduced to; nothing when they are kept exactly.
    std::optional<TPaletteQuality> reducedWith;

    bool exact() const { return !reducedWith.has_value(); }
};

// A source's conversion, decided once: the decision and the 8-bit working bitmap that
// carries it out, which is only encoded after.
struct Conversion {
    ConversionDecision decision;
    std::unique_ptr<Bitmap> working;
    // For `choose`: what the chooser offers, the working bitmap showing its start. Entry 0
    // is settled, and the decision's entry 0 known, only once it is answered (settleChooser).
    std::optional<ChooserOffer> chooser;
};

// Converts a source as the settings say. The shown colours stay exactly when they fit and
// the settings keep them; otherwise the image is reduced. Index 0 holds the source's own
// see-through pixels for `fromSource`. For a chosen colour it holds the see-through pixels
// of a source with alpha and exactly the pixels of that colour, in entry 0 of exactly that
// colour; only a source without alpha that keeps its colours or is reduced to the classic
// palette gives the chosen colour's place to its nearest palette colour, with all of that
// colour's pixels. A given colour is flagged as transparent. For `choose`, a source with a
// transparency of its own starts as `fromSource` converts it, any other from the first
// entry's colour. The source is consumed.
Conversion decideConversion(SourceImage source, const ImportSettings& settings);

// For `choose`, once the chooser is answered: what it confirmed, or its start where it was
// closed. Only a confirmed colour is flagged as transparent. Leaves a settled conversion
// alone.
void settleChooser(Conversion& conversion, std::optional<ChooserAnswer> confirmed);

// What a source becomes when nobody is asked: decideConversion, the chooser's start kept,
// encoded in the chosen file type; nothing when no writer handles it.
std::optional<std::vector<std::uint8_t>> convertSourceImage(SourceImage source,
                                                            const ImportSettings& settings);

} // namespace pelmora
