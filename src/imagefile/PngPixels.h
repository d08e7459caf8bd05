#pragma once

#include "imagefile/PngDecode.h"
#include "imagefile/StraightImage.h"
#include "platform/Bitmap.h"

#include <array>
#include <cstdint>

namespace pelmora {

using GammaTable = std::array<std::uint8_t, 256>;

// Decodes the rows into the bitmap the source will hold: grey (through a 256-entry grey
// palette) and palette images as 8-bit images with `palette`, RGB as 24-bit through the
// gamma table, grey and RGB with alpha blended over white into 24-bit.
Bitmap decodePngPixels(PngDecoder& decoder, const GammaTable& gamma, Palette palette);

// Decodes the rows of a decoder made for PngSamples::rgba into colours through the gamma
// table, not blended, and the pixels of alpha below 128.
StraightImage straightPngPixels(PngDecoder& rgbaDecoder, const GammaTable& gamma);

// The palette a grey image shows: level i through the gamma table.
Palette greyPalette(const GammaTable& gamma);

} // namespace pelmora
