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
    std::string names;
    for (std::size_t i = 0; i < N; ++i) {
        names += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        names += table[i].name;
    }
    return names;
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
