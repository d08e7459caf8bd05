/*
 * Imports one sample character sheet at a time into a temporary project folder and checks the path
 * returned, the bytes written and what a failure leaves behind. The fixture supplies the folder
 * and the settings, and each test changes only the setting it is about. Written files are read
 * back through the libpng helper, so palette and transparency are judged from the PNG itself.
 */
#include "import/ImportFile.h"

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

class ImportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELMORA_REQUIRE_TESTDATA();
        RegisterPictureFormats();
        settings.projectFolder = temp.path().string();
    }
    std::string sample(const char* relative) const {
        return (test::testdataDir() / relative).string();
    }

    test::TempDir temp;
    ImportSettings settings;
};

const char* kActor = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";

} // namespace

TEST_F(ImportFileTest, FolderAndFileThatDifferOnlyInCaseAreReusedNotDoubled) {
    fs::create_directory(temp / "charset");
    std::ofstream(temp / "charset/ACTOR1.PNG") << "old";
    const std::string written = ImportFile(sample(kActor), itCharSet, settings);
    EXPECT_EQ(written, (temp / "charset/ACTOR1.PNG").string());
    // On a case-sensitive file system a second "CharSet" folder or "Actor1.png" would raise one of
    // these counts to 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "charset"), fs::directory_iterator()), 1);
    const auto png = test::decodeWithLibpng(test::readFileBytes(written));
    EXPECT_EQ(png.width, 288u);
    EXPECT_EQ(png.palette.size(), 256u);
}

TEST_F(ImportFileTest, ConfirmedChooserColourIsRecordedAsTransparent) {
    settings.transparencyMode = TTransparencyMode::choose;
    Color chosen = kBlack;
    const std::string written = ImportFile(sample(kActor), itCharSet, settings, [&](Bitmap& w) {
        // Entry 57 is far from entry 0, so finding its colour at entry 0 of the file shows that
        // the import moved it there.
        chosen = w.palette()[57].color();
        w.setTransparentColor(chosen);
        w.setTransparent(true);
        return true;
    });
    const auto png = test::decodeWithLibpng(test::readFileBytes(written));
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(chosen), greenOf(chosen), blueOf(chosen)}));
    ASSERT_TRUE(png.transparency);
    // PNG takes palette entries beyond the end of this list as opaque, so the single 0 makes entry
    // 0 alone see-through.
    EXPECT_EQ(*png.transparency, std::vector<std::uint8_t>{0});
}

TEST_F(ImportFileTest, ChooserClosedOrModeOneWritesNoTransparencyRecord) {
    for (TTransparencyMode mode :
         {TTransparencyMode::choose, TTransparencyMode::firstPaletteEntry}) {
        settings.transparencyMode = mode;
        int shown = 0;
        const std::string written = ImportFile(sample(kActor), itCharSet, settings, [&](Bitmap&) {
            ++shown;
            return false;
        });
        EXPECT_EQ(shown, mode == TTransparencyMode::choose ? 1 : 0) << int(mode);
        const auto png = test::decodeWithLibpng(test::readFileBytes(written));
        EXPECT_FALSE(png.transparency) << int(mode);
        EXPECT_EQ(png.palette[0], (std::array<std::uint8_t, 3>{0, 0, 0})) << int(mode);
    }
}

TEST_F(ImportFileTest, AFileThatCannotBeLoadedWritesNothing) {
    EXPECT_THROW(ImportFile((temp / "gone.png").string(), itCharSet, settings), EFOpenError);
    // The missing source must be noticed before the output folder is made.
    EXPECT_FALSE(fs::exists(temp / "CharSet"));
    // Here the source is good and only the project folder is missing, so the error comes from the
    // destination.
    settings.projectFolder = (temp / "missing-project").string();
    EXPECT_THROW(ImportFile(sample(kActor), itCharSet, settings), Exception);
}
