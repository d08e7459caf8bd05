#pragma once

#include "colour/Ditherers.h"
#include "platform/Bitmap.h"
#include "platform/Palette.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace pelmora {

// Selects the palette and its matcher.
enum TReductionKind : std::uint8_t {
    rkNone,         // a copy of the source at 24 bits, nothing else
    rkSystem20,     // the 20 system colours
    rkHalftone,     // a fixed 256-colour palette
    rkGray4,        // greys 0, 128, 192, 255
    rkBlackWhite,   // black and white by brightness
    rkGray256,      // 256 greys by brightness
    rkCube216,      // the 6 x 6 x 6 colour cube
    rkOctree,       // octree of 2^bits colours (bits 0 .. 8), no system colours
    rkOctreeSystem, // octree of 236 colours framed by the 20 system colours
    rkGivenPalette, // the caller's palette
};

// Reduces `source` to a new 8-bit bitmap of the same size whose 256-entry colour table is
// the chosen palette (black after its end), scanning rows in serpentine order. The source
// is converted to 24 bits in place and stays so. A reduction kind above rkGivenPalette, a
// palette without colours or a dither kind above dkBurkes gives an empty bitmap. Errors
// propagate with nothing left behind.
std::unique_ptr<Bitmap> ReduceToPalette(Bitmap& source, TReductionKind reductionKind,
                                        TDitherKind ditherKind, std::int32_t reductionBits,
                                        const Palette* givenPalette);

// A reduction that left out see-through pixels, and the index they all took; none when
// the mask marked nothing, in which case the image is exactly ReduceToPalette's.
struct TMaskedReduction {
    std::unique_ptr<Bitmap> image;
    std::optional<std::uint8_t> seeThroughIndex;
};

// ReduceToPalette leaving out the pixels `seeThrough` marks (a mask of the source's size,
// or empty): they take no part in the octree, neither take nor give dithering error, and
// all come out at one palette entry kept for them, which repeats entry 0's colour. The
// octree kinds keep a place of their own for it (entry 245 with system colours); other
// palettes get it appended, and one of 256 colours throws EInvalidGraphicOperation, as does
// a mask of another size.
TMaskedReduction ReduceToPalette(Bitmap& source, const SeeThroughMask& seeThrough,
                                 TReductionKind reductionKind, TDitherKind ditherKind,
                                 std::int32_t reductionBits, const Palette* givenPalette);

} // namespace pelmora
