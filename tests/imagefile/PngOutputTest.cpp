/*
 * Checks written PNG files against readers other than the program's own. A test makes a bitmap
 * from one of the pixel patterns, saves it through SaveAsPNG or a PngEncoder, and passes the bytes
 * to expectFaithfulPng, which has pngcheck accept them and libpng decode them. What a decoder
 * hides, such as chunk order, IDAT sizes, row filters and stored blocks, is read from the raw
 * bytes through pngChunks and inflateWithZlib. Encoder settings are made before save, which writes
 * into a sink or file.
 */
#include "imagefile/PngOutput.h"
#include "OutputTestSupport.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;

namespace {

// A hash of the coordinates instead of a random source, so the picture is the same on each run.
// The arithmetic is unsigned, where overflow wraps by definition.
std::uint8_t noise(int x, int y) {
    std::uint32_t v = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return std::uint8_t(v ^ (v >> 15));
}

// Wraps modulo 256. Neighbours in a row differ by 3 and rows by 5, so subtracting the left or the
// upper pixel leaves one repeated value, which compresses well.
std::uint8_t gradient(int x, int y) {
    return std::uint8_t(3 * x + 5 * y);
}

// Noise in some rows, a ramp in others, and repeated rows, so each predictor wins somewhere.
std::uint8_t mixed(int x, int y) {
    // Rows 2 and 3 of a group of four share y / 4, so row 3 repeats row 2 exactly and suits Up.
    // Within them x / 4 gives runs of four equal pixels.
    switch (y % 4) {
    case 0:
        return noise(x, y);
    case 1:
        return gradient(x, y);
    default:
        return noise(x / 4, y / 4);
    }
}

// Writes `bytes` as a file, which pngcheck must accept and libpng must decode to `bitmap`,
// with the first `entries` of its palette.
DecodedPng expectFaithfulPng(const std::vector<std::uint8_t>& bytes, const Bitmap& bitmap,
                             const TempDir& dir, std::size_t entries = 256) {
    // The copy stays in the caller's directory as check.png, so a test that counts files there has
    // to include it.
    const auto path = dir / "check.png";
    writeFileBytes(path, bytes);
    EXPECT_EQ(pngcheckComplaint(path), "");
    const DecodedPng png = decodeWithLibpng(bytes);
    EXPECT_EQ(png.width, std::uint32_t(bitmap.width()));
    EXPECT_EQ(png.height, std::uint32_t(bitmap.height()));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    EXPECT_EQ(png.palette.size(), entries);
    for (std::size_t i = 0; i < png.palette.size(); ++i) {
        const PaletteEntry& e = bitmap.palette()[i];
        EXPECT_EQ(png.palette[i], (std::array<std::uint8_t, 3>{e.peRed, e.peGreen, e.peBlue}));
    }
    // Indices are compared, not colours, so swapping two palette entries of equal colour would be
    // noticed.
    EXPECT_EQ(png.pixels, indicesOf(bitmap));
    return png;
}

std::vector<std::string> chunkTypes(const std::vector<std::uint8_t>& file) {
    std::vector<std::string> types;
    for (const PngChunk& chunk : pngChunks(file)) {
        // Neighbours of the same type are merged, so a file with several IDAT chunks in a row
        // gives the same list as one with a single IDAT. An IDAT after another chunk would still
        // show up as a second entry.
        if (types.empty() || types.back() != chunk.type) {
            types.push_back(chunk.type);
        }
    }
    return types;
}

std::vector<std::size_t> idatSizes(const std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> sizes;
    for (const PngChunk& chunk : pngChunks(file)) {
        if (chunk.type == "IDAT") {
            sizes.push_back(chunk.data.size());
        }
    }
    return sizes;
}

std::vector<std::uint8_t> encode(const Bitmap& bitmap, int level,
                                 PngFilterSet filters = kAllPredictors) {
    PngEncoder encoder(bitmap);
    encoder.setDeflateLevel(level);
    encoder.setRowFilters(filters);
    MemorySink sink;
    encoder.save(sink);
    return sink.bytes();
}

// The filter type byte of every scanline in a written file.
std::vector<std::uint8_t> filterTypes(const std::vector<std::uint8_t>& file, int width) {
    const std::vector<std::uint8_t> raw = inflateWithZlib(idatStream(pngChunks(file)));
    std::vector<std::uint8_t> types;
    // A raw row is one filter byte followed by one byte a pixel, so the type bytes lie width + 1
    // apart: at width 57 they are at 0, 58, 116 and so on.
    for (std::size_t at = 0; at < raw.size(); at += std::size_t(width) + 1) {
        types.push_back(raw[at]);
    }
    return types;
}

} // namespace

