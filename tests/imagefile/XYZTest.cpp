/*
 * Covers writing and reading XYZ images: files go out through SaveAsXYZ or TXYZImage::saveTo and
 * come back through LoadPicture or loadFromData. An XYZ file is eight header bytes, the magic and
 * two 16-bit sizes, followed by one zlib stream that holds 768 palette bytes and then one index
 * for each pixel. Helpers build such files from raw bytes, so the tests can check the writer's
 * output against them and place a single defect where they want it.
 */
#include "imagefile/XYZ.h"
#include "OutputTestSupport.h"
#include "imagefile/Picture.h"
#include "imagefile/PngOutput.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <typeindex>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Steps of 7 across and 13 down make a shifted or transposed image show: (2,1) gives 27 but (1,2)
// gives 33. Sums past 255 wrap, so (0,20) gives 4.
std::uint8_t pattern(int x, int y) {
    return std::uint8_t(x * 7 + y * 13);
}

Bytes paletteBytes(const Palette& palette) {
    Bytes bytes;
    for (const PaletteEntry& e : palette.entries()) {
        bytes.insert(bytes.end(), {e.peRed, e.peGreen, e.peBlue});
    }
    return bytes;
}

// Sizes are little-endian: 320 is 0x0140 and becomes 0x40, 0x01. The magic must have at least four
// characters.
Bytes header(const char* magic, std::uint16_t width, std::uint16_t height) {
    return {std::uint8_t(magic[0]), std::uint8_t(magic[1]),   std::uint8_t(magic[2]),
            std::uint8_t(magic[3]), std::uint8_t(width),      std::uint8_t(width >> 8),
            std::uint8_t(height),   std::uint8_t(height >> 8)};
}

Bytes zlibStream(const Bytes& body, int level = 9) {
    Bytes out(compressBound(uLong(body.size())));
    // On entry size tells compress2 how much room there is, on return how much it wrote;
    // compressBound makes the room enough for the worst case, and the resize drops the rest.
    uLongf size = uLongf(out.size());
    EXPECT_EQ(compress2(out.data(), &size, body.data(), uLong(body.size()), level), Z_OK);
    out.resize(size);
    return out;
}

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An XYZ file of width x height whose body holds `bodyBytes` bytes of palette and pixels.
Bytes xyzWithBody(std::uint16_t width, std::uint16_t height, std::size_t bodyBytes) {
    // The body size is taken as given and need not suit the header: 4 x 3 needs 780 bytes, and
    // other sizes make defective files.
    Bytes body(bodyBytes);
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = std::uint8_t(i * 31);
    }
    return join(header("XYZ1", width, height), zlibStream(body));
}

// Takes `room` bytes, then refuses like a full disk.
class FullSink : public ByteSink {
public:
    explicit FullSink(std::size_t room) : room_(room) {}
    void write(std::span<const std::uint8_t> bytes) override {
        // A write is refused whole and leaves the room as it was; one that fits exactly is taken.
        if (bytes.size() > room_) {
            throw EWriteError("disk full");
        }
        room_ -= bytes.size();
    }

private:
    std::size_t room_;
};

void expectSameImage(const Bitmap& actual, const Bitmap& expected) {
    EXPECT_EQ(actual.width(), expected.width());
    EXPECT_EQ(actual.height(), expected.height());
    EXPECT_EQ(actual.pixelFormat(), PixelFormat::pf8bit);
    EXPECT_EQ(actual.palette(), expected.palette());
    EXPECT_EQ(indicesOf(actual), indicesOf(expected));
}

} // namespace

