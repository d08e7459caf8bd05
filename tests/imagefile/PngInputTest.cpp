/*
 * Checks what becomes of PNG transparency, gamma and sample depth between the file and the source
 * bitmap. Most tests describe a tiny image in a PngSpec, usually from twoPixels, and pass it to
 * loadSpec, which writes it with makePng and loads it like a real file. The resulting picture is
 * examined in two ways: pngOf gives the PNG object with its transparency kind and key colour, and
 * ConvertToSourceBitmap gives the colours after gamma and blending. The last tests run the same
 * path over the PngSuite samples.
 */
#include "InputTestSupport.h"

#include "imagefile/PngChunks.h"
#include "imagefile/PngInput.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 2 x 1 image of the colour type with the given tRNS chunk; palette images get
// the palette (10,20,30) (40,50,60) and pixels 0, 1.
PngSpec twoPixels(int colorType, int bitDepth, std::optional<Bytes> trns) {
    PngSpec s;
    s.width = 2;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.trns = std::move(trns);
    // Samples per pixel, indexed by PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2,
    // RGBA 4. Types 1 and 5 do not exist in PNG; their zeros just fill the gaps.
    const int samples[7] = {1, 0, 3, 1, 2, 0, 4};
    // The row is rounded up to whole bytes: two 2-bit grey pixels need (4 + 7) / 8 = 1 byte, two
    // 16-bit RGB pixels (96 + 7) / 8 = 12.
    const std::size_t bytes = (2 * std::size_t(bitDepth * samples[colorType]) + 7) / 8;
    s.samples.assign(bytes, 0);
    if (colorType == 3) {
        s.plte = {10, 20, 30, 40, 50, 60};
        // 0x40 is 01000000 in binary, which at 1 bit a pixel reads as 0, then 1. The packing suits
        // that depth; the palette specs here use 1 or 8 bits.
        s.samples[0] = bitDepth == 8 ? 0 : 0x40; // indices 0, 1
        if (bitDepth == 8) {
            s.samples[1] = 1;
        }
    }
    return s;
}

// The directory is local to this function, so callers work with the picture after the TempDir's
// lifetime has ended.
TPicture loadSpec(const PngSpec& spec) {
    TempDir dir;
    return loadBytes(dir, "image.png", makePng(spec));
}

// Hands out a reference to the image found in the picture, so callers keep the picture in a named
// variable while they use it. A picture of another kind throws, which ends the test with an error
// instead of dereferencing null.
const TPNGObject& pngOf(const TPicture& picture) {
    const TPNGObject* png = pngImageOf(picture);
    if (png == nullptr) {
        throw std::runtime_error("not a PNG image");
    }
    return *png;
}

} // namespace

