#pragma once

#include "imagefile/RasterImage.h"

namespace pelmora {

// A decoded JPEG image: 24-bit RGB, or an 8-bit grey image of at most 236 levels for
// greyscale files. CMYK and YCCK files are converted to RGB.
class TJPEGImage : public TRasterImage {
public:
    void loadFromData(std::span<const std::uint8_t> data) override;
};

} // namespace pelmora
