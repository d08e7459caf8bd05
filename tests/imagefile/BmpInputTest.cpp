/*
 * Checks BMP reading from two sides: sample files of the BMP suite are compared with reference PNG
 * renderings, and small files built in memory exercise run-length data byte by byte. Both take the
 * same path, loading a picture and converting it with ConvertToSourceBitmap, after which size,
 * format, palette or pixels are compared. makeBmp and greys share one grey formula, so an expected
 * image can be written as a list of palette indices. Input that cannot be read has to raise
 * EInvalidGraphic; another exception fails the test.
 */
#include "InputTestSupport.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the lowest byte first: 70 in four bytes becomes 46 00 00 00 in hexadecimal. A negative
// height arrives as its two's complement, so -2 becomes FE FF FF FF. The vector must already reach
// past the last byte, as nothing here grows it.
void putLe(Bytes& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
}

// An info-header BMP with `paletteCount` grey entries (i * 10) and the given pixel data.
Bytes makeBmp(int width, int height, int bits, int compression, int paletteCount,
              const Bytes& data) {
    // The pixel data follow a 14-byte file header, a 40-byte info header and four bytes per
    // palette entry; with 4 entries they start at 14 + 40 + 16 = 70.
    const std::size_t offset = 14 + 40 + 4 * std::size_t(paletteCount);
    // Sized once: GCC 12 at -O3 misreads an insert that grows the vector as an overflow.
    Bytes b(offset + data.size());
    b[0] = 'B';
    b[1] = 'M';
    // The fields written here are file size, data offset, header size, width, height, planes, bits
    // per pixel, compression and palette count. Everything else keeps the zero from the vector's
    // construction, including the image size at offset 34.
    putLe(b, 2, std::uint32_t(offset + data.size()), 4);
    putLe(b, 10, std::uint32_t(offset), 4);
    putLe(b, 14, 40, 4);
    putLe(b, 18, std::uint32_t(width), 4);
    putLe(b, 22, std::uint32_t(height), 4);
    putLe(b, 26, 1, 2);
    putLe(b, 28, std::uint32_t(bits), 2);
    putLe(b, 30, std::uint32_t(compression), 4);
    putLe(b, 46, std::uint32_t(paletteCount), 4);
    // Palette entries are blue, green, red and an unused fourth byte that stays 0. Up to 26
    // entries fit before 10 * i exceeds a byte.
    for (int i = 0; i < paletteCount; ++i) {
        const auto v = std::uint8_t(10 * i);
        b[54 + 4 * std::size_t(i)] = v;
        b[55 + 4 * std::size_t(i)] = v;
        b[56 + 4 * std::size_t(i)] = v;
    }
    std::copy(data.begin(), data.end(), b.begin() + std::ptrdiff_t(offset));
    return b;
}

std::vector<Color> greys(std::initializer_list<int> indices) {
    std::vector<Color> colors;
    for (int i : indices) {
        colors.push_back(
            makeColor(std::uint8_t(10 * i), std::uint8_t(10 * i), std::uint8_t(10 * i)));
    }
    return colors;
}

// The suite's renderings round some palette levels differently (42 for a stored 43).
bool nearlyEqual(Color a, Color b) {
    // Compares the three colour channels one by one with a tolerance of 1 each, so 42 matches 43
    // but 41 does not. The bits above the lowest 24 are ignored.
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

enum class Outcome { loaded, failedCleanly, wrongSize };

// The conversion is inside the try as well, so a file may be refused at either step. Only
// EInvalidGraphic counts as a clean failure; other exceptions escape and fail the calling test.
Outcome loadOutcome(const std::filesystem::path& path) {
    try {
        const TPicture picture = loadPicture(path);
        const auto source = ConvertToSourceBitmap(picture);
        const bool sized =
            source->width() == picture.Width() && source->height() == picture.Height();
        return sized ? Outcome::loaded : Outcome::wrongSize;
    } catch (const EInvalidGraphic&) {
        return Outcome::failedCleanly;
    }
}

} // namespace

TEST(BmpSuite, GoodFilesMatchTheSuiteRenderings) {
    const struct {
        const char* bmp;
        const char* png;
    } cases[] = {
        {"pal1", "pal1"},
        {"pal1wb", "pal1"},
        {"pal1bg", "pal1bg"},
        {"pal4", "pal4"},
        {"pal4rle", "pal4"},
        {"pal8", "pal8"},
        {"pal8-0", "pal8"},
        {"pal8os2", "pal8"},
        {"pal8rle", "pal8"},
        {"pal8topdown", "pal8"},
        {"pal8v4", "pal8"},
        {"pal8v5", "pal8"},
        {"pal8w124", "pal8w124"},
        {"pal8w125", "pal8w125"},
        {"pal8w126", "pal8w126"},
        {"pal8nonsquare", "pal8nonsquare-e"},
        {"rgb16", "rgb16"},
        {"rgb16-565", "rgb16-565"},
        {"rgb16-565pal", "rgb16-565"},
        {"rgb24", "rgb24"},
        {"rgb24pal", "rgb24"},
        {"rgb32", "rgb24"},
        {"rgb32bf", "rgb24"},
    };
    const std::filesystem::path suite = sampleFile("bmpsuite");
    for (const auto& c : cases) {
        const auto source =
            ConvertToSourceBitmap(loadPicture(suite / "g" / (std::string(c.bmp) + ".bmp")));
        const RgbImage expected = readReferencePng(suite / "html" / (std::string(c.png) + ".png"));
        // Sizes are asserted before the pixels, because the loops run over the reference's
        // dimensions and would read outside a smaller source.
        ASSERT_EQ(source->width(), expected.width) << c.bmp;
        ASSERT_EQ(source->height(), expected.height) << c.bmp;
        int wrong = 0;
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                // Counting the mismatches gives one failure per file instead of one for every
                // wrong pixel.
                wrong += !nearlyEqual(source->pixel(x, y), expected.at(x, y));
            }
        }
        EXPECT_EQ(wrong, 0) << c.bmp;
    }
}