TEST(PngTransparency, KindAndKeyColorFollowTheChunkAsWritten) {
    // In the palette cases one tRNS byte other than 255 goes with trColorKey, while none or two go
    // with trAlpha. The key is the palette colour at the first 0, and black when there is no 0:
    // {255, 255, 128} is therefore a colour key whose colour is black. For grey and RGB the chunk
    // holds 16-bit values, so {0, 0x80} means 128.
    const struct {
        const char* what;
        PngSpec spec;
        TPngTransparency kind;
        Color key;
    } cases[] = {
        {"grey, no tRNS", twoPixels(0, 8, {}), trNone, kBlack},
        {"grey 8-bit", twoPixels(0, 8, Bytes{0, 0x80}), trColorKey, makeColor(128, 128, 128)},
        {"grey 2-bit, scaled by 85", twoPixels(0, 2, Bytes{0, 2}), trColorKey,
         makeColor(170, 170, 170)},
        {"grey 16-bit, high byte", twoPixels(0, 16, Bytes{0x12, 0xFF}), trColorKey,
         makeColor(0x12, 0x12, 0x12)},
        {"rgb, colour found nowhere", twoPixels(2, 8, Bytes{0, 10, 0, 20, 0, 30}), trColorKey,
         makeColor(10, 20, 30)},
        {"rgb 16-bit, high bytes", twoPixels(2, 16, Bytes{0xAB, 0xCD, 1, 2, 0xFF, 0}), trColorKey,
         makeColor(0xAB, 1, 0xFF)},
        {"rgb, no tRNS", twoPixels(2, 8, {}), trNone, kBlack},
        {"palette, no tRNS", twoPixels(3, 8, {}), trNone, kBlack},
        {"palette, one byte 0", twoPixels(3, 8, Bytes{0}), trColorKey, makeColor(10, 20, 30)},
        {"palette, 255 255 128", twoPixels(3, 8, Bytes{255, 255, 128}), trColorKey, kBlack},
        {"palette, second entry 0", twoPixels(3, 8, Bytes{255, 0}), trColorKey,
         makeColor(40, 50, 60)},
        {"palette, 0 0", twoPixels(3, 8, Bytes{0, 0}), trAlpha, makeColor(10, 20, 30)},
        {"palette, all 255", twoPixels(3, 8, Bytes{255, 255}), trAlpha, kBlack},
        {"palette, empty chunk", twoPixels(3, 8, Bytes{}), trAlpha, kBlack},
        {"palette 1-bit, one byte 0", twoPixels(3, 1, Bytes{255, 0}), trColorKey,
         makeColor(40, 50, 60)},
        {"grey with alpha", twoPixels(4, 8, {}), trAlpha, kBlack},
        {"rgba", twoPixels(6, 8, {}), trAlpha, kBlack},
        {"rgba with a stray tRNS", twoPixels(6, 8, Bytes{0, 1, 0, 2, 0, 3}), trAlpha, kBlack},
    };
    for (const auto& c : cases) {
        const TPicture picture = loadSpec(c.spec);
        const TPNGObject& png = pngOf(picture);
        EXPECT_EQ(png.TransparencyKind(), c.kind) << c.what;
        EXPECT_EQ(png.KeyColor(), c.key) << c.what;
    }
}

TEST(PngTransparency, KeyIndexBeyondThePaletteHasNoEntry) {
    // The 0 stands at index 2, but the palette has entries 0 and 1. Loading succeeds and the kind
    // is still known; the error comes when the colour is asked for.
    PngSpec spec = twoPixels(3, 8, Bytes{255, 255, 0});
    const TPicture picture = loadSpec(spec);
    EXPECT_EQ(pngOf(picture).TransparencyKind(), trColorKey);
    try {
        pngOf(picture).KeyColor();
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "There is no such palette entry.");
    }
}

TEST(PngTransparency, GreyAndRgbChunksOfTheWrongLengthAreIgnored) {
    // A tRNS chunk takes 2 bytes for grey and 6 for RGB, so 1 and 4 bytes fit neither. The image
    // must then load as if it had no chunk.
    for (const PngSpec& spec : {twoPixels(0, 8, Bytes{0}), twoPixels(2, 8, Bytes{0, 1, 0, 2})}) {
        const TPicture picture = loadSpec(spec);
        EXPECT_EQ(pngOf(picture).TransparencyKind(), trNone);
        EXPECT_EQ(pngOf(picture).KeyColor(), kBlack);
    }
}

TEST(PngTransparency, MoreThan256TransparencyEntriesFailToLoad) {
    TempDir dir;
    // A PNG palette has at most 256 entries, so 257 is the smallest count that is too large
    // whatever the palette.
    writeFileBytes(dir / "big-trns.png", makePng(twoPixels(3, 8, Bytes(257, 0))));
    const std::string message = loadError<EInvalidGraphic>(dir / "big-trns.png");
    EXPECT_NE(message.find("invalid palette"), std::string::npos) << message;
}