TEST(PngOutput, SavedFilesDecodeToTheSamePaletteAndIndices) {
    struct Case {
        int width, height;
        std::uint8_t (*pattern)(int, int);
    };
    // The sizes include widths of 1 and 2, which are too narrow for scoring a filter, and 3, the
    // first width that can score.
    const Case cases[] = {{1, 1, noise},  {2, 3, noise},      {3, 1, gradient},
                          {17, 9, mixed}, {64, 64, gradient}, {300, 200, mixed}};
    TempDir dir;
    for (const Case& c : cases) {
        for (int level : {0, 6, 9}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " +
                         std::to_string(level));
            const Bitmap bitmap = workingBitmap(c.width, c.height, c.pattern);
            SaveAsPNG(bitmap, (dir / "out.png").string(), level);
            const auto file = readFileBytes(dir / "out.png");
            expectFaithfulPng(file, bitmap, dir);
            EXPECT_EQ(chunkTypes(file), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
        }
    }
}

// Each predictor forced on every row, so that libpng checks its arithmetic.
TEST(PngOutput, EveryFilterTypeDecodesCorrectly) {
    TempDir dir;
    const Bitmap bitmap = workingBitmap(57, 31, mixed);
    for (std::size_t type = ftNone; type <= ftPaeth; ++type) {
        SCOPED_TRACE("filter type " + std::to_string(type));
        PngFilterSet only;
        // With one type in the set the encoder has no choice to make, so the 31 rows must all
        // carry it, even where another would compress better.
        only.set(type);
        const auto file = encode(bitmap, 6, only);
        expectFaithfulPng(file, bitmap, dir);
        EXPECT_EQ(filterTypes(file, bitmap.width()), std::vector<std::uint8_t>(31, type));
    }
}

TEST(PngOutput, RowsNarrowerThanThreePixelsStayUnfiltered) {
    for (int width : {1, 2}) {
        const Bitmap bitmap = workingBitmap(width, 40, gradient);
        // The score compares a byte with the two before it, so rows of one or two bytes score
        // nothing and fall back to type 0, although the predictors offered by default do not
        // include it.
        EXPECT_EQ(filterTypes(encode(bitmap, 9), width), std::vector<std::uint8_t>(40, ftNone));
    }
}

TEST(PngOutput, WiderImagesUseEveryPredictor) {
    const Bitmap bitmap = workingBitmap(200, 120, mixed);
    const auto types = filterTypes(encode(bitmap, 9), bitmap.width());
    const std::set<std::uint8_t> used(types.begin(), types.end());
    // ftNone is absent from the expected set, so besides each predictor winning somewhere, no row
    // may fall back to type 0.
    EXPECT_EQ(used, (std::set<std::uint8_t>{ftSub, ftUp, ftAverage, ftPaeth}));
}

