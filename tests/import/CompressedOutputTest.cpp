// Real files through the whole import at every compression level: the compressed streams may
// change with the compressor, the data they hold must not. The expected CRC-32s and lengths
// were taken from the files the zlib-based writer made before the switch of compressor.
#include "import/Conversion.h"
#include "import/EncodeOutput.h"

#include "imagefile/OutputTestSupport.h"
#include "imagefile/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace pelmora;

namespace {

struct Held {
    std::size_t length;
    unsigned long crc;
};

struct Case {
    const char* file;
    Held png; // the filtered rows in the IDAT chunks
    Held xyz; // the palette and the indices after the header
};

const Case kCases[] = {
    {"photos/png/kodim03.png", {307680, 2855510190u}, {307968, 1385336731u}},
    {"rpgmaker/easyrpg-rtp/ChipSet/Dungeon.png", {123136, 1985037978u}, {123648, 1515037638u}},
    {"rpgmaker/easyrpg-rtp/CharSet/Actor1.png", {73984, 1074206376u}, {74496, 3130576690u}},
    {"rpgmaker/easyrpg-rtp/Panorama/Dawn1.png", {307680, 786907004u}, {307968, 4046821505u}},
    {"rpgmaker/easyrpg-rtp/System/System.png", {12880, 2269421217u}, {13568, 4158041776u}},
};

Held heldBy(const std::vector<std::uint8_t>& stream) {
    const std::vector<std::uint8_t> data = test::inflateWithZlib(stream);
    return {data.size(), crc32(0L, data.data(), uInt(data.size()))};
}

// With the classic palette and every image reduced, as the files were written then.
std::vector<std::uint8_t> encode(const Bitmap& working, TImportFileType type, int level) {
    ImportSettings settings;
    settings.reduce = TReduceMode::always;
    settings.fileType = type;
    settings.setLevel(type, level);
    return encodeWorkingBitmap(working, settings).value();
}

} // namespace

TEST(CompressedOutput, EveryLevelHoldsTheSameDataAsTheZlibWriterDid) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        ImportSettings reduced;
        reduced.reduce = TReduceMode::always; // the bytes held are those of a reduced image
        const auto working =
            decideConversion(loadSourceImage((test::sampleFile(c.file)).string()), reduced).working;
        for (int level = 0; level <= 9; ++level) {
            SCOPED_TRACE("PNG level " + std::to_string(level));
            const auto file = encode(*working, TImportFileType::png, level);
            const Held held = heldBy(test::idatStream(test::pngChunks(file)));
            EXPECT_EQ(held.length, c.png.length);
            EXPECT_EQ(held.crc, c.png.crc);
        }
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE("XYZ level " + std::to_string(level));
            const auto file = encode(*working, TImportFileType::xyz, level);
            const Held held = heldBy({file.begin() + 8, file.end()});
            EXPECT_EQ(held.length, c.xyz.length);
            EXPECT_EQ(held.crc, c.xyz.crc);
        }
    }
}
