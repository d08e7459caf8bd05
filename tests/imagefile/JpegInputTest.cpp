/*
 * Tests JPEG loading along the whole path from sample file to TPicture and on to the source bitmap
 * whose pixels are compared. Size and pixel format are checked through expectManifestSize, colours
 * through ConvertToSourceBitmap with pixel or colorsOf, and failures through the text that
 * loadError returns. JPEG is lossy, so the colour checks use bounds instead of exact values. The
 * tests share no state and may run in any order.
 */
#include "InputTestSupport.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace pelmora;
using namespace pelmora::test;

TEST(JpegInput, SamplesLoadAtTheirManifestSize) {
    const struct {
        const char* file;
        PixelFormat format;
    } cases[] = {
        {"ljt_testorig.jpg", PixelFormat::pf24bit},
        {"ljt_testimgari.jpg", PixelFormat::pf24bit},
        {"pillow_app13-multiple.jpg", PixelFormat::pf24bit},
        {"pillow_flower.jpg", PixelFormat::pf24bit},
        {"pillow_hopper_16bit_qtables.jpg", PixelFormat::pf24bit},
        {"pillow_hopper_orientation_6.jpg", PixelFormat::pf24bit},
        {"pillow_hopper_gray.jpg", PixelFormat::pf8bit},
        {"pillow_pil_sample_cmyk.jpg", PixelFormat::pf24bit},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("jpeg/") + c.file;
        EXPECT_EQ(expectManifestSize(path)->pixelFormat(), c.format) << path;
    }
}

TEST(JpegInput, ArithmeticCodedCopyShowsTheSamePicture) {
    // The two files were encoded separately from one picture, so they agree only closely.
    const auto huffman =
        colorsOf(*ConvertToSourceBitmap(loadPicture(sampleFile("jpeg/ljt_testorig.jpg"))));
    const auto arithmetic =
        colorsOf(*ConvertToSourceBitmap(loadPicture(sampleFile("jpeg/ljt_testimgari.jpg"))));
    // The loop below indexes both vectors by the first one's length, so a size mismatch has to end
    // the test here.
    ASSERT_EQ(huffman.size(), arithmetic.size());
    long difference = 0;
    for (std::size_t i = 0; i < huffman.size(); ++i) {
        // The shifts pick out the three colour bytes. Which channel is which does not matter,
        // since the absolute differences are summed.
        for (int shift : {0, 8, 16}) {
            difference +=
                std::abs(int((huffman[i] >> shift) & 0xFF) - int((arithmetic[i] >> shift) & 0xFF));
        }
    }
    // The mean difference per channel must stay under one level of 255: for 100 pixels the sum has
    // to be below 300.
    EXPECT_LT(double(difference) / double(3 * huffman.size()), 1.0);
}

TEST(JpegInput, GreyscaleHasAtMost236GreyLevels) {
    const auto source =
        ConvertToSourceBitmap(loadPicture(sampleFile("jpeg/pillow_hopper_gray.jpg")));
    EXPECT_LE(source->palette().size(), 236u);
    EXPECT_GT(source->palette().size(), 200u);
    std::set<Color> levels;
    for (Color c : colorsOf(*source)) {
        EXPECT_TRUE(redOf(c) == greenOf(c) && greenOf(c) == blueOf(c));
        levels.insert(c);
    }
    // The palette may hold levels that no pixel uses, so the levels found in the pixels are
    // counted separately; a flat picture would fail here.
    EXPECT_GT(levels.size(), 50u);
}

TEST(JpegInput, AdobeCmykBecomesRgb) {
    // The sample is red in its top left corner and black in the opposite one.
    const auto source =
        ConvertToSourceBitmap(loadPicture(sampleFile("jpeg/pillow_pil_sample_cmyk.jpg")));
    const Color topLeft = source->pixel(0, 0);
    EXPECT_GT(redOf(topLeft), 230);
    EXPECT_LT(greenOf(topLeft), 50);
    EXPECT_LT(blueOf(topLeft), 50);
    const Color bottomRight = source->pixel(99, 99);
    EXPECT_LT(redOf(bottomRight) + greenOf(bottomRight) + blueOf(bottomRight), 3 * 30);
}

TEST(JpegInput, TwelveBitAndTruncatedFilesFailWithTheirReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"ljt_monkey12.jpg", "precision 12"},
        {"pillow_truncated_jpeg.jpg", "Premature end"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError<EInvalidGraphic>(sampleFile("jpeg") / c.file);
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
    }
}

TEST(JpegInput, PhotoCorpusLoadsAt640By480) {
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(sampleFile("photos/jpeg"))) {
        const TPicture picture = loadPicture(file.path());
        EXPECT_EQ(picture.Width() * picture.Height(), 640 * 480) << file.path();
        ++count;
    }
    // Without the count an empty directory would pass, as the loop would check nothing.
    EXPECT_EQ(count, 24);
}
