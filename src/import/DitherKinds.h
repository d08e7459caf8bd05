#pragma once

#include "colour/Ditherers.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// What the dialog and the command line show of one dither kind; its engine comes from
// makeDitherEngine. Adding a kind is one row here plus its kernel.
struct DitherKindInfo {
    TDitherKind kind;
    const char* name;    // the command line's name
    const char* caption; // the dialog's entry
};

// In TDitherKind order, which is also the order of the dialog's list and the command
// line's indices.
inline constexpr std::array<DitherKindInfo, kDitherKindCount> kDitherKinds = {{
    {dkNone, "none", "Don't dither"},
    {dkFloydSteinberg, "floyd-steinberg", "Floyd-Steinberg"},
    {dkStucki, "stucki", "Stucki"},
    {dkSierra, "sierra", "Sierra"},
    {dkJarvisJudiceNinke, "jarvis-judice-ninke", "Jarvis, Judice & Ninke"},
    {dkStevensonArce, "stevenson-arce", "Stevenson & Arche"},
    {dkBurkes, "burkes", "Burkes"},
}};

constexpr bool isDitherKind(TDitherKind kind) {
    return std::size_t(kind) < kDitherKinds.size();
}

// The dither kind for a name ("floyd-steinberg", any letter case) or an index ("1").
std::optional<TDitherKind> ditherKindFromName(std::string_view name);

} // namespace pelmora
