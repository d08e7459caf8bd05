#include "import/Conversion.h"

#include "import/EncodeOutput.h"

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "support/BitmapDigest.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pelmora;

namespace {

class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override { registerPictureFormats(); }
    std::string sample(const char* relative) const { return (test::sampleFile(relative)).string(); }
    // The PNG file a sample becomes, read back by libpng. `chooser` is asked only for
    // `choose` and gives the colour the user confirms, or nothing.
    test::DecodedPng
    outputOf(const char* relative,
             const std::function<std::optional<Color>(const Bitmap&)>& chooser) const {
        Conversion conversion = decideConversion(loadSourceImage(sample(relative)), settings);
        if (conversion.chooserStart) {
            settleChosenColor(conversion, chooser(*conversion.working));
        }
        return test::decodeWithLibpng(EncodeWorkingBitmap(*conversion.working, settings).value());
    }

    ImportSettings settings;
};

const char* kActor = "rpgmaker/easyrpg-rtp/CharSet/Actor1.png";

} // namespace

TEST_F(ConversionTest, ConfirmedChooserColorIsRecordedAsTransparent) {
    settings.transparent.kind = TransparentChoice::choose;
    Color chosen = kBlack;
    const auto png = outputOf(kActor, [&](const Bitmap& w) {
        chosen = w.palette()[57].color();
        return chosen;
    });
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(chosen), greenOf(chosen), blueOf(chosen)}));
    ASSERT_TRUE(png.transparency);
    EXPECT_EQ(*png.transparency, std::vector<std::uint8_t>{0});
}

TEST_F(ConversionTest, ChooserClosedOrModeOneWritesNoTransparencyRecord) {
    for (TransparentChoice::Kind mode :
         {TransparentChoice::choose, TransparentChoice::firstEntry}) {
        settings.transparent.kind = mode;
        int shown = 0;
        const auto png = outputOf(kActor, [&](const Bitmap&) {
            ++shown;
            return std::nullopt;
        });
        EXPECT_EQ(shown, mode == TransparentChoice::choose ? 1 : 0) << int(mode);
        EXPECT_FALSE(png.transparency) << int(mode);
        EXPECT_EQ(png.palette[0], (std::array<std::uint8_t, 3>{0, 0, 0})) << int(mode);
    }
}

