/*
 * Follows a sample image through loading, the making of the working bitmap and encoding, then
 * reads the PNG back with libpng. Each test sets the kind of transparent choice and passes a
 * chooser callback, whose result tells whether the choice was confirmed. The palette and
 * transparency record of the decoded file show what that choice led to.
 */
#include "import/WorkingImage.h"

#include "import/EncodeOutput.h"

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

class WorkingImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELMORA_REQUIRE_TESTDATA();
        RegisterPictureFormats();
    }
    std::string sample(const char* relative) const {
        return (test::testdataDir() / relative).string();
    }
    // The PNG file a sample becomes, read back by libpng.
    test::DecodedPng outputOf(const char* relative, const TransparentChooser& chooser) const {
        const auto working =
            MakeWorkingBitmap(LoadSourceImage(sample(relative)), settings, chooser);
        return test::decodeWithLibpng(EncodeWorkingBitmap(*working, settings).value());
    }

    ImportSettings settings;
};

const char* kActor = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";

} // namespace

TEST_F(WorkingImageTest, ConfirmedChooserColourIsRecordedAsTransparent) {
    settings.transparent.kind = TransparentChoice::choose;
    Color chosen = kBlack;
    const auto png = outputOf(kActor, [&](Bitmap& w) {
        // Captured by reference, so the colour seen during the call can be compared with entry 0
        // of the finished file.
        chosen = w.palette()[57].color();
        w.setTransparentColor(chosen);
        w.setTransparent(true);
        return true;
    });
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(chosen), greenOf(chosen), blueOf(chosen)}));
    ASSERT_TRUE(png.transparency);
    // One alpha byte of 0 makes entry 0 see-through. In a PNG, palette entries beyond the end of
    // this list are opaque.
    EXPECT_EQ(*png.transparency, std::vector<std::uint8_t>{0});
}

TEST_F(WorkingImageTest, ChooserClosedOrModeOneWritesNoTransparencyRecord) {
    for (TransparentChoice::Kind mode :
         {TransparentChoice::choose, TransparentChoice::firstEntry}) {
        settings.transparent.kind = mode;
        int shown = 0;
        const auto png = outputOf(kActor, [&](Bitmap&) {
            // Counts the calls: the choose mode must ask once, the firstEntry mode not at all.
            ++shown;
            return false;
        });
        EXPECT_EQ(shown, mode == TransparentChoice::choose ? 1 : 0) << int(mode);
        EXPECT_FALSE(png.transparency) << int(mode);
        EXPECT_EQ(png.palette[0], (std::array<std::uint8_t, 3>{0, 0, 0})) << int(mode);
    }
}