TEST(PngSource, KeyedPixelsKeepTheirColor) {
    PngSpec spec = twoPixels(2, 8, Bytes{0, 10, 0, 20, 0, 30});
    // The first pixel has exactly the key colour. It must come out as that colour and not as
    // white, unlike a pixel with alpha 0.
    spec.samples = {10, 20, 30, 1, 2, 3};
    const TPicture picture = loadSpec(spec);
    const auto source = ConvertToSourceBitmap(picture);
    EXPECT_EQ(source->pixel(0, 0), pngOf(picture).KeyColor());
    EXPECT_EQ(source->pixel(1, 0), makeColor(1, 2, 3));
}

TEST(PngSource, AlphaIsBlendedOverWhite) {
    // Worked for the first pixel's red, 0 at alpha 128: (0 + 255 * 127 + 255) / 256 = 127.5, cut
    // to 127. Green 100 gives 45440 / 256 = 177.5, so 177. At alpha 255 the sum is 255 * (s + 1),
    // which divides back to s, so the second pixel keeps 7, 8, 9.
    PngSpec rgba = twoPixels(6, 8, {});
    rgba.samples = {0, 100, 200, 128, 7, 8, 9, 255};
    // Two bytes other than 255 make the table count as alpha. Entry 0 has alpha 128, so its red 10
    // becomes 33920 / 256 = 132; entry 1 has alpha 64, so its red 40 becomes 51520 / 256 = 201.
    PngSpec palette = twoPixels(3, 8, Bytes{128, 64});
    PngSpec greyAlpha = twoPixels(4, 16, {});
    greyAlpha.samples = {0x40, 0xFF, 0x00, 0x00, 0x40, 0x00, 0xFF, 0xFF}; // high bytes count
    const struct {
        const char* what;
        PngSpec spec;
        Color first, second;
    } cases[] = {
        // (s * a + 255 * (255 - a) + 255) div 256 per channel
        {"rgba", rgba, makeColor(127, 177, 227), makeColor(7, 8, 9)},
        {"palette alpha table", palette, makeColor(132, 137, 142), makeColor(201, 203, 206)},
        {"grey alpha 16-bit", greyAlpha, kWhite, makeColor(64, 64, 64)},
    };
    for (const auto& c : cases) {
        const auto source = ConvertToSourceBitmap(loadSpec(c.spec));
        EXPECT_EQ(source->pixel(0, 0), c.first) << c.what;
        EXPECT_EQ(source->pixel(1, 0), c.second) << c.what;
    }
}

TEST(PngSource, OpaqueAlphaAndAllOpaqueTableLeaveColorsUnchanged) {
    PngSpec rgba = twoPixels(6, 8, {});
    rgba.samples = {1, 2, 3, 255, 250, 251, 252, 255};
    EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(loadSpec(rgba))),
              (std::vector<Color>{makeColor(1, 2, 3), makeColor(250, 251, 252)}));
    const PngSpec palette = twoPixels(3, 8, Bytes{255, 255});
    EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(loadSpec(palette))),
              (std::vector<Color>{makeColor(10, 20, 30), makeColor(40, 50, 60)}));
}

TEST(PngSource, SecondTranslucentFileShowsWhiteNotTheFirstOne) {
    TempDir dir;
    PngSpec first = twoPixels(6, 8, {});
    // The first image is opaque and the second fully transparent, both the same size. If blending
    // started from what the picture held before, the nines would show through where white is
    // expected.
    first.samples = {9, 9, 9, 255, 9, 9, 9, 255};
    PngSpec second = twoPixels(6, 8, {});
    second.samples = {50, 60, 70, 0, 50, 60, 70, 0};
    writeFileBytes(dir / "first.png", makePng(first));
    writeFileBytes(dir / "second.png", makePng(second));
    TPicture picture;
    LoadPicture(picture, (dir / "first.png").string());
    const auto firstSource = ConvertToSourceBitmap(picture);
    LoadPicture(picture, (dir / "second.png").string());
    EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(picture)), (std::vector<Color>{kWhite, kWhite}));
}

