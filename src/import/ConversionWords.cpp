/*
 * Words a decision for display from its fields alone, so a dry run needs no pixels.
 */
#include "import/ConversionWords.h"

#include "import/TransparentChoice.h"

namespace pelmora {

std::string transparentText(const ConversionDecision& decision) {
    switch (decision.indexZero) {
    case IndexZero::noPixel:
        return "none";
    case IndexZero::seeThroughAndColor:
        return "see-through+" + colorName(decision.entryZero);
    // Both give the bare colour, colorPixels even where no pixel has it.
    case IndexZero::ownSeeThrough:
    case IndexZero::colorPixels:
        break;
    }
    return colorName(decision.entryZero);
}

const char* colorsText(const ConversionDecision& decision) {
    return decision.exact() ? "exact" : "reduced";
}

} // namespace pelmora
