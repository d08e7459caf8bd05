#pragma once

#include "colour/DitherEngine.h"
#include "colour/FloydSteinberg.h"
#include "colour/KernelDitherer.h"

#include <cstdint>
#include <memory>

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

using TStuckiDitherer = TKernelDitherer<kStuckiKernel>;
using TSierraDitherer = TKernelDitherer<kSierraKernel>;
using TJaJuNiDitherer = TKernelDitherer<kJarvisJudiceNinkeKernel>;
using TSteveArcheDitherer = TKernelDitherer<kStevensonArceKernel>;
using TBurkesDitherer = TKernelDitherer<kBurkesKernel>;

// The engine for a dither kind, or none for an unknown kind.
std::unique_ptr<TDitherEngine> makeDitherEngine(TDitherKind kind, int lineWidth,
                                                TColorLookup& matcher);

} // namespace pelmora
