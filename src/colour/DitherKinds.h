#pragma once

#include "colour/DiffusionKernel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Selects the engine; equals the index of the import dialog's "Dithering" choice.
enum TDitherKind : std::uint8_t {
    dkNone,
    dkFloydSteinberg,
    dkStucki,
    dkSierra,
    dkJarvisJudiceNinke,
    dkStevensonArce,
    dkBurkes,
    kDitherKindCount // not a kind: how many there are, so new kinds go above
};

// Taps as {dx, dy, weight}, one kernel row per line.
// clang-format off
inline constexpr DiffusionKernel kNoDiffusion{1, 0, 1, 0, {}};

inline constexpr DiffusionKernel kFloydSteinbergKernel{2, 1, 16, 4, {{
    {1, 0, 7},
    {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}};

inline constexpr DiffusionKernel kStuckiKernel{3, 2, 42, 12, {{
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
    {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}}};

inline constexpr DiffusionKernel kSierraKernel{3, 2, 32, 10, {{
    {1, 0, 5}, {2, 0, 3},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
    {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}}};

inline constexpr DiffusionKernel kJarvisJudiceNinkeKernel{3, 2, 48, 12, {{
    {1, 0, 7}, {2, 0, 5},
    {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
    {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}}};

inline constexpr DiffusionKernel kStevensonArceKernel{4, 3, 200, 12, {{
    {2, 0, 32},
    {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
    {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
    {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}}};

inline constexpr DiffusionKernel kBurkesKernel{2, 2, 32, 7, {{
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}};
// clang-format on

// One row per dither kind: the command line's name, the dialog's entry and the kernel that
// both palettes diffuse the error by (kNoDiffusion, without taps, for dkNone). Adding a kind is an
// enumerator, its kernel and one row; the engines of both palettes are made from the rows.
struct DitherKindInfo {
    TDitherKind kind;
    const char* name;              // the command line's name
    const char* caption;           // the dialog's entry
    const DiffusionKernel& kernel; // without taps: each pixel takes its nearest entry
};

// In TDitherKind order, which is also the order of the dialog's list and the command
// line's indices.
inline constexpr std::array<DitherKindInfo, kDitherKindCount> kDitherKinds = {{
    {dkNone, "none", "Don't dither", kNoDiffusion},
    {dkFloydSteinberg, "floyd-steinberg", "Floyd-Steinberg", kFloydSteinbergKernel},
    {dkStucki, "stucki", "Stucki", kStuckiKernel},
    {dkSierra, "sierra", "Sierra", kSierraKernel},
    {dkJarvisJudiceNinke, "jarvis-judice-ninke", "Jarvis, Judice & Ninke",
     kJarvisJudiceNinkeKernel},
    {dkStevensonArce, "stevenson-arce", "Stevenson & Arche", kStevensonArceKernel},
    {dkBurkes, "burkes", "Burkes", kBurkesKernel},
}};

constexpr bool isDitherKind(TDitherKind kind) {
    return std::size_t(kind) < kDitherKinds.size();
}

// The dither kind for a name ("floyd-steinberg", any letter case) or an index ("1").
std::optional<TDitherKind> ditherKindFromName(std::string_view name);

} // namespace pelmora
