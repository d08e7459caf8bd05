#pragma once

#include "imagefile/Graphic.h"

namespace pelmora {

// Windows metafiles (wmf, emf) stay registered so that they are recognised, but there is no
// renderer for their drawing commands here: loading one fails with a clear message.
class TMetafile : public TGraphic {
public:
    int width() const override { return 0; }
    int height() const override { return 0; }
    void loadFromData(std::span<const std::uint8_t> data) override;
    std::unique_ptr<Bitmap> toSourceBitmap() const override;
};

} // namespace pelmora
