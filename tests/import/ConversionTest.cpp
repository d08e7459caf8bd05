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
    std::string sample(const char* relative) const { return (test::sampleFile(relative)).string(); }
    // The PNG file a sample becomes, read back by libpng. `chooser` is asked only for
    // `choose` and gives what the user confirms, or nothing.
    test::DecodedPng
    outputOf(const char* relative,
             const std::function<std::optional<ChooserAnswer>(const Bitmap&)>& chooser) const {
        Conversion conversion = decideConversion(loadSourceImage(sample(relative)), settings);
        if (conversion.chooser) {
            settleChooser(conversion, chooser(*conversion.working));
        }
        return test::decodeWithLibpng(encodeWorkingBitmap(*conversion.working, settings).value());
    }
    // The working bitmap a file becomes with the chooser answered so.
    Bitmap chosen(const std::string& path, std::optional<ChooserAnswer> answer) const {
        Conversion conversion = decideConversion(loadSourceImage(path), settings);
        EXPECT_TRUE(conversion.chooser.has_value());
        settleChooser(conversion, answer);
        return *conversion.working;
    }
    Bitmap converted(const std::string& path, TransparentChoice::Kind kind) {
        const TransparentChoice before = settings.transparent;
        settings.transparent.kind = kind;
        Bitmap working = *decideConversion(loadSourceImage(path), settings).working;
        settings.transparent = before;
        return working;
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
        return ChooserAnswer{ChooserAnswer::oneColor, chosen};
    });
    EXPECT_EQ(png.palette[0],
              (std::array<std::uint8_t, 3>{redOf(chosen), greenOf(chosen), blueOf(chosen)}));
    ASSERT_TRUE(png.transparency);
    EXPECT_EQ(*png.transparency, std::vector<std::uint8_t>{0});
}

// Closed, the chooser keeps the start: for the indexed CharSet its own teal entry 0, as the
// game shows it; the first entry writes black there. Neither records a transparent colour.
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
        using Rgb = std::array<std::uint8_t, 3>;
        const Rgb expected = mode == TransparentChoice::choose ? Rgb{0, 147, 146} : Rgb{0, 0, 0};
        EXPECT_EQ(png.palette[0], expected) << int(mode);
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

// First-entry on a source without alpha, key colour or black whose colours fit: black goes
// first, unused, as in the classic palette, and the image's colours follow in the order they
// first appear.
TEST_F(ConversionTest, FirstEntryPutsAnUnusedBlackBeforeTheImagesOwnColors) {
    settings.transparent.kind = TransparentChoice::firstEntry;
    const Color colors[] = {makeColor(200, 100, 50), makeColor(10, 200, 30), makeColor(90, 90, 90),
                            makeColor(250, 250, 0)};
    for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
        SCOPED_TRACE("quality " + std::to_string(int(quality)));
        settings.quality = quality;
        SourceImage source;
        source.bitmap = std::make_unique<Bitmap>(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                source.bitmap->setPixel(x, y, colors[(x / 2 + y) % 4]);
            }
        }
        const Conversion conversion = decideConversion(std::move(source), settings);
        const Bitmap& working = *conversion.working;
        EXPECT_TRUE(conversion.decision.exact());
        EXPECT_EQ(working.palette()[0].color(), kBlack);
        for (std::size_t i = 0; i < std::size(colors); ++i) {
            EXPECT_EQ(working.palette()[i + 1].color(), colors[i]) << "entry " << i + 1;
        }
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_NE(working.pixelIndex(x, y), 0u) << x << "," << y;
            }
        }
    }
}

// Top-left on a pixel that is shown but not wholly opaque (alpha 200): its own colour is
// left out, with every pixel of that colour, not the colour it shows over white.
TEST_F(ConversionTest, TopLeftTakesAHalfClearPixelsOwnColor) {
    test::TempDir dir;
    const std::string path = (dir / "soft.png").string();
    const auto orange = [](int x, int y) { return (x + y) % 3 == 0; };
    test::writeWithLibpng(path, 8, 8, 4, [&](int x, int y) {
        return orange(x, y)
                   ? std::array<std::uint8_t, 4>{200, 100, 50, std::uint8_t(x + y == 0 ? 200 : 255)}
                   : std::array<std::uint8_t, 4>{20, 40, 60, 255};
    });
    settings.transparent.kind = TransparentChoice::topLeft;
    for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
        SCOPED_TRACE("quality " + std::to_string(int(quality)));
        settings.quality = quality;
        const Conversion conversion = decideConversion(loadSourceImage(path), settings);
        const Bitmap& working = *conversion.working;
        EXPECT_EQ(working.palette()[0].color(), makeColor(200, 100, 50));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(working.pixelIndex(x, y) == 0, orange(x, y)) << x << "," << y;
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

// The colour of the first pixel not at index 0.
Color firstShownColor(const Bitmap& working) {
    for (int y = 0; y < working.height(); ++y) {
        for (int x = 0; x < working.width(); ++x) {
            if (working.pixelIndex(x, y) != 0) {
                return working.pixel(x, y);
            }
        }
    }
    return kBlack;
}

void writeSprite(const std::filesystem::path& path) {
    test::writeWithLibpng(path, kSprite, kSprite, 4, [](int x, int y) {
        const Color c = spriteColor(x, y);
        return std::array<std::uint8_t, 4>{redOf(c), greenOf(c), blueOf(c), spriteAlpha(x, y)};
    });
}

} // namespace

