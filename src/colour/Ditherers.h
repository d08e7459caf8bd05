#pragma once

#include "colour/DitherEngine.h"
#include "colour/DitherKinds.h"
#include "colour/FloydSteinberg.h"
#include "colour/KernelDitherer.h"

#include <cstdint>
#include <memory>

namespace pelmora {

using TStuckiDitherer = TKernelDitherer<kStuckiKernel>;
using TSierraDitherer = TKernelDitherer<kSierraKernel>;
using TJaJuNiDitherer = TKernelDitherer<kJarvisJudiceNinkeKernel>;
using TSteveArcheDitherer = TKernelDitherer<kStevensonArceKernel>;
using TBurkesDitherer = TKernelDitherer<kBurkesKernel>;

// The engine for a dither kind, or none for an unknown kind.
std::unique_ptr<TDitherEngine> makeDitherEngine(TDitherKind kind, int lineWidth,
                                                TColorLookup& matcher);

} // namespace pelmora
