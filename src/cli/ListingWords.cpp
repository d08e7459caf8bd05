#include "cli/ListingWords.h"

namespace pelmora {

std::string categoryName(TImgType type) {
    return type == itUncategorized ? "Uncategorized" : std::string(imgTypeFolder(type));
}

const char* outcomeName(ImportOutcome::Kind kind) {
    switch (kind) {
    case ImportOutcome::Imported:
        return "imported";
    case ImportOutcome::Planned:
        return "planned";
    case ImportOutcome::Kept:
        return "kept";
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