TEST(PngSource, SamplesAreReducedToEightBitsAndGreyIsScaled) {
    PngSpec rgb16 = twoPixels(2, 16, {});
    // The low bytes are chosen to reveal rounding: 0x12FF must give 0x12 and 0x00FF must give 0,
    // where rounding would give 0x13 and 1.
    rgb16.samples = {0x12, 0xFF, 0x34, 0x80, 0x56, 0x7F, 0xFF, 0xFF, 0, 0xFF, 0x01, 0x00};
    PngSpec grey2;
    grey2.width = 4;
    grey2.colorType = 0;
    grey2.bitDepth = 2;
    // Four pixels in one byte, from the high bits down: 0, 1, 2, 3, which scale to 0, 85, 170 and
    // 255.
    grey2.samples = {0b00011011};
    PngSpec grey4 = grey2;
    grey4.bitDepth = 4;
    // Width 4 is kept from grey2, so these two bytes hold the pixels 0, 15, 1, 8. Times 17 that is
    // 0, 255, 17 and 136.
    grey4.samples = {0x0F, 0x18};
    const struct {
        const char* what;
        PngSpec spec;
        std::vector<Color> colors;
    } cases[] = {
        {"rgb 16-bit keeps high bytes",
         rgb16,
         {makeColor(0x12, 0x34, 0x56), makeColor(0xFF, 0x00, 0x01)}},
        {"grey 2-bit x 85",
         grey2,
         {makeColor(0, 0, 0), makeColor(85, 85, 85), makeColor(170, 170, 170), kWhite}},
        {"grey 4-bit x 17",
         grey4,
         {makeColor(0, 0, 0), kWhite, makeColor(17, 17, 17), makeColor(136, 136, 136)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(loadSpec(c.spec))), c.colors) << c.what;
    }
}

TEST(PngGamma, TableFollowsTheChunkValue) {
    // gAMA stores the file gamma times 100000. 45455 stands for about 1 / 2.2, which cancels the
    // display exponent of 2.2, so the table must be the identity; 100000 means linear samples. A
    // value of 0 would give no usable exponent and is expected to leave the levels alone.
    const auto identity = pngGammaTable(0);
    const auto nearIdentity = pngGammaTable(45455);
    const auto linear = pngGammaTable(100000);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(identity[std::size_t(i)], i);
        EXPECT_EQ(nearIdentity[std::size_t(i)], i);
    }
    // 255 * (i / 255) ^ (1 / 2.2): 20.54, 154.76, 186.42, 212.08
    EXPECT_EQ(linear[0], 0);
    EXPECT_EQ(linear[1], 21);
    EXPECT_EQ(linear[85], 155);
    EXPECT_EQ(linear[128], 186);
    EXPECT_EQ(linear[170], 212);
    EXPECT_EQ(linear[255], 255);
}

TEST(PngGamma, AppliesToEveryKindOfDecodedColorAndTheKey) {
    // The first pixel equals the key 128. Both must become 186, because a key left at 128 would no
    // longer match the picture's colours.
    PngSpec grey = twoPixels(0, 8, Bytes{0, 128});
    grey.samples = {128, 1};
    PngSpec palette = twoPixels(3, 8, Bytes{0});
    palette.plte = {128, 85, 170, 255, 0, 1};
    PngSpec rgba = twoPixels(6, 8, {});
    // The second pixel has alpha 0, so it ends as white whatever gamma does to its 128s; the first
    // is opaque and shows the corrected colour itself.
    rgba.samples = {128, 85, 170, 255, 128, 128, 128, 0};
    const struct {
        const char* what;
        PngSpec spec;
        std::vector<Color> colors;
        Color key;
    } cases[] = {
        {"grey", grey, {makeColor(186, 186, 186), makeColor(21, 21, 21)}, makeColor(186, 186, 186)},
        {"palette",
         palette,
         {makeColor(186, 155, 212), makeColor(255, 0, 21)},
         makeColor(186, 155, 212)},
        {"rgba", rgba, {makeColor(186, 155, 212), kWhite}, kBlack},
    };
    // A copy is taken because the specs in the table are const and gamma is set here, once for the
    // three cases.
    for (auto c : cases) {
        c.spec.gamma = 100000;
        const TPicture picture = loadSpec(c.spec);
        EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(picture)), c.colors) << c.what;
        EXPECT_EQ(pngOf(picture).KeyColor(), c.key) << c.what;
    }
    PngSpec zero = grey;
    zero.gamma = 0;
    EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(loadSpec(zero)))[0], makeColor(128, 128, 128));
}

