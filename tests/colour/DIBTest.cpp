/*
 * Tests TDIBWriter and TDIBReader through what a caller can see: sizes, row addresses, errors, the
 * bytes of the BMP file and the bitmap left behind. A writer hands out rows by RowAddress, and its
 * target changes when StoreIntoBitmap is called or the writer is destroyed, so some tests use an
 * inner block to fix that moment. The reader tests convert an existing bitmap in place and check
 * that its colours survive.
 */
#include "colour/DIB.h"
#include "platform/Exceptions.h"

#include "ColorTestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::test::imageOf;

namespace {

// Joins four bytes with the lowest first, the order BMP headers use. Nothing checks the range, so
// at + 3 must lie inside b.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Each channel follows its own formula, so swapped channels or shifted entries show: entry 10 is
// red 10, green 245, blue 5. Past 256 entries the casts would wrap.
Palette firstColors(std::size_t count) {
    std::vector<PaletteEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        entries.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0});
    }
    return Palette(std::move(entries));
}

} // namespace

TEST(DIBWriter, RowsAreStoredBottomUpInFourByteStrides) {
    Bitmap target;
    TDIBWriter narrow(target, PixelFormat::pf8bit, 1, 3, nullptr);
    // One 8-bit pixel takes 1 byte, padded to a stride of 4, so 3 rows need 12 bytes. The info
    // size is the 40-byte header plus 256 colours of 4 bytes, 1064.
    EXPECT_EQ(narrow.pixelBufferSize(), 12u);
    EXPECT_EQ(narrow.infoSize(), 1064u);
    EXPECT_EQ(narrow.RowAddress(0), narrow.RowAddress(2) + 8); // row 0 is the last 4 bytes

    TDIBWriter wide(target, PixelFormat::pf24bit, 3, 2, nullptr);
    EXPECT_EQ(wide.infoSize(), 40u);
    EXPECT_EQ(wide.RowAddress(0), wide.RowAddress(1) + 12);
}

