/*
 * Decodes the first image of a GIF from memory with giflib. Loading opens the stream, checks the
 * screen size, reads records up to the first image descriptor, checks the frame size and only then
 * reads pixels, because giflib consumes the data strictly in sequence. A screen-sized frame stays
 * indexed, while another is painted onto a white 24-bit screen. The transparency kept beside the
 * image later decides what straightImage reports.
 */
#include "imagefile/GifInput.h"

#include "platform/Exceptions.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace pelmora {

namespace {

// The read cursor giflib reaches through UserData. `position` never passes the end of `data`,
// which keeps the subtraction in readGif from wrapping.
struct GifSource {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

// Copies at most what is left and returns that count. At the end of the data it returns fewer
// bytes than asked, which giflib takes as a read error; a negative count is treated as 0.
int readGif(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t n =
        std::min(std::size_t(std::max(count, 0)), source->data.size() - source->position);
    if (n > 0) {
        std::memcpy(out, source->data.data() + source->position, n);
        source->position += n;
    }
    return int(n);
}

// Lets unique_ptr close the decoder on each way out, exceptions included. The close error is
// dropped because a deleter has nowhere to report it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void fail(const std::string& why) {
    throw EInvalidGraphic("GIF: " + why);
}
[[noreturn]] void failCode(int code) {
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM) {
        throw std::bad_alloc(); // the machine's fault, not the file's
    }
    // GifErrorString returns null for codes it does not know, hence the general text.
    const char* text = GifErrorString(code);
    fail(text ? text : "decoding failed");
}

// Skips extensions up to the first image descriptor and reads it into gif->Image; returns
// the transparent index that a graphic control extension before it declares.
std::optional<int> readFirstImageDesc(GifFileType* gif) {
    std::optional<int> transparentIndex;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            failCode(gif->Error);
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                failCode(gif->Error);
            }
            return transparentIndex;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            fail("the file holds no image");
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            failCode(gif->Error);
        }
        // The first byte of an extension block is its length and the data follows, so the block is
        // passed as `block[0]` and `block + 1`. If several control extensions precede the image,
        // the last valid one decides, and it may also clear an earlier index.
        if (GraphicsControlBlock control{};
            code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            transparentIndex = control.TransparentColor == NO_TRANSPARENT_COLOR
                                   ? std::nullopt
                                   : std::optional<int>(control.TransparentColor);
        }
        // The remaining sub-blocks must be consumed up to the terminator, reported as null, before
        // the next record type can be read.
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                failCode(gif->Error);
            }
        }
    }
}

// Each LZW code of at least 3 bits yields at most 4096 pixels, so a file cannot fill more
// than this; the same bound keeps a tiny file from asking for a huge logical screen.
void checkSize(int width, int height, std::size_t bytes, const char* what) {
    if (width <= 0 || height <= 0) {
        fail(std::string("invalid ") + what + " size");
    }
    checkImageSize(width, height);
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // Widened to 64 bits before multiplying. For 100 bytes, 800 / 3 gives 266 codes, so the limit
    // is 266 * 4096 + 4096 = 1093632 pixels: 1000 x 1000 passes and 1100 x 1000 is refused.
    if (pixels > std::uint64_t(bytes) * 8 / 3 * 4096 + 4096) {
        fail(std::string("the file is too short for its ") + what + " size");
    }
}

// The frame's colour indices, row by row from the top `stride` bytes apart, de-interlaced.
std::vector<std::uint8_t> readFrameIndices(GifFileType* gif, std::size_t stride) {
    const GifImageDesc& frame = gif->Image;
    std::vector<std::uint8_t> indices(stride * std::size_t(frame.Height));
    // First row and row distance of the four interlace passes. A frame 10 rows high arrives as
    // rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, and each is written straight to its final
    // place.
    static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = frame.Interlace ? start[pass] : 0;
        const int advance = frame.Interlace ? step[pass] : 1;
        for (int y = first; y < frame.Height; y += advance) {
            if (DGifGetLine(gif, indices.data() + std::size_t(y) * stride, frame.Width) ==
                GIF_ERROR) {
                failCode(gif->Error);
            }
        }
    }
    return indices;
}

Palette paletteOf(const ColorMapObject* map) {
    std::vector<PaletteEntry> entries;
    // An index is one byte, so entries past 256 could not be addressed.
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        entries.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 0});
    }
    return Palette(std::move(entries));
}

// The frame's rows are read straight into the bitmap's padded rows.
Bitmap fullScreenFrame(GifFileType* gif, Palette palette) {
    const GifImageDesc& frame = gif->Image;
    std::vector<std::uint8_t> pixels =
        readFrameIndices(gif, AlignedRowBytes(std::size_t(frame.Width), 8, 32));
    return Bitmap::fromRows(frame.Width, frame.Height, PixelFormat::pf8bit, std::move(palette),
                            std::move(pixels));
}

