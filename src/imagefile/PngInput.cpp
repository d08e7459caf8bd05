/*
 * Loads a PNG into a TPNGObject and answers questions about its transparency. loadFromData() takes
 * gamma, tRNS and the image data size from the chunk reader, and header, palette and pixels from
 * the decoder, then joins both into gamma-corrected pixels, blended over white where there is
 * alpha. The queries depend on colorType_ and trns_ together; straightImage() goes back to colours
 * without the blending, from the stored palette or by decoding the kept file again.
 */
#include "imagefile/PngInput.h"

#include "imagefile/BlendOverWhite.h"
#include "imagefile/Picture.h"
#include "imagefile/PngChunks.h"
#include "imagefile/PngPixels.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace pelmora {

namespace {

constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

// Deflate packs at most 1032 bytes into one; more rows than that cannot be in the file.
void checkImageDataSize(const PngHeader& h, std::uint64_t imageDataBytes) {
    // Samples per pixel, indexed by colour type; 1 and 5 do not exist in PNG.
    static constexpr int samples[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint64_t rowBits = std::uint64_t(h.width) * std::uint64_t(h.bitDepth) *
                                  std::uint64_t(samples[std::clamp(h.colorType, 0, 6)]);
    // One more byte per row for its filter type. A 1000 x 1000 RGB image at 8 bits needs 3001 *
    // 1000 = 3001000 bytes, so anything under 2907 bytes of image data is refused.
    const std::uint64_t needed = std::uint64_t(h.height) * ((rowBits + 7) / 8 + 1);
    if (needed > imageDataBytes * 1032 + 1024) {
        throw EInvalidGraphic("PNG: the image data is too short for a " + std::to_string(h.width) +
                              " x " + std::to_string(h.height) + " image");
    }
}

std::uint32_t bigEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 8) | bytes[at + 1];
}

std::vector<PaletteEntry> throughGamma(std::vector<PaletteEntry> entries, const GammaTable& gamma) {
    for (PaletteEntry& e : entries) {
        e = {gamma[e.peRed], gamma[e.peGreen], gamma[e.peBlue], 0};
    }
    return entries;
}

// Entries beyond the tRNS chunk are opaque.
std::vector<PaletteEntry> blendedOverWhite(std::vector<PaletteEntry> entries,
                                           const std::vector<std::uint8_t>& trns) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint8_t a = i < trns.size() ? trns[i] : 255;
        entries[i] = {blendOverWhite(entries[i].peRed, a), blendOverWhite(entries[i].peGreen, a),
                      blendOverWhite(entries[i].peBlue, a), 0};
    }
    return entries;
}

// Grey and RGB chunks of the wrong length are malformed; like libpng we ignore them rather
// than invent a key colour from missing bytes.
std::optional<std::vector<std::uint8_t>> soundTrns(int colorType,
                                                   std::optional<std::vector<std::uint8_t>> trns) {
    if (trns &&
        ((colorType == kGrey && trns->size() != 2) || (colorType == kRgb && trns->size() != 6))) {
        trns.reset();
    }
    return trns;
}

} // namespace

void TPNGObject::loadFromData(std::span<const std::uint8_t> data) {
    PngChunkInfo chunks = readPngChunks(data);
    PngDecoder decoder(data);
    const PngHeader& h = decoder.header();
    // Checked before the pixel buffers are allocated, so a small file claiming huge dimensions
    // fails early.
    checkImageDataSize(h, chunks.imageDataBytes);

    // Everything is built in next and moved over at the end: an exception on the way leaves this
    // object as it was.
    TPNGObject next;
    next.colorType_ = h.colorType;
    next.bitDepth_ = h.bitDepth;
    // The gamma table comes first, as the palette passes through it; TransparencyKind() below in
    // turn needs colorType_ and trns_ set.
    next.gamma_ = pngGammaTable(chunks.gamma);
    next.palette_ = throughGamma(decoder.palette(), next.gamma_);
    next.trns_ = soundTrns(h.colorType, std::move(chunks.trns));
    Palette shown;
    if (h.colorType == kGrey) {
        shown = greyPalette(next.gamma_);
    } else if (h.colorType == kPalette) {
        // Only the shown palette is blended; palette_ keeps the unblended colours for KeyColor()
        // and straightImage().
        shown = Palette(next.TransparencyKind() == trAlpha
                            ? blendedOverWhite(next.palette_, *next.trns_)
                            : next.palette_);
    }
    next.setImage(decodePngPixels(decoder, next.gamma_, std::move(shown)));
    // straightImage() rebuilds indexed images from their pixels and palette_, so their file bytes
    // are not kept.
    if (h.colorType != kPalette && next.TransparencyKind() != trNone) {
        next.transparentFile_.assign(data.begin(), data.end());
    }
    *this = std::move(next);
}