// The chooser on an anti-aliased sprite starts from its own see-through pixels, and "no
// color" stays there: the black outline is shown, the clear ground is not, exactly as the
// source's own transparency writes it. A picked colour's pixels join index 0; every other
// pixel keeps the colour it showed.
TEST_F(ConversionTest, TheChooserKeepsAnAlphaSourcesSeeThroughPixelsWhateverItPicks) {
    test::TempDir dir;
    const std::string sprite = (dir / "sprite.png").string();
    writeSprite(sprite);
    for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
        settings.quality = quality;
        const Bitmap own = converted(sprite, TransparentChoice::fromSource);
        settings.transparent.kind = TransparentChoice::choose;
        Conversion start = decideConversion(loadSourceImage(sprite), settings);
        ASSERT_TRUE(start.chooser);
        EXPECT_EQ(start.chooser->start.kind, ChooserAnswer::ownTransparency);
        const Bitmap shown = *start.working;      // what the chooser shows
        const Color orange = shown.pixel(32, 32); // the orange patch, as reduced
        const std::optional<ChooserAnswer> answers[] = {
            std::nullopt, ChooserAnswer{ChooserAnswer::noColor},
            ChooserAnswer{ChooserAnswer::ownTransparency},
            ChooserAnswer{ChooserAnswer::oneColor, orange}};
        for (const std::optional<ChooserAnswer>& answer : answers) {
            const bool picked = answer && answer->kind == ChooserAnswer::oneColor;
            SCOPED_TRACE("quality " + std::to_string(int(quality)) + " answer " +
                         std::to_string(answer ? int(answer->kind) : -1));
            const Bitmap working = chosen(sprite, answer);
            EXPECT_EQ(working.transparent(), picked);
            if (!picked) {
                EXPECT_EQ(test::bitmapDigest(working), test::bitmapDigest(own));
                continue;
            }
            EXPECT_EQ(working.palette()[0].color(), orange);
            for (int y = 0; y < kSprite; ++y) {
                for (int x = 0; x < kSprite; ++x) {
                    const bool seeThrough = spriteAlpha(x, y) < 128;
                    const bool atZero = seeThrough || shown.pixel(x, y) == orange;
                    ASSERT_EQ(working.pixelIndex(x, y) == 0, atZero) << x << "," << y;
                    if (!seeThrough) {
                        ASSERT_EQ(working.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
                    }
                }
            }
        }
    }
}

// An indexed resource starts from what the game shows of it, its entry 0's pixels left out,
// byte for byte as its own transparency writes it. "No color" shows every pixel; a picked
// colour shows the entry 0 pixels again in their colour and leaves out that colour's.
TEST_F(ConversionTest, AnIndexedResourceStartsFromItsOwnEntryZero) {
    for (const char* resource : {kActor, "rpgmaker/easyrpg-rtp/CharSet/Template.png"}) {
        for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
            SCOPED_TRACE(std::string(resource) + " quality " + std::to_string(int(quality)));
            settings.quality = quality;
            const Bitmap own = converted(sample(resource), TransparentChoice::fromSource);
            settings.transparent.kind = TransparentChoice::choose;
            EXPECT_EQ(test::bitmapDigest(chosen(sample(resource), std::nullopt)),
                      test::bitmapDigest(own));
            const Bitmap none = chosen(sample(resource), ChooserAnswer{ChooserAnswer::noColor});
            const Color picked = firstShownColor(own);
            const Bitmap colour =
                chosen(sample(resource), ChooserAnswer{ChooserAnswer::oneColor, picked});
            for (int y = 0; y < own.height(); ++y) {
                for (int x = 0; x < own.width(); ++x) {
                    ASSERT_NE(none.pixelIndex(x, y), 0u) << x << "," << y;
                    ASSERT_EQ(none.pixel(x, y), own.pixel(x, y)) << x << "," << y;
                    ASSERT_EQ(colour.pixelIndex(x, y) == 0,
                              own.pixel(x, y) == picked && own.pixelIndex(x, y) != 0)
                        << x << "," << y;
                    ASSERT_EQ(colour.pixel(x, y), own.pixel(x, y)) << x << "," << y;
                }
            }
            settings.transparent.kind = TransparentChoice::firstEntry;
        }
    }
}

// A photograph has nothing see-through of its own: the chooser starts from black, and "no
// color" leaves every pixel out of index 0 under either palette.
TEST_F(ConversionTest, NoColorLeavesAPhotographWithoutHoles) {
    const std::string photo = sample("photos/jpeg/kodim01.jpg");
    settings.transparent.kind = TransparentChoice::choose;
    for (const TPaletteQuality quality : {TPaletteQuality::classic, TPaletteQuality::best}) {
        SCOPED_TRACE("quality " + std::to_string(int(quality)));
        settings.quality = quality;
        Conversion conversion = decideConversion(loadSourceImage(photo), settings);
        ASSERT_TRUE(conversion.chooser);
        EXPECT_EQ(conversion.chooser->start, (ChooserAnswer{ChooserAnswer::oneColor, kBlack}));
        settleChooser(conversion, ChooserAnswer{ChooserAnswer::noColor});
        EXPECT_EQ(conversion.decision.indexZero, IndexZero::noPixel);
        const Bitmap& working = *conversion.working;
        for (int y = 0; y < working.height(); ++y) {
            for (int x = 0; x < working.width(); ++x) {
                ASSERT_NE(working.pixelIndex(x, y), 0u) << x << "," << y;
            }
        }
    }
}
