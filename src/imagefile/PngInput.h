#pragma once

#include "imagefile/RasterImage.h"
#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelmora {

class TPicture;

enum TPngTransparency { trNone, trColorKey, trAlpha };

// A decoded PNG image with what the transparency queries need. Colours are those of the
// image at 8 bits per sample through the gamma table; the pixels are kept as the source
// bitmap will hold them (blended over white when the image has alpha).
class TPNGObject : public TRasterImage {
public:
    void loadFromData(std::span<const std::uint8_t> data) override;

    TPngTransparency TransparencyKind() const;
    // The colour that pixels matching the tRNS chunk show; black without one. Throws
    // EInvalidGraphic "There is no such palette entry." for a palette index beyond PLTE.
    Color KeyColor() const;

    int colorType() const { return colorType_; }
    int bitDepth() const { return bitDepth_; }

    // Alpha and tRNS (a key colour or alpha per entry) give see-through pixels where alpha
    // is below 128. An indexed image none of whose pixels that makes see-through keeps the
    // game's rule: its palette entry 0.
    StraightImage straightImage() const override;
    TransparencyFacts transparencyFacts() const override;

private:
    Color keyColorFromSamples() const;

    int colorType_ = 0;
    int bitDepth_ = 0;
    std::vector<PaletteEntry> palette_; // as decoded, through the gamma table
    std::optional<std::vector<std::uint8_t>> trns_;
    std::array<std::uint8_t, 256> gamma_{};
    // A file not of palette type, kept only when it carries transparency, to decode its
    // straight colours.
    std::vector<std::uint8_t> transparentFile_;
};

// The PNG image a picture holds, or nullptr when it holds something else.
const TPNGObject* pngImageOf(const TPicture& picture);

} // namespace pelmora
