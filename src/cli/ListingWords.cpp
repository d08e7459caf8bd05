/*
 * Chooses the words for an outcome: a category's name, a one-word result and a sentence that
 * explains it. outcomeMessage goes by the kind of outcome and hands a rejected file on to
 * rejectionMessage, which goes by the cause of the refusal. Reasons about size are built from the
 * figures and the options; the rest are the run's own messages put through inEnglish.
 */
#include "cli/ListingWords.h"

#include "cli/EnglishMessage.h"
#include "cli/SizeReason.h"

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
    // NotExported and Failed both read "failed". With no default label, a compiler that warns
    // about switches can point out a kind added later.
    case ImportOutcome::Failed:
        break;
    }
    return "failed";
}

namespace {

std::string rejectionMessage(const ImportOutcome& r, std::optional<TImgType> category,
                             bool maker2003) {
    switch (r.refusal) {
    case FileClassification::tooLarge:
        return tooLargeReason(r.width, r.height, category);
    case FileClassification::invalidSize:
        return invalidSizeReason(r.width, r.height, category.value_or(itNone), maker2003);
    case FileClassification::notSupported:
        // The loader's message follows after a colon; when it is empty, the colon is left out too.
        return "not a supported image file" +
               (r.loaderMessage.empty() ? "" : ": " + inEnglish(r.loaderMessage));
    case FileClassification::accepted: // refused by the run itself, in its own words
    case FileClassification::unreadable:
    case FileClassification::outOfMemory:
        break;
    }
    return inEnglish(r.message);
}

} // namespace

std::string outcomeMessage(const ImportOutcome& r, std::optional<TImgType> category,
                           bool maker2003) {
    switch (r.kind) {
    case ImportOutcome::Uncategorized:
        return uncategorizedReason(r.width, r.height, maker2003);
    case ImportOutcome::Rejected:
        return rejectionMessage(r, category, maker2003);
    case ImportOutcome::Imported:
    case ImportOutcome::Planned:
    case ImportOutcome::Kept:
    case ImportOutcome::NotExported:
    case ImportOutcome::Failed:
        // These kinds have no sentence of their own and use the message stored in the outcome.
        break;
    }
    return inEnglish(r.message);
}

} // namespace pelmora