TEST(DIBWriter, ConstructionChecksFormatBeforeSize) {
    struct Case {
        PixelFormat format;
        int width, height;
        const char* message;
    };
    // The first case is wrong in format and in size, so its expected message fixes which check
    // comes first.
    for (const Case& c : {Case{PixelFormat::pf4bit, 0, 0, "Unsupported PixelFormat"},
                          Case{PixelFormat::pf1bit, 5, 5, "Unsupported PixelFormat"},
                          Case{PixelFormat::pf8bit, 0, 5, "Invalid image dimensions"},
                          Case{PixelFormat::pf24bit, 5, 0, "Invalid image dimensions"},
                          Case{PixelFormat::pf8bit, 5, -2, "Invalid image dimensions"}}) {
        Bitmap target;
        try {
            TDIBWriter writer(target, c.format, c.width, c.height, nullptr);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const GIFException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(DIBWriter, SizeBeyondTheBitmapLimitsIsRefusedBeforeAnyAllocation) {
    Bitmap target;
    // 30000 pixels of 3 bytes in 30000 rows come to 2,700,000,000 bytes, more than a signed 32-bit
    // size can hold.
    EXPECT_THROW(TDIBWriter(target, PixelFormat::pf24bit, 30000, 30000, nullptr), EInvalidGraphic);
}

TEST(DIBWriter, RowOutsideTheImageRaisesTheRangeError) {
    Bitmap target;
    TDIBWriter writer(target, PixelFormat::pf8bit, 2, 2, nullptr);
    for (int row : {-1, 2}) {
        try {
            writer.RowAddress(row);
            ADD_FAILURE() << row;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.message(), "Bereichsüberschreitung bei Zeilenindex");
        }
    }
}

TEST(DIBWriter, TargetReceivesTheImageOnlyWhenTheWriterGoes) {
    Bitmap target(2, 2);
    const Palette palette = firstColors(236);
    {
        TDIBWriter writer(target, PixelFormat::pf8bit, 3, 2, &palette);
        for (int y = 0; y < 2; ++y) {
            std::uint8_t* row = writer.RowAddress(y);
            for (int x = 0; x < 3; ++x) {
                row[x] = std::uint8_t(10 * y + x);
            }
        }
        EXPECT_EQ(target.width(), 2);
        EXPECT_EQ(target.pixelFormat(), PixelFormat::pf24bit);
    }
    ASSERT_EQ(target.width(), 3);
    ASSERT_EQ(target.height(), 2);
    EXPECT_EQ(target.pixelFormat(), PixelFormat::pf8bit);
    EXPECT_EQ(target.scanLine(0)[2], 2);
    EXPECT_EQ(target.scanLine(1)[1], 11);
    ASSERT_EQ(target.palette().size(), 256u);
    // The 236 given colours are followed by default entries up to 256; 235 is the last given index
    // and 236 the first filled one.
    EXPECT_EQ(target.palette()[235], palette[235]);
    EXPECT_EQ(target.palette()[236], PaletteEntry{});
}

TEST(DIBWriter, BmpFileCarriesHeaderAndColorTable) {
    struct Case {
        std::size_t colors;
        std::uint32_t important;
    };
    // A full, a partial and an empty palette: the table keeps 256 entries in every case, and only
    // the count of important colours follows the palette.
    for (const Case& c : {Case{256, 256}, Case{236, 236}, Case{0, 0}}) {
        Bitmap target;
        const Palette palette = firstColors(c.colors);
        TDIBWriter writer(target, PixelFormat::pf8bit, 5, 1, &palette);
        EXPECT_TRUE(writer.BmpFile().empty());
        // Called for its effect alone: until a row has been requested, BmpFile returns nothing.
        writer.RowAddress(0);
        const std::vector<std::uint8_t> file = writer.BmpFile();
        // File header, info and one row of 5 bytes padded to 8. A wrong size must stop the test,
        // since the reads below are unchecked.
        ASSERT_EQ(file.size(), 14u + 1064u + 8u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(le32(file, 2), file.size());
        EXPECT_EQ(le32(file, 6), 0u);
        EXPECT_EQ(le32(file, 10), 14u + 1064u);
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(le32(file, 18), 5u);
        EXPECT_EQ(le32(file, 22), 1u);
        EXPECT_EQ(le32(file, 26), 1u | 8u << 16); // planes, bits per pixel
        EXPECT_EQ(le32(file, 30), 0u);            // uncompressed
        EXPECT_EQ(le32(file, 46), 256u);
        EXPECT_EQ(le32(file, 50), c.important);
        for (std::size_t i = 0; i < 256; ++i) {
            // The colour table begins at 14 + 40 = 54 with 4 bytes per entry, blue first; entries
            // past the palette must equal a default entry.
            const std::uint8_t* q = file.data() + 54 + 4 * i;
            const PaletteEntry e = i < c.colors ? palette[i] : PaletteEntry{};
            EXPECT_EQ(q[0], e.peBlue);
            EXPECT_EQ(q[1], e.peGreen);
            EXPECT_EQ(q[2], e.peRed);
            EXPECT_EQ(q[3], 0);
        }
    }
}

TEST(DIBWriter, TwentyFourBitImageArrivesUnchanged) {
    Bitmap target;
    {
        TDIBWriter writer(target, PixelFormat::pf24bit, 3, 2, nullptr);
        for (int y = 0; y < 2; ++y) {
            std::uint8_t* row = writer.RowAddress(y);
            for (int i = 0; i < 9; ++i) {
                row[i] = std::uint8_t(y * 100 + i);
            }
        }
        const std::vector<std::uint8_t> file = writer.BmpFile();
        EXPECT_EQ(file.size(), 14u + 40u + 24u);
        EXPECT_EQ(le32(file, 46), 0u);
    }
    ASSERT_EQ(target.pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(target.pixel(0, 0), makeColor(2, 1, 0));
    // Column 2 starts at byte 6, so row 1 holds 106, 107, 108 there as blue, green, red.
    EXPECT_EQ(target.pixel(2, 1), makeColor(108, 107, 106));
}

TEST(DIBWriter, TargetUnchangedWithoutRowsOrWhenAnErrorPasses) {
    Bitmap target(2, 2);
    { TDIBWriter writer(target, PixelFormat::pf8bit, 4, 4, nullptr); }
    EXPECT_EQ(target.width(), 2);
    EXPECT_EQ(target.pixelFormat(), PixelFormat::pf24bit);
    try {
        TDIBWriter writer(target, PixelFormat::pf8bit, 4, 4, nullptr);
        // The valid call comes first so that the writer already has rows when the next call
        // throws; its destructor then runs during unwinding and must leave the target alone.
        writer.RowAddress(0);
        writer.RowAddress(4);
    } catch (const EInvalidGraphicOperation&) {
    }
    EXPECT_EQ(target.width(), 2);
}

TEST(DIBWriter, StoreIntoBitmapPublishesOnce) {
    Bitmap target;
    TDIBWriter writer(target, PixelFormat::pf8bit, 1, 1, nullptr);
    writer.RowAddress(0)[0] = 7;
    writer.StoreIntoBitmap();
    EXPECT_EQ(target.scanLine(0)[0], 7);
    EXPECT_TRUE(writer.BmpFile().empty());
    // Marks the stored image, so that a second store would be noticed by writing 7 over the 9.
    target.scanLine(0)[0] = 9;
    writer.StoreIntoBitmap(); // nothing left to store
    EXPECT_EQ(target.scanLine(0)[0], 9);
}

TEST(DIBReader, ConvertsAPaletteImageInPlaceKeepingColors) {
    Bitmap image(3, 2, PixelFormat::pf8bit);
    image.setPalette(Palette({{10, 20, 30, 0}, {200, 100, 50, 0}, {1, 2, 3, 0}}));
    image.scanLine(0)[0] = 1;
    image.scanLine(1)[2] = 2;
    // Taken before the reader exists, because its construction converts this very image.
    const Color a = image.pixel(0, 0), b = image.pixel(2, 1), c = image.pixel(1, 1);
    {
        TDIBReader reader(image, PixelFormat::pf24bit);
        const std::uint8_t* row = reader.RowAddress(1);
        EXPECT_EQ(row[6], 3); // blue first
        EXPECT_EQ(row[8], 1);
    }
    EXPECT_EQ(image.pixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(image.pixel(0, 0), a);
    EXPECT_EQ(image.pixel(2, 1), b);
    EXPECT_EQ(image.pixel(1, 1), c);
    EXPECT_EQ(a, makeColor(200, 100, 50));
}

TEST(DIBReader, LowDepthImagesExpandToTheirColors) {
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit}) {
        Bitmap image = imageOf({{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
                                {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}}});
        image.setPixelFormat(format);
        TDIBReader reader(image, PixelFormat::pf24bit);
        EXPECT_EQ(image.pixel(1, 0), kWhite);
        EXPECT_EQ(image.pixel(1, 1), kBlack);
        EXPECT_EQ(image.pixel(2, 1), kWhite);
    }
}
