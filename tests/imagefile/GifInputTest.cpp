/*
 * Checks GIF reading with sample files and with tiny files spelled out byte by byte. The pictures
 * are examined in two forms: ConvertToSourceBitmap gives opaque pixels at the size of the logical
 * screen, with uncovered parts white, while straightImage keeps the colours and a separate mask of
 * see-through pixels. Files that cannot be shown have to raise EInvalidGraphic. The handmade
 * streams use 3-bit LZW codes, lowest bits first, in which 4 clears the table and 5 ends the data.
 */
#include "InputTestSupport.h"

#include "imagefile/GifInput.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;

TEST(GifInput, SamplesLoadAtTheirLogicalScreenSize) {
    int loaded = 0;
    for (const auto& [path, entry] : manifest()) {
        // Samples marked corrupt in the manifest have no size to check and are left out here.
        if (!path.starts_with("gif/") || entry.notes.find("corrupt") != std::string::npos) {
            continue;
        }
        expectManifestSize(path);
        ++loaded;
    }
    // The exact count keeps the test from passing on an empty or shortened manifest; it has to
    // change when a readable GIF sample is added or removed.
    EXPECT_EQ(loaded, 13);
}

TEST(GifInput, CorruptSamplesFail) {
    for (const char* file : {"pillow_zero_width.gif", "safelibs_truncated_treescap.gif"}) {
        EXPECT_THROW(loadPicture(sampleFile("gif") / file), EInvalidGraphic) << file;
    }
}

// An interlaced file stores every eighth row first and fills the gaps in later passes. Both
// samples show the same picture, so rows left in stored order would make the colour lists differ.
TEST(GifInput, InterlacedFrameIsDeinterlaced) {
    const auto plain = ConvertToSourceBitmap(loadPicture(sampleFile("gif/giflib_treescap.gif")));
    const auto interlaced =
        ConvertToSourceBitmap(loadPicture(sampleFile("gif/giflib_treescap-interlaced.gif")));
    EXPECT_EQ(colorsOf(*plain), colorsOf(*interlaced));
}

TEST(GifInput, SmallerFirstFrameIsDrawnOverWhiteAtItsOffset) {
    // 75 x 50 screen, first frame 50 x 50 at (25, 0).
    const auto source =
        ConvertToSourceBitmap(loadPicture(sampleFile("gif/pillow_first_frame_transparency.gif")));
    // The white margin alone would also pass if the frame were never drawn, so at least one pixel
    // inside it has to differ from white.
    int notWhiteInside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 25; ++x) {
            ASSERT_EQ(source->pixel(x, y), kWhite) << x << "," << y;
        }
        for (int x = 25; x < 75; ++x) {
            notWhiteInside += source->pixel(x, y) != kWhite;
        }
    }
    EXPECT_GT(notWhiteInside, 0);
}

TEST(GifInput, AnimationContributesItsFirstFrameOnly) {
    // Two full-screen 2 x 1 frames, colour table black / white: frame one is black, two white.
    const std::vector<std::uint8_t> gif = {'G',  'I', 'F',  '8',  '9', 'a', 2, 0, 1, 0,
                                           0x80, 0,   0,                    // screen, 2-entry table
                                           0,    0,   0,    255,  255, 255, // table
                                           0x2C, 0,   0,    0,    0,   2,   0, 1, 0, 0, // frame 1
                                           2,    2,   0x04, 0x0A, 0, // LZW: clear 0 0 end
                                           0x2C, 0,   0,    0,    0,   2,   0, 1, 0, 0, // frame 2
                                           2,    2,   0x4C, 0x0A, 0, // LZW: clear 1 1 end
                                           0x3B};
    // The bytes 04 0A hold the codes 4 0 0 5, two black pixels, and 4C 0A hold 4 1 1 5, two white
    // ones. The second frame covers the whole screen, so drawing it as well would turn both pixels
    // white.
    TempDir dir;
    const auto source = ConvertToSourceBitmap(loadBytes(dir, "two.gif", gif));
    EXPECT_EQ(colorsOf(*source), (std::vector<Color>{kBlack, kBlack}));
}

