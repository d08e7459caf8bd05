#pragma once

#include "platform/Bitmap.h"
#include "platform/Palette.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelmora {

// Row access to a bitmap's pixels, so that the colour reduction never works pixel by pixel
// through the bitmap's own interface.
class TDIB {
public:
    TDIB(Bitmap& bitmap, PixelFormat format) : bitmap_(bitmap), pixelFormat_(format) {}
    virtual ~TDIB() = default;
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;

    // Address of the first byte of a pixel row; row 0 is the top row.
    virtual std::uint8_t* RowAddress(int row) = 0;

    Bitmap& bitmap() const { return bitmap_; }
    PixelFormat pixelFormat() const { return pixelFormat_; }

protected:
    Bitmap& bitmap_;
    PixelFormat pixelFormat_;
};

// Reads an existing bitmap. Construction converts the bitmap in place to the given format
// (always 24 bits here), and the conversion stays after the reader is gone.
class TDIBReader final : public TDIB {
public:
    TDIBReader(Bitmap& bitmap, PixelFormat format);

    std::uint8_t* RowAddress(int row) override { return bitmap_.scanLine(row); }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
};

// Builds an 8 or 24-bit bottom-up image in memory of its own and hands it to the target
// bitmap in one piece, as an in-memory BMP file. Memory is taken on the first row request.
class TDIBWriter final : public TDIB {
public:
    // Throws GIFException for a format other than 8 or 24 bits, then for a size that is
    // not positive, and EInvalidGraphic for a size beyond the bitmap limits.
    TDIBWriter(Bitmap& target, PixelFormat format, int width, int height, const Palette* palette);
    // Publishes the image unless StoreIntoBitmap already did or an exception is unwinding
    // (a half-written image is never published). Failures here cannot be reported, so
    // callers that must see them call StoreIntoBitmap themselves.
    ~TDIBWriter() override;

    std::uint8_t* RowAddress(int row) override;

    // Loads the finished image into the target bitmap and releases the blocks. Without a
    // pixel buffer the target stays as it was. Errors propagate; the target is unchanged.
    void StoreIntoBitmap();
    // The in-memory BMP file the target would receive; empty before the first row.
    std::vector<std::uint8_t> BmpFile() const;

    std::size_t infoSize() const { return infoSize_; }
    std::size_t pixelBufferSize() const { return pixelBufferSize_; }

private:
    void EnsureBits();
    void AllocateBits();
    void ReleaseBits();
    void fillInfoBlock();

    std::unique_ptr<std::uint8_t[]> infoBlock_;
    std::unique_ptr<std::uint8_t[]> pixelBuffer_;
    std::size_t infoSize_;
    std::size_t pixelBufferSize_;
    const Palette* palette_;
    int height_;
    int width_;
    std::size_t stride_;
    int uncaughtAtStart_;
};

} // namespace pelmora
