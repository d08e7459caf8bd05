/*
 * Answers name lookup and help text from kFitModes, keeping both in step.
 */
#include "import/FitModes.h"

namespace pelmora {

std::optional<TFitMode> fitModeFromName(std::string_view name) {
    return choiceFromName(kFitModes, name);
}

std::string fitModeNames() {
    return choiceNamesOf(kFitModes);
}

} // namespace pelmora
