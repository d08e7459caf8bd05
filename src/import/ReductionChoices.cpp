/*
 * Ties the shared choice-table helpers to the two tables in the header, which supply both the
 * names looked up and those listed.
 */
#include "import/ReductionChoices.h"

namespace pelmora {

std::optional<TReduceMode> reduceModeFromName(std::string_view name) {
    return choiceFromName(kReduceModes, name);
}

std::optional<TPaletteQuality> paletteQualityFromName(std::string_view name) {
    return choiceFromName(kPaletteQualities, name);
}

std::string reduceModeNames() {
    return choiceNamesOf(kReduceModes);
}

std::string paletteQualityNames() {
    return choiceNamesOf(kPaletteQualities);
}

} // namespace pelmora
