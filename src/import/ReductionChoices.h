#pragma once

#include "import/ChoiceTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Whether an image whose shown colours already fit in the palette keeps them exactly.
enum class TReduceMode {
    exactWhenFits, // its palette is exactly its colours, nothing reduced or dithered
    always,        // every image goes through the chosen reduction
};

// How the palette of an image that does not fit is chosen.
enum class TPaletteQuality {
    classic, // octree framed by the 20 system colours
    best,    // fitted to the image
};

inline constexpr std::array<ChoiceInfo<TReduceMode>, 2> kReduceModes = {{
    {TReduceMode::exactWhenFits, "auto", "Keep exact colors of images with 256 colors or fewer"},
    {TReduceMode::always, "always", ""},
}};

inline constexpr std::array<ChoiceInfo<TPaletteQuality>, 2> kPaletteQualities = {{
    {TPaletteQuality::classic, "classic", "Classic (octree with system colors)"},
    {TPaletteQuality::best, "best", "Best quality"},
}};

constexpr bool isReduceMode(TReduceMode mode) {
    return std::size_t(mode) < kReduceModes.size();
}
constexpr bool isPaletteQuality(TPaletteQuality quality) {
    return std::size_t(quality) < kPaletteQualities.size();
}

// The choice of a table named `name` (any letter case), or nothing.
std::optional<TReduceMode> reduceModeFromName(std::string_view name);
std::optional<TPaletteQuality> paletteQualityFromName(std::string_view name);

// "auto or always", "classic or best": for messages and help.
std::string reduceModeNames();
std::string paletteQualityNames();

} // namespace pelmora
