#include "cli/ListingWords.h"

namespace pelmora {

std::string categoryName(TImgType type) {
    return type == itUncategorized ? "Uncategorized" : std::string(imgTypeFolder(type));
}

std::string transparentText(const ConversionDecision& decision) {
    switch (decision.indexZero) {
    case IndexZero::noPixel:
        return "none";
    case IndexZero::seeThroughAndColor:
        return "see-through+" + colorName(decision.entryZero);
    case IndexZero::ownSeeThrough:
    case IndexZero::colorPixels:
        break;
    }
    return colorName(decision.entryZero);
}

const char* colorsText(const ConversionDecision& decision) {
    return decision.exact() ? "exact" : "reduced";
}

const char* outcomeName(ImportOutcome::Kind kind) {
    switch (kind) {
    case ImportOutcome::Imported:
        return "imported";
    case ImportOutcome::Planned:
        return "planned";
    case ImportOutcome::Uncategorized:
        return "uncategorized";
    case ImportOutcome::Rejected:
        return "rejected";
    case ImportOutcome::NotExported:
    case ImportOutcome::Failed:
        break;
    }
    return "failed";
}

} // namespace pelmora