TEST(PngOutput, TransparencyChunkMarksTheFirstEntryOfTheTransparentColor) {
    std::vector<PaletteEntry> entries = distinctPalette().entries();
    // Entries 5 and 9 now share a colour, so a search by colour has two answers and the test can
    // tell which one is marked.
    entries[9] = entries[5];
    const Palette palette(entries);
    struct Case {
        const char* name;
        bool flag;
        Color color;
        std::optional<std::vector<std::uint8_t>> expected;
    };
    // A tRNS chunk gives one alpha byte per entry from the start and may stop early, later entries
    // being opaque. upTo5 is five times 255, then 0: entries 0 to 4 opaque, entry 5 transparent,
    // entry 9 left opaque. A colour in no entry is expected to mark entry 0.
    std::vector<std::uint8_t> upTo5(5, 255), upTo255(255, 255);
    upTo5.push_back(0);
    upTo255.push_back(0);
    const Case cases[] = {
        {"flag clear", false, palette[0].color(), std::nullopt},
        {"colour at entry 0", true, palette[0].color(), std::vector<std::uint8_t>{0}},
        {"colour at entries 5 and 9", true, palette[5].color(), upTo5},
        {"colour at the last entry", true, palette[255].color(), upTo255},
        {"colour in no entry", true, makeColor(1, 1, 1), std::vector<std::uint8_t>{0}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap = workingBitmap(8, 8, noise, palette);
        bitmap.setTransparentColor(c.color);
        bitmap.setTransparent(c.flag);
        const DecodedPng png = expectFaithfulPng(encode(bitmap, 9), bitmap, dir);
        EXPECT_EQ(png.transparency, c.expected);
    }
}

// Palette entries past the last one in use cost bytes and tell the game nothing; predictors
// only guess at indices. The tRNS entry must stay within the palette.
TEST(PngOutput, CompactLayoutEndsThePaletteAtItsLastEntryInUseAndLeavesRowsUnfiltered) {
    const auto eight = [](int x, int y) { return std::uint8_t((x + 3 * y) % 8); };
    // The highest index in use only in the last column, or only in the last pixel.
    const auto lastColumn = [](int x, int y) { return std::uint8_t(x == 89 && y == 30 ? 12 : 3); };
    // With 90 x 60 pixels, (89, 59) is the last one. A search for the highest index that stopped a
    // pixel or a row early would find 2 and write three entries instead of ten.
    const auto lastPixel = [](int x, int y) { return std::uint8_t(x == 89 && y == 59 ? 9 : 2); };
    struct Case {
        const char* name;
        std::uint8_t (*pattern)(int, int);
        std::optional<int> transparentEntry;
        std::size_t entries;
    };
    // The palette length is the highest index needed plus one. The pixels of eight reach 7, which
    // gives 8 entries, but a transparent entry 20 raises that to 21, since tRNS may not be longer
    // than the palette.
    const Case cases[] = {
        {"indices 0 to 7", eight, std::nullopt, 8},
        {"transparent at entry 0", eight, 0, 8},
        {"transparent past the pixels", eight, 20, 21},
        {"every entry", noise, std::nullopt, 256},
        {"highest in the last column", lastColumn, std::nullopt, 13},
        {"highest in the last pixel", lastPixel, std::nullopt, 10},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Bitmap bitmap = workingBitmap(90, 60, c.pattern);
        if (c.transparentEntry) {
            bitmap.setTransparentColor(bitmap.palette()[std::size_t(*c.transparentEntry)].color());
            bitmap.setTransparent(true);
        }
        for (int level : {0, 6, 9}) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            PngEncoder encoder(bitmap);
            encoder.setLayout(PngLayout::compact);
            encoder.setDeflateLevel(level);
            MemorySink sink;
            encoder.save(sink);
            const DecodedPng png = expectFaithfulPng(sink.bytes(), bitmap, dir, c.entries);
            EXPECT_EQ(filterTypes(sink.bytes(), bitmap.width()), std::vector<std::uint8_t>(60, 0));
            EXPECT_EQ(png.transparency.has_value(), c.transparentEntry.has_value());
        }
    }
}

TEST(PngOutput, LargeImagesSplitIntoFullIdatChunksAndLevelZeroStoresBlocks) {
    const Bitmap bitmap = workingBitmap(600, 400, noise);
    TempDir dir;
    for (int level : {0, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto file = encode(bitmap, level);
        expectFaithfulPng(file, bitmap, dir);
        const std::vector<std::size_t> sizes = idatSizes(file);
        // This has to stop the test on failure, because sizes.back() further down needs at least
        // one element.
        ASSERT_GE(sizes.size(), 4u); // 240 000 noisy bytes barely compress
        // Writing the bound as i + 1 < size() leaves out the last chunk, which may be shorter, and
        // does not wrap for an empty list as size() - 1 would.
        for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
            EXPECT_EQ(sizes[i], PngEncoder::IdatChunkSize);
        }
        EXPECT_GE(sizes.back(), 1u);
        EXPECT_LE(sizes.back(), PngEncoder::IdatChunkSize);
        if (level == 0) { // at 9 noise may be stored too, as nothing is gained
            EXPECT_TRUE(onlyStoredBlocks(idatStream(pngChunks(file))));
        }
    }
}

