// What the preview says of a file, without a window: the dry run's words, the colours
// shown and the error of a reduction.
#include "import/ImportPreview.h"
#include "colour/ShownError.h"
#include "imagefile/Picture.h"
#include "import/ImportRun.h"
#include "platform/Exceptions.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace pelmora;

namespace {

struct FactsCase {
    const char* source;
    TImgType category;
    TransparentChoice::Kind transparent;
    TReduceMode reduce;
    const char* facts; // the line up to its count of colours
    const char* error; // how the error against the source is told; none where exact
};

const FactsCase kFactsCases[] = {
    {"rpgmaker/easyrpg-rtp/CharSet/Template.png", itCharSet, TransparentChoice::fromSource,
     TReduceMode::exactWhenFits,
     "288 \u00d7 256 CharSet \u00b7 transparent #009392 (the image's own transparency) \u00b7 "
     "exact, ",
     nullptr},
    {"jpeg/ljt_testorig.jpg", itPicture, TransparentChoice::fromSource, TReduceMode::exactWhenFits,
     "227 \u00d7 149 Picture \u00b7 transparent none (the image's own transparency) \u00b7 "
     "reduced, ",
     ", PSNR "},
    {"pngsuite/basn6a08.png", itPanorama, TransparentChoice::firstEntry, TReduceMode::always,
     "32 \u00d7 32 Panorama \u00b7 transparent see-through+#000000 (the first palette entry) "
     "\u00b7 reduced, ",
     ", no error"}, // its 33 colours fit in the palette
};

TEST(ImportPreviewTest, FactsUseTheDryRunsWords) {
    for (const FactsCase& c : kFactsCases) {
        ImportSettings settings;
        settings.transparent.kind = c.transparent;
        settings.reduce = c.reduce;
        const ImportPreview preview =
            previewImport((test::sampleFile(c.source)).string(), c.category, settings);
        const std::string facts = previewFacts(preview);
        EXPECT_EQ(facts.rfind(c.facts, 0), 0u) << facts;
        EXPECT_EQ(preview.psnr.has_value(), c.error != nullptr) << facts;
        if (c.error != nullptr) {
            EXPECT_NE(facts.find(c.error), std::string::npos) << facts;
        }
        EXPECT_EQ(preview.indexZeroSeeThrough(), c.category != itPanorama) << c.source;
        EXPECT_GT(preview.shownColors, 1u) << facts;
    }
}

// With the chooser, the preview shows what a run writes when nobody answers it: the
// start settled at entry 0. Here 256 colours without black leave no room to put black
// first, so the start's nearest colour has to move there.
TEST(ImportPreviewTest, TheChoosersStartIsSettledAsTheImportSettlesIt) {
    test::TempDir dir;
    const std::filesystem::path source = dir / "full.png";
    test::writeWithLibpng(source, 16, 16, 3, [](int x, int y) {
        const int i = y * 16 + x;
        return std::array<std::uint8_t, 4>{std::uint8_t(i), std::uint8_t(255 - i),
                                           std::uint8_t(i * 7), 255};
    });
    std::filesystem::create_directory(dir / "Game");
    std::ofstream(dir / "Game" / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
    ImportSettings settings;
    settings.transparent.kind = TransparentChoice::choose;
    settings.projectFolder = (dir / "Game").string();
    ImportRunObserver nobodyAnswers;
    ImportRun(settings, {{itPicture, source.string()}}).run(nobodyAnswers);
    const ImportPreview preview = previewImport(source.string(), itPicture, settings);
    EXPECT_EQ(preview.bytes, test::readFileBytes(dir / "Game" / "Picture" / "full.png"));
}

TEST(ImportPreviewTest, RefusesSettingsARunRefuses) {
    ImportSettings settings;
    settings.setLevel(TImportFileType::png, 10);
    try {
        previewImport("never-read.png", itPicture, settings);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid import option"), std::string::npos)
            << e.what();
    }
}

TEST(ImportPreviewTest, ShownPsnrLeavesSeeThroughPixelsOut) {
    Bitmap source(2, 1);
    source.setPixel(0, 0, makeColor(10, 20, 30));
    source.setPixel(1, 0, makeColor(200, 0, 0));
    Bitmap indexed(2, 1, PixelFormat::pf8bit);
    indexed.replaceColors(Palette({PaletteEntry::fromColor(makeColor(10, 20, 30)),
                                   PaletteEntry::fromColor(makeColor(0, 0, 0))}));
    indexed.scanLine(0)[0] = 0;
    indexed.scanLine(0)[1] = 1;
    SeeThroughMask mask(2, 1);
    mask.set(1, 0, true);
    EXPECT_TRUE(std::isinf(*shownPsnr(source, mask, indexed)));
    // 200 off in one of six samples: MSE 40000 / 6.
    EXPECT_NEAR(*shownPsnr(source, {}, indexed), 10 * std::log10(255.0 * 255.0 * 6 / 40000), 1e-9);
    mask.set(0, 0, true);
    EXPECT_FALSE(shownPsnr(source, mask, indexed).has_value()) << "no pixel shown";
}

} // namespace
