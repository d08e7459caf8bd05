#include "imagefile/JpegInput.h"

#include "imagefile/JpegDecode.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr int kRowsPerRead = 16;

// Ink to light without a colour profile: Adobe files store the inks inverted, so the light
// of a channel is ink-complement times black-complement.
void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        const auto light = [&](std::uint8_t ink) {
            const unsigned c = inverted ? ink : 255u - ink;
            return std::uint8_t((c * k + 127) / 255);
        };
        bgr[0] = light(cmyk[2]);
        bgr[1] = light(cmyk[1]);
        bgr[2] = light(cmyk[0]);
    }
}

// Rows grow with the decoded data, so a file that claims a large image but ends early fails
// before the whole image is allocated.
class RowStore {
public:
    RowStore(std::size_t stride, int height, std::size_t expectedBytes)
        : stride_(stride), total_(stride * std::size_t(height)) {
        pixels_.reserve(std::min(total_, expectedBytes));
    }
    std::uint8_t* rowsFrom(int y, int count) {
        pixels_.resize(std::min(total_, stride_ * std::size_t(y + count)));
        return pixels_.data() + stride_ * std::size_t(y);
    }
    std::vector<std::uint8_t> take() { return std::move(pixels_); }

private:
    std::size_t stride_;
    std::size_t total_;
    std::vector<std::uint8_t> pixels_;
};

// Decodes straight into bitmap rows, or through a CMYK strip that is then converted.
void decodeRows(JpegDecoder& decoder, RowStore& store, std::size_t stride) {
    const bool cmyk = decoder.output() == JpegOutput::cmyk;
    const std::size_t cmykStride = std::size_t(decoder.width()) * 4;
    std::vector<std::uint8_t> strip(cmyk ? cmykStride * kRowsPerRead : 0);
    std::uint8_t* rows[kRowsPerRead];
    for (int y = 0; y < decoder.height();) {
        const int count = std::min(kRowsPerRead, decoder.height() - y);
        std::uint8_t* target = store.rowsFrom(y, count);
        for (int i = 0; i < count; ++i) {
            rows[i] = cmyk ? strip.data() + cmykStride * std::size_t(i)
                           : target + stride * std::size_t(i);
        }
        const int got = decoder.readRows(rows, count);
        if (got <= 0) {
            throw EInvalidGraphic("JPEG: the image data stops early");
        }
        for (int i = 0; cmyk && i < got; ++i) {
            cmykToBgr(rows[i], target + stride * std::size_t(i), decoder.width(),
                      decoder.invertedCmyk());
        }
        y += got;
    }
    decoder.finish();
}

} // namespace

void TJPEGImage::loadFromData(std::span<const std::uint8_t> data) {
    JpegDecoder decoder(data);
    const bool grey = decoder.output() == JpegOutput::greyIndex;
    const PixelFormat format = grey ? PixelFormat::pf8bit : PixelFormat::pf24bit;
    const std::size_t stride =
        AlignedRowBytes(std::size_t(decoder.width()), bitsPerPixel(format), 32);
    // Photographs rarely pack more than 64 pixels into a byte.
    RowStore store(stride, decoder.height(), data.size() * 64 * bitsPerPixel(format) / 8);
    decodeRows(decoder, store, stride);
    setImage(Bitmap::fromRows(decoder.width(), decoder.height(), format,
                              grey ? decoder.colorMap() : Palette(), store.take()));
}

} // namespace pelmora
