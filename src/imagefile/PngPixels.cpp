/*
 * Turns the rows of a PngDecoder into bitmaps with gamma applied. decodePngPixels() picks a path
 * by channel count: single-channel rows stay indices and carry their gamma in the palette, while
 * the others become 24-bit BGR, blended over white if they have alpha. straightPngPixels() skips
 * the blending and reports alpha as a see-through mask instead.
 */
#include "imagefile/PngPixels.h"

#include "imagefile/BlendOverWhite.h"

namespace pelmora {

namespace {

// Serves grey as well as palette images: a grey level is used as an index into the palette
// greyPalette() makes.
Bitmap indexedPixels(PngDecoder& decoder, Palette palette) {
    const PngHeader& h = decoder.header();
    const std::size_t stride = AlignedRowBytes(std::size_t(h.width), 8, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(h.height));
    decoder.readRows(pixels, stride);
    return Bitmap::fromRows(h.width, h.height, PixelFormat::pf8bit, std::move(palette),
                            std::move(pixels));
}

// RGB rows are decoded straight into the bitmap and turned into gamma-corrected BGR in place.
Bitmap rgbPixels(PngDecoder& decoder, const GammaTable& gamma) {
    const PngHeader& h = decoder.header();
    const std::size_t stride = AlignedRowBytes(std::size_t(h.width), 24, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(h.height));
    decoder.readRows(pixels, stride);
    for (int y = 0; y < h.height; ++y) {
        std::uint8_t* p = pixels.data() + std::size_t(y) * stride;
        for (int x = 0; x < h.width; ++x, p += 3) {
            // Red is saved first because blue overwrites its byte: 10, 20, 30 becomes gamma[30],
            // gamma[20], gamma[10].
            const std::uint8_t red = gamma[p[0]];
            p[0] = gamma[p[2]];
            p[1] = gamma[p[1]];
            p[2] = red;
        }
    }
    return Bitmap::fromRows(h.width, h.height, PixelFormat::pf24bit, Palette(), std::move(pixels));
}

Bitmap alphaPixels(PngDecoder& decoder, const GammaTable& gamma) {
    const PngHeader& h = decoder.header();
    const int channels = decoder.channels();
    const std::size_t rawStride = std::size_t(h.width) * std::size_t(channels);
    // A separate buffer, since source pixels take 2 or 4 bytes and the bitmap's take 3.
    std::vector<std::uint8_t> raw(rawStride * std::size_t(h.height));
    decoder.readRows(raw, rawStride);
    const std::size_t stride = AlignedRowBytes(std::size_t(h.width), 24, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(h.height));
    const bool grey = channels == 2;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* s = raw.data() + std::size_t(y) * rawStride;
        std::uint8_t* d = pixels.data() + std::size_t(y) * stride;
        for (int x = 0; x < h.width; ++x, s += channels, d += 3) {
            const std::uint8_t a = s[channels - 1];
            // Gamma comes before blending, so the white background itself is not put through the
            // table. Grey takes all three colours from s[0].
            d[0] = blendOverWhite(gamma[s[grey ? 0 : 2]], a);
            d[1] = blendOverWhite(gamma[s[grey ? 0 : 1]], a);
            d[2] = blendOverWhite(gamma[s[0]], a);
        }
    }
    return Bitmap::fromRows(h.width, h.height, PixelFormat::pf24bit, Palette(), std::move(pixels));
}

} // namespace

StraightImage straightPngPixels(PngDecoder& rgbaDecoder, const GammaTable& gamma) {
    const PngHeader& h = rgbaDecoder.header();
    // Four bytes per pixel is fixed here, so the decoder must have been created with
    // PngSamples::rgba.
    const std::size_t rawStride = std::size_t(h.width) * 4;
    std::vector<std::uint8_t> raw(rawStride * std::size_t(h.height));
    rgbaDecoder.readRows(raw, rawStride);
    const std::size_t stride = AlignedRowBytes(std::size_t(h.width), 24, 32);
    std::vector<std::uint8_t> pixels(stride * std::size_t(h.height));
    SeeThroughMask seeThrough(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* s = raw.data() + std::size_t(y) * rawStride;
        std::uint8_t* d = pixels.data() + std::size_t(y) * stride;
        std::uint8_t* m = seeThrough.row(y);
        for (int x = 0; x < h.width; ++x, s += 4, d += 3) {
            d[0] = gamma[s[2]];
            d[1] = gamma[s[1]];
            d[2] = gamma[s[0]];
            // Alpha 127 is see-through, 128 is not; the colour is kept in both cases.
            m[x] = s[3] < 128 ? 1 : 0;
        }
    }
    return {Bitmap::fromRows(h.width, h.height, PixelFormat::pf24bit, Palette(), std::move(pixels)),
            std::move(seeThrough), TOwnTransparency::alpha};
}

// Indexed by the level at 8 bits, so a 4-bit grey of 10, scaled to 170, picks entry 170.
Palette greyPalette(const GammaTable& gamma) {
    std::vector<PaletteEntry> entries(256);
    for (std::size_t i = 0; i < 256; ++i) {
        entries[i] = {gamma[i], gamma[i], gamma[i], 0};
    }
    return Palette(std::move(entries));
}

Bitmap decodePngPixels(PngDecoder& decoder, const GammaTable& gamma, Palette palette) {
    switch (decoder.channels()) {
    case 1:
        return indexedPixels(decoder, std::move(palette));
    case 3:
        return rgbPixels(decoder, gamma);
    // Two channels (grey and alpha) or four; the palette goes unused for these, as for RGB.
    default:
        return alphaPixels(decoder, gamma);
    }
}

} // namespace pelmora
