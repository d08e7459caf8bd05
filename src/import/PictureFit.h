#pragma once

#include "catalogue/Arrangement.h"
#include "colour/AreaResample.h"
#include "import/FitModes.h"

namespace pelmora {

// Where a fitted picture's pixels go: the part of it that is scaled, and where to.
struct FitPlacement {
    AreaRect from;
    PixelRect to;
};

// A picture of `picture` pixels fitted as `plan` says (Arrangement::fitted): whole into its
// whole size where that keeps its aspect; otherwise, with `contain`, whole and centred,
// leaving a margin, and with `cover`, filling the size, the overflow cut evenly.
FitPlacement fitPlacement(PixelSize picture, const Arrangement& plan, TFitMode fit);

// Scales `picture` into `canvas`, of the plan's size, where fitPlacement puts it.
void fitPicture(MaskedPicture picture, const Arrangement& plan, TFitMode fit, MaskedCanvas canvas);

} // namespace pelmora
