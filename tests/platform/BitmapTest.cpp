/*
 * Checks the Bitmap class: row padding, size limits, conversion to 24 bits, palette changes and
 * the loading of BMP data. The two ways to change a palette are set against each other: setPalette
 * looks up each pixel's colour in the new palette and may change its index, while replaceColors
 * keeps the indices and lets the colours change. The BMP tests build their input byte by byte with
 * makeBmp, so the expected pixels follow directly from the bytes given.
 */
#include "platform/Bitmap.h"
#include "platform/BmpReader.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;

namespace {

// Black stands at both 0 and 2, with magenta at 1 and white at 3. The repeat shows whether pixels
// were matched by colour or kept by index.
Palette grey4() {
    return Palette({{0, 0, 0, 0}, {255, 0, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}});
}

// Stores the low byte first, as BMP files do. The vector must already reach past at + 1, since
// nothing is appended.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A bottom-up BITMAPINFOHEADER file of the given depth with a two-entry colour table.
std::vector<std::uint8_t> makeBmp(int width, int height, int bits, std::size_t paletteCount,
                                  const std::vector<std::uint8_t>& rowsBottomUp) {
    // The file header takes 14 bytes, the info header 40 and each palette entry 4, so pixels start
    // at 62 with two entries and at 54 with none.
    const std::size_t offset = 14 + 40 + 4 * paletteCount;
    // Sized once: GCC 12 at -O3 misreads an insert that grows the vector as an overflow.
    std::vector<std::uint8_t> b(offset + rowsBottomUp.size());
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(offset + rowsBottomUp.size()));
    put32(b, 10, std::uint32_t(offset));
    put32(b, 14, 40);
    put32(b, 18, std::uint32_t(width));
    put32(b, 22, std::uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, std::uint32_t(bits));
    // Header fields not set here stay 0, which for the compression field at 30 means plain
    // uncompressed rows.
    put32(b, 46, std::uint32_t(paletteCount));
    // Entry 0 is black and entry 1 has red 30, green 20 and blue 10, so swapped channels would be
    // noticed.
    for (std::size_t i = 0; i < paletteCount; ++i) {
        b[54 + 4 * i] = std::uint8_t(10 * i);     // blue
        b[54 + 4 * i + 1] = std::uint8_t(20 * i); // green
        b[54 + 4 * i + 2] = std::uint8_t(30 * i); // red
    }
    std::copy(rowsBottomUp.begin(), rowsBottomUp.end(), b.begin() + std::ptrdiff_t(offset));
    return b;
}

} // namespace

TEST(Bitmap, NewBitmapIsWhiteWithPaddedRows) {
    Bitmap b(3, 2);
    // Three pixels of three bytes make 9, rounded up to a multiple of four.
    EXPECT_EQ(b.rowBytes(), 12u);
    EXPECT_EQ(b.pixel(2, 1), kWhite);
    Bitmap indexed(5, 3, PixelFormat::pf4bit);
    indexed.setPalette(grey4());
    indexed.fill(makeColor(250, 5, 250)); // nearest entry: magenta, index 1
    for (int y = 0; y < 3; ++y) {
        // Column 4 is the last of an odd width and sits alone in a byte meant for two pixels.
        EXPECT_EQ(indexed.pixel(4, y), makeColor(255, 0, 255)) << y;
    }
    EXPECT_EQ(AlignedRowBytes(1, 8, 32), 4u);
    // Widths are counted in bits and rounded up to 32: 3 x 24 is 72, which becomes 96 bits or 12
    // bytes.
    EXPECT_EQ(AlignedRowBytes(3, 24, 32), 12u);
    EXPECT_EQ(AlignedRowBytes(9, 1, 32), 4u);
}

TEST(Bitmap, ScanLineOutsideTheImageRaisesTheRangeError) {
    Bitmap b(2, 2);
    EXPECT_NO_THROW(b.scanLine(1));
    try {
        b.scanLine(2);
        FAIL();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_STREQ(e.what(), "Bereichsüberschreitung bei Zeilenindex");
    }
    EXPECT_THROW(b.scanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, RefusesSizesBeyondTheLimits) {
    EXPECT_THROW(Bitmap(Bitmap::kMaxDimension + 1, 1), EInvalidGraphicOperation);
    // At 24 bits this would need about 1.2 billion bytes.
    EXPECT_THROW(Bitmap(20000, 20000), EInvalidGraphicOperation);
    EXPECT_THROW(Bitmap(-1, 5), EInvalidGraphicOperation);
}

TEST(Bitmap, ToTwentyFourBitsKeepsEveryColor) {
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit}) {
        // Nine columns end inside a byte at 1 and 4 bits, so the conversion has to cope with a
        // partly used last byte.
        Bitmap b(9, 3, format);
        // One bit can address just two entries, so the four of grey4 would be refused.
        const Palette palette =
            format == PixelFormat::pf1bit ? Palette({{0, 0, 0, 0}, {255, 0, 255, 0}}) : grey4();
        b.setPalette(palette);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 9; ++x) {
                b.setPixel(x, y, palette[std::size_t((x + y) % 2)].color());
            }
        }
        b.setPixelFormat(PixelFormat::pf24bit);
        EXPECT_EQ(b.pixelFormat(), PixelFormat::pf24bit);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 9; ++x) {
                EXPECT_EQ(b.pixel(x, y), palette[std::size_t((x + y) % 2)].color())
                    << bitsPerPixel(format) << " bits at " << x << "," << y;
            }
        }
        const std::uint8_t* row = b.scanLine(0);
        EXPECT_EQ(row[3], 255); // blue of (1, 0), magenta
        EXPECT_EQ(row[4], 0);
        EXPECT_EQ(row[5], 255);
    }
}