TEST(XYZ, SavedFilesHoldTheLayoutAndLoadBackThroughTheRegistry) {
    TempDir dir;
    const int zlibLevelFlags[] = {0, 0, 2, 3}; // what zlib records for levels 0, 1, 6, 9
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {320, 240}, {0, 5}, {5, 0}}) {
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " level " +
                         std::to_string(level));
            const Bitmap bitmap = workingBitmap(width, height, pattern);
            const auto path = (dir / "Face.XYZ").string();
            SaveAsXYZ(bitmap, path, level);
            const Bytes file = readFileBytes(path);
            // Eight header bytes and the two bytes that open a zlib stream; the reads at begin() +
            // 8 and body[1] below rely on them.
            ASSERT_GE(file.size(), 10u);
            EXPECT_EQ(Bytes(file.begin(), file.begin() + 8),
                      header("XYZ1", std::uint16_t(width), std::uint16_t(height)));
            const std::span<const std::uint8_t> body(file.begin() + 8, file.end());
            EXPECT_EQ(inflateWithZlib(body),
                      join(paletteBytes(bitmap.palette()), indicesOf(bitmap)));
            // The top two bits of the second zlib byte hold the level class. Levels 0 and 1 both
            // record 0 there, so the stored-block check below tells them apart.
            EXPECT_EQ(body[1] >> 6, zlibLevelFlags[level]);
            if (level == 0 || width * height > 1000) { // zlib stores tiny bodies at any level
                EXPECT_EQ(onlyStoredBlocks(body), level == 0);
            }
            TPicture picture;
            if (width == 0 || height == 0) {
                // Written as asked, but an empty image is nothing to import.
                EXPECT_THROW(LoadPicture(picture, path), EXYZHeaderError);
                continue;
            }
            LoadPicture(picture, path);
            EXPECT_EQ(picture.Width(), width);
            EXPECT_EQ(picture.Height(), height);
            expectSameImage(*ConvertToSourceBitmap(picture), bitmap);
        }
    }
}

TEST(XYZ, PixelsAreStoredAsTheLowestIndexOfTheirColorWhateverTheTransparentFlag) {
    std::vector<PaletteEntry> entries = distinctPalette().entries();
    entries[7] = entries[0];
    entries[200] = entries[100];
    const Palette palette(entries);
    // Entries 7 and 200 repeat entries 0 and 100, so the pixels 7, 200, 0, 100, 3 must be written
    // as 0, 100, 0, 100, 3.
    const std::uint8_t used[] = {7, 200, 0, 100, 3};
    Bitmap bitmap = workingBitmap(
        5, 1, [&](int x, int) { return used[x]; }, palette);
    MemorySink clear, flagged;
    TXYZImage(bitmap).saveTo(clear);
    bitmap.setTransparentColor(palette[0].color());
    bitmap.setTransparent(true);
    TXYZImage(bitmap).saveTo(flagged);
    EXPECT_EQ(clear.bytes(), flagged.bytes());
    const Bytes body = inflateWithZlib(std::span(clear.bytes()).subspan(8));
    EXPECT_EQ(Bytes(body.begin() + 768, body.end()), (Bytes{0, 100, 0, 100, 3}));
}

TEST(XYZ, DefectiveFilesRaiseTheirErrorAndLeaveTheImageAlone) {
    const Bytes valid = xyzWithBody(4, 3, 768 + 12);
    Bytes badChecksum = valid;
    // The stream ends with its checksum, so this flips one bit of that and leaves the compressed
    // data intact.
    badChecksum.back() ^= 1;
    // Level 0 keeps the body uncompressed, which fixes where a cut falls: 300 bytes less 8 of file
    // header, 2 of zlib header and 5 of block header leave 285 bytes of palette.
    Bytes storedBody = join(header("XYZ1", 4, 3), zlibStream(Bytes(768 + 12), 0));
    struct Case {
        const char* name;
        Bytes file;
        std::type_index type;
        std::string message;
    };
    const std::string headerError = "Invalid XYZ file: defective file header";
    const std::string paletteError = "Invalid XYZ file: defective color palette";
    const std::string lengthError = "Invalid XYZ file: defective file length";
    // Fewer than 768 body bytes is a palette error; a whole palette with too few or too many bytes
    // after it is a length error, as is a stream that ends before its checksum. The oversized case
    // carries a palette alone, so its size must be refused before the missing pixels are noticed.
    const Case cases[] = {
        {"empty file", {}, typeid(EXYZHeaderError), headerError},
        {"three bytes", {'X', 'Y', 'Z'}, typeid(EXYZHeaderError), headerError},
        {"magic in lower case", join(header("xyz1", 4, 3), Bytes(valid.begin() + 8, valid.end())),
         typeid(EXYZHeaderError), headerError},
        {"other magic", join(header("XYZ2", 4, 3), Bytes(valid.begin() + 8, valid.end())),
         typeid(EXYZHeaderError), headerError},
        {"seven bytes", Bytes(valid.begin(), valid.begin() + 7), typeid(EXYZHeaderError),
         headerError},
        {"header only", Bytes(valid.begin(), valid.begin() + 8), typeid(EXYZPaletteError),
         paletteError},
        {"767 body bytes", xyzWithBody(4, 3, 767), typeid(EXYZPaletteError), paletteError},
        {"stream cut in the palette", Bytes(storedBody.begin(), storedBody.begin() + 300),
         typeid(EXYZPaletteError), paletteError},
        {"one pixel short", xyzWithBody(4, 3, 768 + 11), typeid(EXYZFileSizeError), lengthError},
        {"one byte too many", xyzWithBody(4, 3, 768 + 13), typeid(EXYZFileSizeError), lengthError},
        {"a byte after the stream", join(valid, {0}), typeid(EXYZFileSizeError), lengthError},
        {"stream without its checksum", Bytes(valid.begin(), valid.end() - 4),
         typeid(EXYZFileSizeError), lengthError},
        {"wrong checksum", badChecksum, typeid(EZlibError), "Fehler"},
        {"no zlib data", join(header("XYZ1", 4, 3), Bytes(40, 0xFF)), typeid(EZlibError), "Fehler"},
        {"stream wanting a preset dictionary", join(header("XYZ1", 4, 3), {0x78, 0xBB, 0, 0, 0, 1}),
         typeid(EZlibError), "Fehler"},
        {"size beyond the limits", join(header("XYZ1", 65535, 65535), zlibStream(Bytes(768))),
         typeid(EImageTooLarge), "Image size 65535 x 65535 is too large"},
    };
    // One object runs through all cases, so every failed load starts from what the one before it
    // left, which must still be 4 x 3.
    TXYZImage image;
    image.loadFromData(valid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            image.loadFromData(c.file);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // typeid gives the thrown object's own type, so a class derived from the expected one
            // does not pass.
            EXPECT_EQ(std::type_index(typeid(e)), c.type);
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(image.width(), 4);
        EXPECT_EQ(image.height(), 3);
    }
}

