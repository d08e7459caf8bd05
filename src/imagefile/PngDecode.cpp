#include "imagefile/PngDecode.h"

#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace pelmora {

namespace {

constexpr png_alloc_size_t kMaxAncillaryChunk = 4 << 20;

// libpng takes a chunk's length on trust and zero-fills a buffer of that size before it
// reads the data, so a few bytes claiming a 2 GiB text chunk would cost 2 GiB.
void requireChunksInsideTheFile(std::span<const std::uint8_t> data) {
    std::size_t pos = 8; // after the signature
    while (data.size() - pos >= 8) {
        const std::uint32_t length = png_get_uint_32(data.data() + pos);
        if (length > data.size() - pos - 8) {
            throw EInvalidGraphic("PNG: a chunk is longer than the rest of the file");
        }
        if (std::memcmp(data.data() + pos + 4, "IEND", 4) == 0) {
            return;
        }
        pos += std::min<std::size_t>(data.size() - pos, std::size_t(length) + 12);
    }
}

void readData(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngDecoder::Source*>(png_get_io_ptr(png));
    if (count == 0) {
        return;
    }
    if (source->rowsLeft == 0) {
        // After the last row only the stream's end and the chunk's checksum remain in a
        // sound file; more (a stream of zeros can inflate to gigabytes) is not worth the
        // time: the image is complete.
        if (count > source->trailingBudget) {
            source->stoppedAfterRows = true;
            png_error(png, "rows complete");
        }
        source->trailingBudget -= count;
    }
    if (count > source->data.size() - source->position) {
        png_error(png, "the file is truncated");
    }
    std::memcpy(out, source->data.data() + source->position, count);
    source->position += count;
}

// Keeps libpng's reason and returns to the setjmp of the running step.
void onError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngDecoder::Source*>(png_get_error_ptr(png));
    std::strncpy(source->message, message, sizeof source->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Called for each decoded row, before libpng looks for the end of the image data.
void countRow(png_structp png, png_row_infop, png_bytep) {
    auto* source = static_cast<PngDecoder::Source*>(png_get_io_ptr(png));
    if (source->rowsLeft > 0) {
        --source->rowsLeft;
    }
}

// Rows that carry pixels, over every interlace pass.
std::size_t rowsToDecode(const PngHeader& h) {
    if (h.passes == 1) {
        return std::size_t(h.height);
    }
    std::size_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(png_uint_32(h.width), pass) > 0) {
            rows += PNG_PASS_ROWS(png_uint_32(h.height), pass);
        }
    }
    return rows;
}

// The libpng steps: each returns false after a libpng error, with no C++ object alive
// across its setjmp.
bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    return true;
}

// Palette, grey and tRNS expanded; a 16-bit key colour is compared before the strip.
void setRgbaTransforms(png_structp png, png_infop info, const PngHeader& h) {
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    if ((h.colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
}

bool setTransforms(png_structp png, png_infop info, PngHeader& h, PngSamples samples) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    if (samples == PngSamples::rgba) {
        setRgbaTransforms(png, info, h);
    } else if (h.bitDepth == 16) {
        png_set_strip_16(png);
    } else if (h.bitDepth < 8 && h.colorType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(png); // bit replication: x 255, 85 or 17
    } else if (h.bitDepth < 8) {
        png_set_packing(png);
    }
    h.passes = png_set_interlace_handling(png);
    png_set_read_user_transform_fn(png, countRow);
    png_read_update_info(png, info);
    return true;
}

bool readImage(png_structp png, png_bytepp rows, const PngHeader& h) {
    auto* source = static_cast<PngDecoder::Source*>(png_get_io_ptr(png));
    if (setjmp(png_jmpbuf(png))) {
        return source->stoppedAfterRows; // the image is complete
    }
    for (int pass = 0; pass < h.passes; ++pass) {
        for (int y = 0; y < h.height; ++y) {
            png_read_row(png, rows[y], nullptr);
        }
    }
    return true;
}

// libpng's words for a failed allocation ("Out of memory", "IDAT: insufficient memory"):
// the machine's fault, not the file's.
bool saysOutOfMemory(const char* message) {
    const std::string text = asciiLower(message);
    return text.find("out of memory") != std::string::npos ||
           text.find("insufficient memory") != std::string::npos;
}

} // namespace

PngDecoder::PngDecoder(std::span<const std::uint8_t> data, PngSamples samples) {
    if (data.size() > 8) {
        requireChunksInsideTheFile(data);
    }
    source_.data = data;
    structs_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source_, onError, onWarning);
    structs_.info = structs_.png ? png_create_info_struct(structs_.png) : nullptr;
    if (structs_.info == nullptr) {
        throw EOutOfMemory("Out of memory while reading a PNG file");
    }
    png_set_read_fn(structs_.png, &source_, readData);
    png_set_benign_errors(structs_.png, 1);
    // The size check below judges the header, so that a huge image is told apart from a
    // broken one; libpng itself accepts what the format allows.
    png_set_user_limits(structs_.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Text and other ancillary chunks are never used; a header claiming gigabytes for
    // one must not make libpng take them.
    png_set_chunk_malloc_max(structs_.png, kMaxAncillaryChunk);
    // Nor are they read: every ancillary chunk libpng knows but tRNS, and every unknown
    // one, is skipped unread, so that hundreds of compressed text chunks cost nothing to
    // inflate or keep. (Gamma is read from the file by our own chunk walk.)
    png_set_keep_unknown_chunks(structs_.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    if (!readInfo(structs_.png, structs_.info)) {
        fail();
    }
    png_uint_32 width = 0, height = 0;
    png_get_IHDR(structs_.png, structs_.info, &width, &height, &header_.bitDepth,
                 &header_.colorType, nullptr, nullptr, nullptr);
    checkImageSize(width, height);
    header_.width = int(width);
    header_.height = int(height);
    if (!setTransforms(structs_.png, structs_.info, header_, samples)) {
        fail();
    }
}

PngDecoder::Structs::~Structs() {
    png_destroy_read_struct(&png, &info, nullptr);
}

void PngDecoder::fail() const {
    if (saysOutOfMemory(source_.message)) {
        throw std::bad_alloc();
    }
    throw EInvalidGraphic(std::string("PNG: ") + source_.message);
}

int PngDecoder::channels() const {
    return png_get_channels(structs_.png, structs_.info);
}

std::vector<PaletteEntry> PngDecoder::palette() const {
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(structs_.png, structs_.info, &entries, &count) == 0) {
        return {};
    }
    std::vector<PaletteEntry> result;
    for (int i = 0; i < count; ++i) {
        result.push_back({entries[i].red, entries[i].green, entries[i].blue, 0});
    }
    return result;
}

void PngDecoder::readRows(std::span<std::uint8_t> rows, std::size_t stride) {
    const std::size_t rowBytes = std::size_t(header_.width) * std::size_t(channels());
    if (png_get_rowbytes(structs_.png, structs_.info) != rowBytes || stride < rowBytes ||
        rows.size() < stride * std::size_t(header_.height - 1) + rowBytes) {
        throw EInvalidGraphicOperation("PNG row buffer does not fit the image");
    }
    std::vector<png_bytep> pointers(std::size_t(header_.height));
    for (std::size_t y = 0; y < pointers.size(); ++y) {
        pointers[y] = rows.data() + y * stride;
    }
    source_.rowsLeft = rowsToDecode(header_);
    if (!readImage(structs_.png, pointers.data(), header_)) {
        fail();
    }
}

} // namespace pelmora