TEST(GifInput, FilesWithoutAnImageOrAColorTableFailWithTheirReason) {
    // In the second file the image data are complete: 44 01 holds the codes 4 0 5, one pixel of
    // index 0. The flags of both screen and frame are 0, so the missing colour table is the only
    // thing wrong with it.
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* reason;
    } cases[] = {
        {"terminator before any image",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B},
         "holds no image"},
        {"neither a global nor a local table",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,    0,    0, 0x2C, 0,
          0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 0x44, 0x01, 0, 0x3B},
         "no colour table"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeFileBytes(dir / "image.gif", c.file);
        const std::string message = loadError<EInvalidGraphic>(dir / "image.gif");
        // Looks for the reason anywhere in the message, so text around it does not matter.
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
}

TEST(GifInput, TransparentIndexGivesSeeThroughPixelsInTheirOwnColors) {
    // 3 x 1 screen, colour table black / white / red / blue, transparent index 2: pixels
    // 0 2 1, so only the middle one is see-through, and keeps its own colour.
    const std::vector<std::uint8_t> gif = {
        'G',  'I',  'F',  '8',  '9', 'a', 3,   0, 1, 0, 0x81, 0,   0, // screen, 4-entry table
        0,    0,    0,    255,  255, 255, 255, 0, 0, 0, 0,    255,    // table
        0x21, 0xF9, 4,    0x01, 0,   0,   2,   0,                     // control: transparent 2
        0x2C, 0,    0,    0,    0,   3,   0,   1, 0, 0,               // frame 3 x 1
        2,    2,    0x84, 0x52, 0,                                    // LZW: clear 0 2 1 end
        0x3B};
    // The bytes 84 52 hold the codes 4 0 2 1 5. The flag 0x01 in the control block is what makes
    // its index 2 count as transparent.
    TempDir dir;
    const TPicture picture = loadBytes(dir, "key.gif", gif);
    const StraightImage straight = picture.graphic()->straightImage();
    EXPECT_EQ(straight.kind, TOwnTransparency::alpha);
    // The middle pixel is still red: transparency is recorded in the mask alone and the colour is
    // not replaced by a background.
    EXPECT_EQ(colorsOf(straight.colors),
              (std::vector<Color>{kBlack, makeColor(255, 0, 0), kWhite}));
    // Asserted first because the lookups below need three columns.
    ASSERT_EQ(straight.seeThrough.width(), 3);
    EXPECT_FALSE(straight.seeThrough.at(0, 0));
    EXPECT_TRUE(straight.seeThrough.at(1, 0));
    EXPECT_FALSE(straight.seeThrough.at(2, 0));
}

TEST(GifInput, SmallerFrameWithTransparentIndexLeavesTheUncoveredScreenSeeThrough) {
    // 75 x 50 screen, first frame 50 x 50 at (25, 0).
    const TPicture picture = loadPicture(sampleFile("gif/pillow_first_frame_transparency.gif"));
    // The cast to a reference throws if the picture holds another kind of graphic, which fails the
    // test before anything is compared.
    const auto& gif = dynamic_cast<const TGIFImage&>(*picture.graphic());
    const StraightImage straight = gif.straightImage();
    const auto source = ConvertToSourceBitmap(picture);
    ASSERT_EQ(straight.kind, TOwnTransparency::alpha);
    ASSERT_TRUE(gif.transparentColor().has_value());
    int shownInside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 75; ++x) {
            if (x < 25) {
                // Columns 0 to 24 lie outside the frame, so no pixel there carries the transparent
                // index; they have to be see-through all the same.
                ASSERT_TRUE(straight.seeThrough.at(x, y)) << x << "," << y;
                continue;
            }
            shownInside += !straight.seeThrough.at(x, y);
            // Colours are compared only where the pixel is shown. A see-through pixel keeps its
            // table colour in the straight image, which need not be what the opaque bitmap has
            // there.
            if (!straight.seeThrough.at(x, y)) {
                ASSERT_EQ(straight.colors.pixel(x, y), source->pixel(x, y)) << x << "," << y;
            }
        }
    }
    // If the whole frame were see-through, the colour comparison above would never run, and the
    // test would pass without having checked it.
    EXPECT_GT(shownInside, 0);
}