TEST(Bitmap, NewPaletteRematchesPixelsByColorLowestIndexFirst) {
    Bitmap b(3, 1, PixelFormat::pf8bit);
    b.setPalette(grey4());
    b.scanLine(0)[0] = 0; // black
    b.scanLine(0)[1] = 2; // the second black entry
    b.scanLine(0)[2] = 1; // magenta
    // Swap entries 0 and 1, as the transparent-colour step does.
    b.setPalette(Palette({{255, 0, 255, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}}));
    EXPECT_EQ(b.scanLine(0)[0], 1);
    EXPECT_EQ(b.scanLine(0)[1], 1);
    EXPECT_EQ(b.scanLine(0)[2], 0);
    EXPECT_EQ(b.pixel(2, 0), makeColor(255, 0, 255));
}

TEST(Bitmap, ReplacedColorsKeepEveryIndex) {
    Bitmap b(3, 1, PixelFormat::pf8bit);
    b.setPalette(grey4());
    b.scanLine(0)[0] = 0;
    b.scanLine(0)[1] = 2;
    b.scanLine(0)[2] = 1;
    // The same new palette as in the test above, but now pixel 0 keeps index 0 and turns from
    // black to magenta.
    b.replaceColors(Palette({{255, 0, 255, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}}));
    EXPECT_EQ(b.scanLine(0)[0], 0);
    EXPECT_EQ(b.scanLine(0)[1], 2);
    EXPECT_EQ(b.scanLine(0)[2], 1);
    EXPECT_EQ(b.pixel(0, 0), makeColor(255, 0, 255));
    Bitmap small(1, 1, PixelFormat::pf1bit);
    // Either way of changing the palette refuses more entries than one bit holds.
    EXPECT_THROW(small.replaceColors(grey4()), EInvalidGraphicOperation);
    EXPECT_THROW(small.setPalette(grey4()), EInvalidGraphicOperation);
    // The refused palettes must not have been stored.
    EXPECT_LE(small.palette().size(), 2u);
}

TEST(Bitmap, ReadsEightBitAndTwentyFourBitBmpFiles) {
    // 8-bit, 1 x 3: stride 4, rows stored bottom first.
    const auto bmp8 = makeBmp(1, 3, 8, 2, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    Bitmap b;
    b.loadFromBmp(bmp8);
    EXPECT_EQ(b.width(), 1);
    EXPECT_EQ(b.height(), 3);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::pf8bit);
    EXPECT_EQ(b.palette().size(), 2u);
    EXPECT_EQ(b.pixel(0, 0), makeColor(30, 20, 10));
    EXPECT_EQ(b.pixel(0, 1), makeColor(0, 0, 0));
    EXPECT_EQ(b.pixel(0, 2), makeColor(30, 20, 10));

    // Each row is three bytes, blue first, plus one of padding. The bytes 1, 2, 3 come first and
    // so form the bottom row, which is y = 1.
    const auto bmp24 = makeBmp(1, 2, 24, 0, {1, 2, 3, 0, 4, 5, 6, 0});
    b.loadFromBmp(bmp24);
    EXPECT_EQ(b.pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(0, 0), makeColor(6, 5, 4));
    EXPECT_EQ(b.pixel(0, 1), makeColor(3, 2, 1));
}

TEST(Bitmap, BadBmpDataLeavesTheBitmapUnchanged) {
    Bitmap b(2, 2);
    b.setPixel(0, 0, makeColor(1, 2, 3));
    // Four rows of 12 bytes need all 48, so one byte less cuts into the last row.
    auto truncated = makeBmp(4, 4, 24, 0, std::vector<std::uint8_t>(48));
    truncated.pop_back();
    auto huge = makeBmp(1, 1, 24, 0, std::vector<std::uint8_t>(4));
    // The header now claims 3000000 x 2000000 pixels with four bytes of data behind it. The
    // product does not fit in 32 bits, so a size check done in that width could be fooled.
    put32(huge, 18, 3000000);
    put32(huge, 22, 2000000);
    auto badDepth = makeBmp(1, 1, 7, 0, std::vector<std::uint8_t>(4));
    const std::vector<std::vector<std::uint8_t>> cases = {
        truncated, huge, badDepth, {'B', 'M'}, {}, std::vector<std::uint8_t>(60, 0)};
    for (const auto& data : cases) {
        EXPECT_THROW(b.loadFromBmp(data), EInvalidGraphic);
        // Size and pixels must survive each failure, so loading may not alter the bitmap before
        // the data has passed its checks.
        EXPECT_EQ(b.width(), 2);
        EXPECT_EQ(b.pixel(0, 0), makeColor(1, 2, 3));
    }
}