TEST(XYZ, FailedHeaderWriteRaisesTheXyzWriteErrorAndLaterOnesPassUnchanged) {
    const TXYZImage image(workingBitmap(40, 30, pattern));
    // The header is eight bytes: with room for 7 its write fails and is reported as an XYZ error,
    // with room for 8 it passes and a later write fails with the sink's own error.
    FullSink noRoom(7), roomForHeader(8);
    try {
        image.saveTo(noRoom);
        ADD_FAILURE() << "no error";
    } catch (const EXYZWriteError& e) {
        EXPECT_EQ(e.message(), "Failed writing XYZ file to hard disk or memory: disk full");
    }
    try {
        image.saveTo(roomForHeader);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::type_index(typeid(e)), std::type_index(typeid(EWriteError)));
        EXPECT_EQ(e.message(), "disk full");
    }
}

// The real file decodes to the colours of the PNG its source published beside it, and
// survives being written again in both formats.
TEST(XYZ, RealFileLoadsWithItsSizeAndColors) {
    const auto folder = sampleFile("rpgmaker") / "xyz";
    TPicture picture;
    LoadPicture(picture, (folder / "shallows-room-a.xyz").string());
    // The loops below count to 320 and 240 and index the reference by y * 320 + x, so the sizes
    // are asserted first.
    ASSERT_EQ(picture.Width(), 320);
    ASSERT_EQ(picture.Height(), 240);
    const auto loaded = ConvertToSourceBitmap(picture);
    const DecodedPng expected = decodeWithLibpng(readFileBytes(folder / "shallows-room-a-out.png"));
    ASSERT_EQ(expected.width, 320u);
    auto expectColors = [&](const Bitmap& bitmap) {
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const auto& rgb = expected.palette.at(expected.pixels[std::size_t(y * 320 + x)]);
                ASSERT_EQ(bitmap.pixel(x, y), makeColor(rgb[0], rgb[1], rgb[2]))
                    << "at " << x << "," << y;
            }
        }
    };
    expectColors(*loaded);
    TempDir dir;
    SaveAsXYZ(*loaded, (dir / "again.xyz").string(), 3);
    LoadPicture(picture, (dir / "again.xyz").string());
    expectColors(*ConvertToSourceBitmap(picture));
    SaveAsPNG(*loaded, (dir / "again.png").string(), 9);
    const DecodedPng png = decodeWithLibpng(readFileBytes(dir / "again.png"));
    EXPECT_EQ(png.pixels, indicesOf(*loaded));
}
