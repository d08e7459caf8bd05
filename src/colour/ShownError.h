#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <optional>

namespace pelmora {

// The PSNR over RGB between the shown pixels of a source (24 bits; `seeThrough` empty or of
// its size) and what an indexed image of the same size shows there; infinity where they
// are the same. Nothing where the sizes differ or no pixel is shown.
std::optional<double> shownPsnr(const Bitmap& source, const SeeThroughMask& seeThrough,
                                const Bitmap& indexed);

} // namespace pelmora