TEST(BmpSuite, QuestionableFilesLoadOrFailCleanlyAndBadOnesNeverCrash) {
    int loaded = 0;
    for (const char* folder : {"q", "b"}) {
        for (const auto& file :
             std::filesystem::directory_iterator(sampleFile("bmpsuite") / folder)) {
            const Outcome outcome = loadOutcome(file.path());
            EXPECT_NE(outcome, Outcome::wrongSize) << file.path();
            loaded += outcome == Outcome::loaded;
        }
    }
    // Without this bound, a reader that refused every file would pass the loop above.
    EXPECT_GT(loaded, 20); // most questionable files are readable
}

// The palette keeps the number of entries the file stores, 12 for pal4rle and not the 16 that 4
// bits allow. Two formats change on loading: 2-bit pixels are held in 4 bits with their 4 colours,
// and 16-bit pixels become 24-bit ones without a palette.
TEST(BmpInput, KeepsTheStoredDepthAndColorTable) {
    const struct {
        const char* file;
        PixelFormat format;
        std::size_t paletteSize;
    } cases[] = {
        {"g/pal1.bmp", PixelFormat::pf1bit, 2},      {"g/pal4rle.bmp", PixelFormat::pf4bit, 12},
        {"g/pal8os2.bmp", PixelFormat::pf8bit, 256}, {"g/rgb16-565.bmp", PixelFormat::pf24bit, 0},
        {"q/pal2.bmp", PixelFormat::pf4bit, 4},
    };
    for (const auto& c : cases) {
        const auto source = ConvertToSourceBitmap(loadPicture(sampleFile("bmpsuite") / c.file));
        EXPECT_EQ(source->pixelFormat(), c.format) << c.file;
        EXPECT_EQ(source->palette().size(), c.paletteSize) << c.file;
    }
}

// Rows are encoded from the bottom up, but the expected colours start at the top, so the first
// codes of a stream describe the last row of its list. Pixels that a delta or a short row skips
// keep index 0: the third row of the RLE8 case moves right by 2, then writes two 3s, giving 0 0 3
// 3. An RLE4 run alternates the two halves of its byte, so 3 pixels of 0x12 are 1 2 1.
TEST(BmpInput, RunLengthEncodingsExpandWithRunsDeltasAndClipping) {
    const struct {
        const char* what;
        Bytes file;
        std::vector<Color> colors; // top row first
    } cases[] = {
        {"RLE8 4 x 3",
         makeBmp(4, 3, 8, 1, 4, {6, 1, 0, 0,                   // bottom: run of 6 clipped to 4
                                 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, // absolute 2 3 1 (padded), then 2
                                 0, 2, 2, 0, 2, 3, 0, 1}),     // delta right 2, run of 3s, end
         greys({0, 0, 3, 3, 2, 3, 1, 2, 1, 1, 1, 1})},
        {"RLE4 4 x 2",
         makeBmp(4, 2, 4, 2, 8,
                 {3, 0x12, 0, 0,            // bottom: 1 2 1
                  0, 3, 0x45, 0x60, 0, 1}), // absolute 4 5 6, end
         greys({4, 5, 6, 0, 1, 2, 1, 0})},
        {"delta below the image ends it", makeBmp(2, 2, 8, 1, 4, {2, 1, 0, 2, 0, 5}),
         greys({0, 0, 1, 1})},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto source = ConvertToSourceBitmap(loadBytes(dir, "rle.bmp", c.file));
        EXPECT_EQ(colorsOf(*source), c.colors) << c.what;
    }
}

TEST(BmpInput, BrokenRunLengthDataFails) {
    // A missing end marker alone is no error, as the delta case above shows; here it counts
    // because a row is still to come. The last two cases carry a complete stream, a run and an end
    // marker, so only the header can be the reason for refusing them.
    const Bytes cases[] = {
        makeBmp(4, 2, 8, 1, 4, {2, 1, 0, 0}),  // rows remain, no end marker
        makeBmp(4, 2, 8, 1, 4, {0, 5, 1, 2}),  // absolute run cut short
        makeBmp(4, 2, 8, 2, 4, {2, 1, 0, 1}),  // RLE4 needs 4 bits per pixel
        makeBmp(4, -2, 8, 1, 4, {2, 1, 0, 1}), // top-down RLE
    };
    TempDir dir;
    for (const Bytes& file : cases) {
        EXPECT_THROW(loadBytes(dir, "broken.bmp", file), EInvalidGraphic);
    }
}