TEST(PngOutput, SmallImageGivesOneCompressedIdatChunk) {
    const auto chunks = pngChunks(encode(workingBitmap(100, 100, gradient), 9));
    EXPECT_EQ(std::count_if(chunks.begin(), chunks.end(),
                            [](const PngChunk& c) { return c.type == "IDAT"; }),
              1);
    EXPECT_FALSE(onlyStoredBlocks(idatStream(chunks)));
}

// A stored stream's length is the data's length plus a few bytes per block, so some image
// size gives exactly two full chunks; the encoder must then write no third, empty one.
TEST(PngOutput, StreamOfExactlyTwoChunksGivesNoEmptyChunk) {
    // The search works backwards from the wanted stream length. It measures what storing adds to
    // the data, then looks for a width whose rows, filter bytes included, fill the remainder
    // exactly.
    const std::size_t target = 2 * PngEncoder::IdatChunkSize;
    auto storedLength = [](const Bitmap& bitmap) {
        // PngFilterSet{1} has bit 0 set, so rows stay unfiltered. The filter choice does not
        // affect a stored length, which is why the file below may use the default filters.
        return idatStream(pngChunks(encode(bitmap, 0, PngFilterSet{1}))).size();
    };
    // At width 99 a row takes 100 bytes with its filter byte, so this many rows come close to the
    // target and the overhead measured fits that size.
    const int probeRows = int(target / 100);
    const std::size_t overhead =
        storedLength(workingBitmap(99, probeRows, noise)) - 100 * probeRows;
    for (int width = 8; width < 2000; ++width) {
        const std::size_t data = target - overhead;
        if (data % std::size_t(width + 1) != 0) {
            continue;
        }
        const Bitmap bitmap = workingBitmap(width, int(data / std::size_t(width + 1)), noise);
        // The overhead was measured on a slightly different amount of data, so a candidate is
        // encoded and its length confirmed before it is used.
        if (storedLength(bitmap) != target) {
            continue;
        }
        const auto file = encode(bitmap, 0);
        const std::vector<std::size_t> sizes = idatSizes(file);
        EXPECT_EQ(sizes,
                  (std::vector<std::size_t>{PngEncoder::IdatChunkSize, PngEncoder::IdatChunkSize}));
        TempDir dir;
        expectFaithfulPng(file, bitmap, dir);
        return;
    }
    // Reached when no width fits; the test then fails instead of passing without having checked
    // the boundary.
    FAIL() << "no image size gives a stored stream of exactly two chunks";
}

TEST(PngOutput, ExistingFileIsReplaced) {
    TempDir dir;
    const auto path = dir / "Title.png";
    // The old contents are far longer than the new file, so bytes left behind past its end would
    // show up in the checks below.
    writeFileBytes(path, std::vector<std::uint8_t>(100000, 'x'));
    const Bitmap bitmap = workingBitmap(20, 10, gradient);
    SaveAsPNG(bitmap, path.string(), 9);
    expectFaithfulPng(readFileBytes(path), bitmap, dir);
    // Two entries are expected, the image and the check copy; a leftover temporary file would make
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2); // + check.png
}

TEST(PngOutput, ImageWithoutPixelsIsRefused) {
    Bitmap empty(0, 3, PixelFormat::pf8bit);
    empty.setPalette(distinctPalette());
    TempDir dir;
    try {
        SaveAsPNG(empty, (dir / "empty.png").string(), 9);
        // ADD_FAILURE does not leave the test, so the directory is still checked below.
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.message(), "Cannot save as PNG: the image has no pixels");
    }
    // The refusal must come before the output file is created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