// Paints the part of the frame that lies on the screen, clipping at the edges. `indices` must be
// packed at exactly the frame's width per row. An index beyond the palette is drawn black.
Bitmap frameOverWhite(int screenWidth, int screenHeight, const GifImageDesc& frame,
                      const std::vector<std::uint8_t>& indices, const Palette& palette) {
    const std::size_t stride = AlignedRowBytes(std::size_t(screenWidth), 24, 32);
    // Filling with 255 makes whatever the frame does not cover white.
    std::vector<std::uint8_t> pixels(stride * std::size_t(screenHeight), 255);
    const int right = std::min(screenWidth, frame.Left + frame.Width);
    const int bottom = std::min(screenHeight, frame.Top + frame.Height);
    for (int y = std::max(frame.Top, 0); y < bottom; ++y) {
        const std::uint8_t* src =
            indices.data() + std::size_t(y - frame.Top) * std::size_t(frame.Width);
        std::uint8_t* row = pixels.data() + stride * std::size_t(y);
        for (int x = std::max(frame.Left, 0); x < right; ++x) {
            const std::uint8_t index = src[x - frame.Left];
            const Color c = index < palette.size() ? palette[index].color() : kBlack;
            row[3 * x] = blueOf(c);
            row[3 * x + 1] = greenOf(c);
            row[3 * x + 2] = redOf(c);
        }
    }
    return Bitmap::fromRows(screenWidth, screenHeight, PixelFormat::pf24bit, Palette(),
                            std::move(pixels));
}

// Where a frame smaller than the screen is see-through: its transparent pixels and
// whatever it leaves uncovered.
SeeThroughMask frameSeeThrough(int screenWidth, int screenHeight, const GifImageDesc& frame,
                               const std::vector<std::uint8_t>& indices, unsigned transparent) {
    SeeThroughMask mask(screenWidth, screenHeight);
    for (int y = 0; y < screenHeight; ++y) {
        std::uint8_t* row = mask.row(y);
        for (int x = 0; x < screenWidth; ++x) {
            const bool covered = y >= frame.Top && y < frame.Top + frame.Height &&
                                 x >= frame.Left && x < frame.Left + frame.Width;
            // `covered` is tested first because the index lookup is valid only inside the frame.
            row[x] = !covered || indices[std::size_t(y - frame.Top) * std::size_t(frame.Width) +
                                         std::size_t(x - frame.Left)] == transparent;
        }
    }
    return mask;
}

} // namespace

void TGIFImage::loadFromData(std::span<const std::uint8_t> data) {
    // Declared before `gif` so that it outlives the decoder that points to it.
    GifSource source{data};
    int error = 0;
    GifFile gif(DGifOpen(&source, readGif, &error));
    if (!gif) {
        failCode(error);
    }
    const int screenWidth = gif->SWidth, screenHeight = gif->SHeight;
    checkSize(screenWidth, screenHeight, data.size(), "logical screen");
    const std::optional<int> transparentIndex = readFirstImageDesc(gif.get());
    // A copy of the descriptor, but its colour map still belongs to `gif`. The frame's own map
    // takes precedence over the screen's.
    const GifImageDesc frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr) {
        fail("the file has no colour table");
    }
    // Only the bytes still unread can hold pixels, so the frame is measured against those.
    checkSize(frame.Width, frame.Height, data.size() - source.position, "frame");
    Palette palette = paletteOf(map);
    // A declared index outside the colour table counts as no transparency.
    const bool hasTransparent = transparentIndex && std::size_t(*transparentIndex) < palette.size();
    // Looked up now, as the palette may be moved into the bitmap below.
    const std::optional<Color> transparent =
        hasTransparent ? std::optional<Color>(palette[std::size_t(*transparentIndex)].color())
                       : std::nullopt;
    Bitmap image;
    SeeThroughMask seeThrough;
    if (frame.Width == screenWidth && frame.Height == screenHeight) {
        // Its indices say which pixels are see-through, when someone asks.
        image = fullScreenFrame(gif.get(), std::move(palette));
    } else {
        // Rows are packed without padding, as frameOverWhite and frameSeeThrough expect.
        const std::vector<std::uint8_t> indices =
            readFrameIndices(gif.get(), std::size_t(frame.Width));
        image = frameOverWhite(screenWidth, screenHeight, frame, indices, palette);
        if (hasTransparent) {
            seeThrough = frameSeeThrough(screenWidth, screenHeight, frame, indices,
                                         unsigned(*transparentIndex));
        }
    }
    // The members change only from here on, so a file that fails to decode leaves the previous
    // image and its transparency alone.
    setImage(std::move(image));
    transparentIndex_ = hasTransparent ? std::optional<unsigned>(*transparentIndex) : std::nullopt;
    transparentColor_ = transparent;
    // Assigned even when empty, which clears the mask of an earlier load.
    seeThrough_ = std::move(seeThrough);
}

StraightImage TGIFImage::straightImage() const {
    if (!transparentIndex_) {
        return straightFromPaletteEntry(image(), 0);
    }
    // With a transparent index, an empty mask means a screen-sized frame, whose bitmap still has
    // its indices to compare.
    if (seeThrough_.empty()) {
        return straightFromPaletteEntry(image(), *transparentIndex_, TOwnTransparency::alpha);
    }
    // The drawn screen has no indices left, so the mask made while loading says what is
    // see-through.
    StraightImage straight = straightOpaque(image());
    straight.seeThrough = seeThrough_;
    straight.kind = TOwnTransparency::alpha;
    return straight;
}

} // namespace pelmora
