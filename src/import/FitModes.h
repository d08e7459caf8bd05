#pragma once

#include "import/ChoiceTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// How a picture too large for its category, whose aspect the category's size does not
// keep, is fitted to it.
enum class TFitMode {
    contain, // the whole picture, with a margin
    cover,   // the whole size, the overflow cut evenly
};

inline constexpr std::array<ChoiceInfo<TFitMode>, 2> kFitModes = {{
    {TFitMode::contain, "contain", ""},
    {TFitMode::cover, "cover", ""},
}};

constexpr bool isFitMode(TFitMode mode) {
    return std::size_t(mode) < kFitModes.size();
}

// The mode named `name` (any letter case), or nothing.
std::optional<TFitMode> fitModeFromName(std::string_view name);
// "contain or cover": for messages and help.
std::string fitModeNames();

} // namespace pelmora