TPngTransparency TPNGObject::TransparencyKind() const {
    switch (colorType_) {
    case kGrey:
    case kRgb:
        return trns_ ? trColorKey : trNone;
    case kPalette: {
        if (!trns_) {
            return trNone;
        }
        // Exactly one entry marked as not fully opaque is a colour key, whatever its alpha.
        const auto marked =
            std::count_if(trns_->begin(), trns_->end(), [](std::uint8_t a) { return a != 255; });
        // Alphas 255, 0, 255 make a colour key; 0, 128 make alpha, and so does a chunk of nothing
        // but 255.
        return marked == 1 ? trColorKey : trAlpha;
    }
    case kGreyAlpha:
    case kRgba:
        return trAlpha;
    default:
        return trNone;
    }
}

// Needs trns_ with 2 bytes for grey or 6 for RGB, which soundTrns() ensured at loading.
Color TPNGObject::keyColorFromSamples() const {
    // A sample taken at 8 bits: the high byte of 16-bit ones, others scaled up to 0..255.
    const auto level = [this](std::uint32_t sample) -> std::uint8_t {
        if (bitDepth_ == 16) {
            return gamma_[sample >> 8];
        }
        // Multipliers by bit depth, 255 / max: a 4-bit sample of 10 becomes 10 * 17 = 170, the
        // level the decoder gives matching pixels.
        static constexpr std::uint32_t scale[9] = {0, 255, 85, 0, 17, 0, 0, 0, 1};
        const std::uint32_t max = (1u << bitDepth_) - 1;
        return gamma_[(sample & max) * scale[bitDepth_]];
    };
    if (colorType_ == kGrey) {
        const std::uint8_t v = level(bigEndian16(*trns_, 0));
        return makeColor(v, v, v);
    }
    return makeColor(level(bigEndian16(*trns_, 0)), level(bigEndian16(*trns_, 2)),
                     level(bigEndian16(*trns_, 4)));
}

// Throws as KeyColor does for a key entry beyond the palette.
TransparencyFacts TPNGObject::transparencyFacts() const {
    TransparencyFacts facts;
    facts.ownPalette = colorType_ == kPalette;
    // KeyColor() is not asked for alpha images, so a zero alpha past their palette does not throw
    // here.
    if (TransparencyKind() == trColorKey) {
        facts.keyColor = KeyColor();
    }
    return facts;
}

Color TPNGObject::KeyColor() const {
    if (!trns_) {
        return kBlack;
    }
    if (colorType_ == kGrey || colorType_ == kRgb) {
        return keyColorFromSamples();
    }
    if (colorType_ != kPalette) {
        return kBlack;
    }
    // The position in tRNS is also the palette index, and the first fully transparent entry
    // decides; without one the answer is black.
    const auto zero = std::find(trns_->begin(), trns_->end(), std::uint8_t(0));
    if (zero == trns_->end()) {
        return kBlack;
    }
    const auto index = std::size_t(zero - trns_->begin());
    if (index >= palette_.size()) {
        throw EInvalidGraphic("There is no such palette entry.");
    }
    return palette_[index].color();
}

StraightImage TPNGObject::straightImage() const {
    if (colorType_ == kPalette) {
        // The indices and the stored palette, not blended over white, say it all: no
        // second decode.
        Bitmap stored = image();
        stored.replaceColors(Palette(palette_));
        std::vector<bool> belowHalf(trns_ ? trns_->size() : 0);
        for (std::size_t i = 0; i < belowHalf.size(); ++i) {
            belowHalf[i] = (*trns_)[i] < 128;
        }
        StraightImage straight =
            straightFromPaletteEntries(stored, belowHalf, TOwnTransparency::alpha);
        if (straight.kind == TOwnTransparency::alpha && !straight.seeThrough.any()) {
            // No pixel is see-through by its alpha: the game's rule, entry 0, holds.
            straight.seeThrough = pixelsWithIndices(stored, {true});
            straight.kind = TOwnTransparency::paletteEntry;
        }
        return straight;
    }
    if (transparentFile_.empty()) {
        return straightOpaque(image());
    }
    // The rgba layout has libpng turn a grey or RGB key colour into alpha 0, so key colours and
    // real alpha take one path.
    PngDecoder decoder(transparentFile_, PngSamples::rgba);
    return straightPngPixels(decoder, gamma_);
}

// A picture whose graphic is null gives nullptr too, as dynamic_cast passes null through.
const TPNGObject* pngImageOf(const TPicture& picture) {
    return dynamic_cast<const TPNGObject*>(picture.graphic());
}

} // namespace pelmora
