/*
 * Decodes run-length encoded bitmap data into rows of palette indices. expandRle reads the
 * commands in turn and drives an RleCanvas, which keeps the cursor and alone turns it into a place
 * in the output. The loop ends at the end-of-bitmap command or once the cursor is above the last
 * row.
 */
#include "platform/BmpRle.h"

namespace pelmora {

namespace {

// Writes indices with the image's orientation (RLE rows run bottom-up) and its clipping.
class RleCanvas {
public:
    RleCanvas(const DibHeader& h, std::span<std::uint8_t> rows, std::size_t stride)
        : width_(h.width), height_(h.height), fourBit_(h.compression == DibCompression::rle4),
          rows_(rows), stride_(stride) {}

    void put(std::int64_t index) {
        // The cursor starts at 0 and never moves back, so upper bounds are enough.
        if (x_ < width_ && y_ < height_) {
            std::uint8_t* row = rows_.data() + std::size_t(height_ - 1 - y_) * stride_;
            if (!fourBit_) {
                row[x_] = std::uint8_t(index);
            } else if (x_ & 1) {
                // Odd pixels use the low nibble and even ones the high nibble, each keeping its
                // neighbour: x = 5 changes the low half of byte 2.
                row[x_ >> 1] = std::uint8_t((row[x_ >> 1] & 0xF0) | (index & 0x0F));
            } else {
                row[x_ >> 1] = std::uint8_t((row[x_ >> 1] & 0x0F) | ((index & 0x0F) << 4));
            }
        }
        // Advancing past the edge too keeps an overlong run from spilling into the next line.
        ++x_;
    }
    void nextLine() {
        x_ = 0;
        ++y_;
    }
    void move(std::int64_t dx, std::int64_t dy) {
        x_ += dx;
        y_ += dy;
    }
    bool fourBit() const { return fourBit_; }
    bool done() const { return y_ >= height_; }

private:
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::int64_t width_;
    std::int64_t height_;
    bool fourBit_;
    std::span<std::uint8_t> rows_;
    std::size_t stride_;
};

// Index `i` of a run: RLE4 alternates the two nibbles of `value`.
std::uint32_t runIndex(const RleCanvas& c, std::uint32_t value, std::uint32_t i) {
    // For RLE4, value 0x3A gives 3, 10, 3, 10 and so on.
    return c.fourBit() ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value;
}

// An absolute run of `count` pixels at `pos`; returns the position after it (word aligned).
std::size_t absoluteRun(const ByteReader& in, std::size_t pos, std::uint32_t count,
                        RleCanvas& canvas) {
    const std::size_t bytes = canvas.fourBit() ? (count + 1) / 2 : count;
    const auto data = in.bytes(pos, bytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        canvas.put(runIndex(canvas, data[canvas.fourBit() ? i / 2 : i], i));
    }
    // Five 4-bit pixels take 3 bytes and one padding byte, so the position moves on by 4.
    return pos + bytes + (bytes & 1);
}

} // namespace

void expandRle(const ByteReader& in, std::size_t offset, const DibHeader& h,
               std::span<std::uint8_t> rows, std::size_t stride) {
    if (h.topDown) {
        in.fail("RLE images cannot be top-down");
    }
    RleCanvas canvas(h, rows, stride);
    std::size_t pos = offset;
    while (!canvas.done()) {
        if (!in.has(pos, 2)) {
            in.fail("the RLE data ends before the end-of-bitmap marker");
        }
        const std::uint32_t count = in.u8(pos);
        const std::uint32_t value = in.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i) {
                canvas.put(runIndex(canvas, value, i));
            }
        } else if (value == 0) {
            canvas.nextLine();
        } else if (value == 1) {
            // Rows not reached keep their initial contents.
            return;
        } else if (value == 2) {
            // The two bytes after the command are the steps right and up; the skipped pixels stay
            // untouched.
            canvas.move(in.u8(pos), in.u8(pos + 1));
            pos += 2;
        } else {
            // Values 3 to 255 are themselves the number of literal pixels that follow.
            pos = absoluteRun(in, pos, value, canvas);
        }
    }
}

} // namespace pelmora
