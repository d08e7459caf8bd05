#include "import/ReductionChoices.h"

#include "platform/Text.h"

namespace pelmora {

namespace {

template <class Kind, std::size_t N>
std::optional<Kind> fromName(const std::array<ChoiceInfo<Kind>, N>& table, std::string_view name) {
    for (const ChoiceInfo<Kind>& row : table) {
        if (equalsIgnoreCase(name, row.name)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

template <class Kind, std::size_t N>
std::string namesOf(const std::array<ChoiceInfo<Kind>, N>& table) {
    std::vector<std::string> names;
    for (const ChoiceInfo<Kind>& row : table) {
        names.emplace_back(row.name);
    }
    return joinedList(names, ", ", " or ");
}

} // namespace

std::optional<TReduceMode> reduceModeFromName(std::string_view name) {
    return fromName(kReduceModes, name);
}

std::optional<TPaletteQuality> paletteQualityFromName(std::string_view name) {
    return fromName(kPaletteQualities, name);
}

std::string reduceModeNames() {
    return namesOf(kReduceModes);
}

std::string paletteQualityNames() {
    return namesOf(kPaletteQualities);
}

} // namespace pelmora