// A full palette's worth of colours fits exactly whatever colour is chosen, as the dry run
// says: none is given up for the transparent one.
TEST_F(ConversionTest, TwoHundredFiftySixColorsStayExactWithAChosenColor) {
    const auto fullImage = [] {
        auto image = std::make_unique<Bitmap>(16, 16);
        for (int i = 0; i < 256; ++i) {
            image->setPixel(i % 16, i / 16,
                            makeColor(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)));
        }
        return image;
    };
    const auto reference = fullImage();
    for (const TransparentChoice choice :
         {TransparentChoice{TransparentChoice::firstEntry},
          TransparentChoice{TransparentChoice::topLeft},
          TransparentChoice{TransparentChoice::given, makeColor(5, 250, 35)}}) {
        for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
            SCOPED_TRACE("choice " + std::to_string(choice.kind) + " quality " +
                         std::to_string(int(quality)));
            settings.transparent = choice;
            settings.quality = quality;
            SourceImage source;
            source.bitmap = fullImage();
            source.topLeftColor = source.bitmap->pixel(0, 0);
            const Conversion conversion = decideConversion(std::move(source), settings);
            EXPECT_TRUE(conversion.decision.exact());
            const Bitmap* working = conversion.working.get();
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    ASSERT_EQ(working->pixel(x, y), reference->pixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

// An opaque source under its own transparency: 255 entries are fitted and entry 0 holds a
// colour no pixel has. Golden digests hold the bytes, since a fit of 256 entries that then
// gives entry 0 up would also leave index 0 unused, only with one fitted colour fewer.
TEST_F(ConversionTest, AnOpaqueSourceUnderItsOwnTransparencyLeavesEntryZeroOutOfTheFit) {
    settings.transparent.kind = TransparentChoice::fromSource;
    settings.quality = TPaletteQuality::best;
    const struct {
        TDitherKind dither;
        std::uint64_t digest;
    } cases[] = {{dkNone, 0xa502540404d34aac}, {dkFloydSteinberg, 0xdc3b353dbc5d8ae4}};
    for (const auto& c : cases) {
        settings.ditherKind = c.dither;
        const auto working =
            decideConversion(loadSourceImage(sample("pngsuite/basn2c08.png")), settings).working;
        for (int y = 0; y < working->height(); ++y) {
            for (int x = 0; x < working->width(); ++x) {
                ASSERT_NE(working->pixelIndex(x, y), 0u) << x << "," << y;
            }
        }
        EXPECT_EQ(test::bitmapDigest(*working), c.digest) << "dither kind " << int(c.dither);
    }
}

namespace {

// A 64 x 64 sprite with more colours than a palette holds: a clear ground, a rim whose alpha
// runs across 128, a black outline and an orange patch inside a gradient.
constexpr int kSprite = 64;
constexpr Color kOrange = makeColor(200, 100, 50);

std::uint8_t spriteAlpha(int x, int y) {
    const int dx = x - 32, dy = y - 32;
    const int d2 = dx * dx + dy * dy;
    return d2 > 30 * 30 ? 0 : d2 > 28 * 28 ? std::uint8_t((x * 37 + y * 11) % 256) : 255;
}

Color spriteColor(int x, int y) {
    const int dx = x - 32, dy = y - 32;
    const int d2 = dx * dx + dy * dy;
    if (d2 > 25 * 25 && d2 <= 28 * 28) {
        return kBlack;
    }
    if (x >= 24 && x < 40 && y >= 24 && y < 40) {
        return kOrange;
    }
    return makeColor(std::uint8_t(x * 4), std::uint8_t(y * 4), 128);
}

void writeSprite(const std::filesystem::path& path) {
    test::writeWithLibpng(path, kSprite, kSprite, 4, [](int x, int y) {
        const Color c = spriteColor(x, y);
        return std::array<std::uint8_t, 4>{redOf(c), greenOf(c), blueOf(c), spriteAlpha(x, y)};
    });
}

} // namespace

// The chooser on an anti-aliased sprite starts from black. Whatever it picks, the clear
// ground stays at index 0 and every other pixel keeps the colour it showed; the picked
// colour's pixels join index 0 and black is shown again. Closed, it gives first-entry's bytes.
TEST_F(ConversionTest, TheChooserKeepsAnAlphaSourcesSeeThroughPixelsWhateverItPicks) {
    test::TempDir dir;
    const std::string sprite = (dir / "sprite.png").string();
    writeSprite(sprite);
    for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
        settings.quality = quality;
        settings.transparent.kind = TransparentChoice::firstEntry;
        const Conversion firstEntry = decideConversion(loadSourceImage(sprite), settings);
        settings.transparent.kind = TransparentChoice::choose;
        for (const bool confirmed : {false, true}) {
            SCOPED_TRACE("quality " + std::to_string(int(quality)) + " confirmed " +
                         std::to_string(confirmed));
            Conversion conversion = decideConversion(loadSourceImage(sprite), settings);
            ASSERT_EQ(conversion.chooserStart, kBlack);
            ASSERT_TRUE(conversion.kept);
            const Bitmap shown = *conversion.working; // what the chooser shows
            const Color picked = shown.pixel(32, 32); // the orange patch, as reduced
            settleChosenColor(conversion, confirmed ? std::optional(picked) : std::nullopt);
            const Bitmap& working = *conversion.working;
            const Color zero = confirmed ? picked : kBlack;
            EXPECT_EQ(working.palette()[0].color(), zero);
            EXPECT_EQ(working.transparent(), confirmed);
            EXPECT_EQ(conversion.decision.entryZero, zero);
            for (int y = 0; y < kSprite; ++y) {
                for (int x = 0; x < kSprite; ++x) {
                    const bool seeThrough = spriteAlpha(x, y) < 128;
                    const bool atZero = seeThrough || shown.pixel(x, y) == zero;
                    ASSERT_EQ(working.pixelIndex(x, y) == 0, atZero) << x << "," << y;
                    if (!seeThrough) {
                        ASSERT_EQ(working.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
                    }
                }
            }
            if (!confirmed) {
                EXPECT_EQ(test::bitmapDigest(working), test::bitmapDigest(*firstEntry.working));
            }
        }
    }
}