TEST(PngSuite, EveryValidFileLoadsWithItsSizeAndEveryCorruptOneFails) {
    int valid = 0;
    for (const auto& [path, entry] : manifest()) {
        // The manifest covers other folders and formats too, and these are skipped.
        if (!path.starts_with("pngsuite/") || entry.format != "PNG") {
            continue;
        }
        // PngSuite gives its deliberately damaged files names that start with x.
        const bool corrupt = path.starts_with("pngsuite/x");
        if (corrupt) {
            EXPECT_THROW(loadPicture(sampleFile(path)), EInvalidGraphic) << path;
            continue;
        }
        ++valid;
        expectManifestSize(path);
    }
    // Catches a manifest without matching entries, with which the loop would pass unchecked.
    EXPECT_GT(valid, 0);
}

TEST(PngSuite, InterlacedFilesDecodeLikeTheirPlainTwins) {
    const std::filesystem::path dir = sampleFile("pngsuite");
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        std::string name = file.path().filename().string();
        // In these names the fourth character tells interlaced (i) from plain (n), so basi0g01.png
        // pairs with basn0g01.png and s01i3p01.png with s01n3p01.png. The names starting with s
        // need the check on that character, as their plain twins start with s too.
        const bool interlaced = (name.starts_with("basi") || (name[0] == 's' && name[3] == 'i'));
        if (!interlaced || file.path().extension() != ".png") {
            continue;
        }
        std::string plain = name;
        plain[3] = 'n';
        EXPECT_EQ(colorsOf(*ConvertToSourceBitmap(loadPicture(file.path()))),
                  colorsOf(*ConvertToSourceBitmap(loadPicture(dir / plain))))
            << name;
    }
}

TEST(PngSuite, GreyLevelsAndTransparencyKindsOfRepresentativeFiles) {
    // Every file here carries gAMA 1.0, so levels pass through 255 * (v / 255) ^ (1 / 2.2).
    const struct {
        const char* file;
        std::set<int> levels;
    } greyFiles[] = {
        {"basn0g01.png", {0, 255}},
        {"basn0g02.png", {0, 155, 212, 255}},
    };
    for (const auto& c : greyFiles) {
        // Sets are compared, so a missing level fails as much as an extra one. For 2-bit grey the
        // samples 0 to 3 scale to 0, 85, 170, 255 and then pass through gamma to 0, 155, 212, 255.
        std::set<int> levels;
        for (Color color :
             colorsOf(*ConvertToSourceBitmap(loadPicture(sampleFile("pngsuite") / c.file)))) {
            EXPECT_TRUE(redOf(color) == greenOf(color) && greenOf(color) == blueOf(color));
            levels.insert(redOf(color));
        }
        EXPECT_EQ(levels, c.levels) << c.file;
    }
    const struct {
        const char* file;
        TPngTransparency kind;
    } kinds[] = {
        {"tp0n3p08.png", trNone},  {"tbrn2c08.png", trColorKey}, {"tbbn0g04.png", trColorKey},
        {"tm3n3p02.png", trAlpha}, {"basn6a08.png", trAlpha},    {"basn4a16.png", trAlpha},
    };
    for (const auto& c : kinds) {
        const TPicture picture = loadPicture(sampleFile("pngsuite") / c.file);
        EXPECT_EQ(pngOf(picture).TransparencyKind(), c.kind) << c.file;
    }
}
