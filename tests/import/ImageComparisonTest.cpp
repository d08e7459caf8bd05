// The test helper that keeps the pictures of a failed comparison.
#include "support/ImageComparison.h"

#include "import/EncodeOutput.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
namespace fs = std::filesystem;

TEST(ImageComparison, AMismatchLeavesBothPicturesAsPngFiles) {
    Bitmap working(5, 3, PixelFormat::pf8bit);
    working.setPalette(Palette::halftonePalette());
    Bitmap other = working;
    // The copy differs from `working` in one palette index, at row 1, column 2, so the two encoded
    // files can't match.
    other.scanLine(1)[2] = 7;
    for (TImportFileType type : {TImportFileType::png, TImportFileType::xyz}) {
        ImportSettings settings;
        settings.fileType = type;
        const auto expected = encodeWorkingBitmap(working, settings).value();
        const auto actual = encodeWorkingBitmap(other, settings).value();
        const std::string name = "comparison-check/" + std::to_string(int(type));
        // The slash in the comparison's name is expected as an underscore in the file names:
        // "comparison-check/1" gives "comparison-check_1-actual.png".
        const fs::path stem =
            test::imageFailureDir() / ("comparison-check_" + std::to_string(int(type)));
        // Pictures left by an interrupted run would fail the check below that a match writes none.
        fs::remove(stem.string() + "-expected.png");
        fs::remove(stem.string() + "-actual.png");

        EXPECT_TRUE(test::sameImageFile(name, expected, expected));
        EXPECT_FALSE(fs::exists(stem.string() + "-expected.png"));

        const ::testing::AssertionResult result = test::sameImageFile(name, expected, actual);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(stem.string() + "-actual.png"),
                  std::string::npos)
            << result.message();
        // For XYZ input too, libpng must be able to read the kept pictures, so they have to be PNG
        // whatever format was compared.
        const auto shownExpected =
            test::decodeWithLibpng(test::readFileBytes(stem.string() + "-expected.png"));
        const auto shownActual =
            test::decodeWithLibpng(test::readFileBytes(stem.string() + "-actual.png"));
        EXPECT_EQ(shownExpected.width, 5u);
        EXPECT_EQ(shownExpected.height, 3u);
        // With rows 5 wide, row 1, column 2 is element 1 * 5 + 2 = 7, which must hold the changed
        // index, also 7.
        EXPECT_EQ(shownActual.pixels[1 * 5 + 2], 7);
        EXPECT_EQ(shownExpected.pixels[1 * 5 + 2], working.scanLine(1)[2]);
        // A failed EXPECT doesn't end the test, so this cleanup still runs after one.
        fs::remove(stem.string() + "-expected.png");
        fs::remove(stem.string() + "-actual.png");
    }
}
