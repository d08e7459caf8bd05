/*
 * Builds a BMP image in memory and loads it into a bitmap in one step. The writer's constructor
 * only checks and computes sizes; the first RowAddress call allocates the header block and the
 * pixels, and the caller fills rows through the pointers it gets. StoreIntoBitmap, called directly
 * or by the destructor, joins both blocks into a file and releases them once the bitmap has loaded
 * it.
 */
#include "colour/DIB.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <exception>
#include <new>

namespace pelmora {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kColorTableSize = 256 * 4;

// Low byte first, as BMP files store numbers: 0x4D42 becomes 42 4D.
void put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

} // namespace

TDIBReader::TDIBReader(Bitmap& bitmap, PixelFormat format) : TDIB(bitmap, format) {
    bitmap.setPixelFormat(format);
}

TDIBWriter::TDIBWriter(Bitmap& target, PixelFormat format, int width, int height,
                       const Palette* palette)
    : TDIB(target, format),
      infoSize_(kInfoHeaderSize + (format == PixelFormat::pf8bit ? kColorTableSize : 0)),
      pixelBufferSize_(0), palette_(palette), height_(height), width_(width), stride_(0),
      uncaughtAtStart_(std::uncaught_exceptions()) {
    if (format != PixelFormat::pf8bit && format != PixelFormat::pf24bit) {
        throw GIFException("Unsupported PixelFormat");
    }
    // A negative size would turn the bottom-up image upside down; no caller means that.
    if (width <= 0 || height <= 0) {
        throw GIFException("Invalid image dimensions");
    }
    checkImageSize(width, height);
    // BMP rows fill whole 32-bit units: 3 pixels of 24 bits take 12 bytes, not 9.
    stride_ = AlignedRowBytes(std::size_t(width), std::size_t(bitsPerPixel(format)), 32);
    pixelBufferSize_ = stride_ * std::size_t(height);
}

TDIBWriter::~TDIBWriter() {
    // Compares counts instead of asking whether any exception is active, so a writer created
    // during another unwinding can still publish its image.
    if (std::uncaught_exceptions() > uncaughtAtStart_) {
        return;
    }
    try {
        StoreIntoBitmap();
    } catch (...) {
        // Only memory can fail here; the target keeps its old image.
    }
}

void TDIBWriter::EnsureBits() {
    if (!pixelBuffer_) {
        AllocateBits();
    }
}

void TDIBWriter::AllocateBits() {
    ReleaseBits();
    try {
        infoBlock_ = std::make_unique<std::uint8_t[]>(infoSize_);
        fillInfoBlock();
        // Cleared, so that the row padding of the file we hand over is always the same.
        pixelBuffer_.reset(new (std::nothrow) std::uint8_t[pixelBufferSize_]());
        if (!pixelBuffer_) {
            throw EOutOfMemory("Failed to allocate memory for GIF DIB");
        }
    } catch (...) {
        // Both blocks exist or neither does: EnsureBits tests only the pixel buffer, and BmpFile
        // then reads the info block too.
        ReleaseBits();
        throw;
    }
}

void TDIBWriter::fillInfoBlock() {
    std::uint8_t* h = infoBlock_.get();
    // Fields not set below stay 0, which for the compression field means plain pixels.
    std::fill(h, h + infoSize_, std::uint8_t(0));
    put32(h, kInfoHeaderSize);
    put32(h + 4, std::uint32_t(width_));
    put32(h + 8, std::uint32_t(height_)); // positive: bottom-up
    put16(h + 12, 1);
    put16(h + 14, std::uint32_t(bitsPerPixel(pixelFormat_)));
    if (pixelFormat_ != PixelFormat::pf8bit) {
        return;
    }
    // The palette is read here, on the first row request, so it must outlive the constructor call.
    // Without one the table stays black.
    const std::size_t count = palette_ ? palette_->size() : 0;
    std::uint8_t* table = h + kInfoHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        const PaletteEntry& e = (*palette_)[i];
        table[4 * i] = e.peBlue;
        table[4 * i + 1] = e.peGreen;
        table[4 * i + 2] = e.peRed;
    }
    put32(h + 32, 256);                  // colours used
    put32(h + 36, std::uint32_t(count)); // colours important
}

void TDIBWriter::ReleaseBits() {
    infoBlock_.reset();
    pixelBuffer_.reset();
}

std::uint8_t* TDIBWriter::RowAddress(int row) {
    EnsureBits();
    if (!pixelBuffer_) {
        throw GIFException("Image has no DIB");
    }
    if (row < 0 || row >= height_) {
        throw EInvalidGraphicOperation("Bereichsüberschreitung bei Zeilenindex");
    }
    // The last row comes first in memory: with height 10, row 0 is at physical row 9.
    const std::size_t physicalRow = std::size_t(height_ - 1 - row);
    return pixelBuffer_.get() + physicalRow * stride_;
}

std::vector<std::uint8_t> TDIBWriter::BmpFile() const {
    if (!pixelBuffer_) {
        return {};
    }
    const std::size_t fileSize = kFileHeaderSize + infoSize_ + pixelBufferSize_;
    std::vector<std::uint8_t> file(fileSize);
    put16(file.data(), 19778); // "BM"
    put32(file.data() + 2, std::uint32_t(fileSize));
    // Where the pixels start: 54 for 24 bits, 1078 for 8 bits with the colour table.
    put32(file.data() + 10, std::uint32_t(kFileHeaderSize + infoSize_));
    std::copy_n(infoBlock_.get(), infoSize_, file.data() + kFileHeaderSize);
    std::copy_n(pixelBuffer_.get(), pixelBufferSize_, file.data() + kFileHeaderSize + infoSize_);
    return file;
}

void TDIBWriter::StoreIntoBitmap() {
    if (!pixelBuffer_) {
        return;
    }
    bitmap_.loadFromBmp(BmpFile());
    // Reached only if loading succeeded. The empty buffer then makes the destructor's call do
    // nothing, and a later RowAddress starts a new cleared image.
    ReleaseBits();
}

static_assert(kInfoHeaderSize + kColorTableSize == 1064);

} // namespace pelmora
