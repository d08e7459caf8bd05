// The area filter that scales pictures down to a category's size: means in linear light,
// see-through pixels neither bleeding into nor counting as shown pixels.
#include "colour/AreaResample.h"
#include "colour/LinearLight.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelmora;

namespace {

// A picture of `width` x `height` from rows of colours, 0 standing for a see-through pixel.
struct Drawn {
    Bitmap colors;
    SeeThroughMask seeThrough;
};

Drawn drawn(int width, int height, const std::vector<Color>& pixels) {
    Drawn picture{Bitmap(width, height), SeeThroughMask(width, height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = pixels[std::size_t(y * width + x)];
            picture.colors.setPixel(x, y, c == 0 ? makeColor(0, 255, 0) : c);
            picture.seeThrough.set(x, y, c == 0);
        }
    }
    return picture;
}

// Scales all of `picture` to `width` x `height`.
Drawn scaled(const Drawn& picture, int width, int height) {
    Drawn out{Bitmap(width, height), SeeThroughMask(width, height)};
    resampleArea({picture.colors, picture.seeThrough},
                 {0, 0, double(picture.colors.width()), double(picture.colors.height())},
                 {out.colors, out.seeThrough}, {0, 0, width, height});
    return out;
}

// The mean in light of some colours' red channel, back as a channel.
std::uint8_t lightMean(std::initializer_list<int> reds) {
    double sum = 0;
    for (const int red : reds) {
        sum += std::pow((red / 255.0 + 0.055) / 1.055, 2.4);
    }
    const double light = sum / double(reds.size());
    return std::uint8_t(std::lround(255 * (1.055 * std::pow(light, 1 / 2.4) - 0.055)));
}

constexpr Color kRed = makeColor(255, 0, 0);
constexpr Color kBlue = makeColor(0, 0, 255);

} // namespace

TEST(LinearLight, EveryChannelComesBackFromItsLight) {
    for (int channel = 0; channel < 256; ++channel) {
        EXPECT_EQ(srgbOf(linearOf(std::uint8_t(channel))), channel);
    }
    EXPECT_EQ(srgbOf(-1.0), 0);
    EXPECT_EQ(srgbOf(2.0), 255);
}

// A box of 2 x 2 pixels: the mean of its shown pixels in light; see-through where fewer than
// half are shown; the see-through ground never in a shown pixel's colour.
TEST(AreaResample, ABoxTakesTheMeanOfItsShownPixelsInLight) {
    const Color grey = makeColor(200, 200, 200);
    const Color dark = makeColor(40, 40, 40);
    const struct {
        const char* what;
        std::vector<Color> box;
        bool seeThrough;
        Color expected;
    } cases[] = {
        {"all shown",
         {grey, dark, dark, grey},
         false,
         makeColor(lightMean({200, 40, 40, 200}), lightMean({200, 40, 40, 200}),
                   lightMean({200, 40, 40, 200}))},
        {"half shown", {kBlue, 0, 0, kBlue}, false, kBlue},
        {"one shown", {kRed, 0, 0, 0}, true, 0},
        {"three shown", {kRed, kRed, kRed, 0}, false, kRed},
    };
    for (const auto& c : cases) {
        const Drawn out = scaled(drawn(2, 2, c.box), 1, 1);
        EXPECT_EQ(out.seeThrough.at(0, 0), c.seeThrough) << c.what;
        if (!c.seeThrough) {
            EXPECT_EQ(out.colors.pixel(0, 0), c.expected) << c.what;
        }
    }
}

// A scale of one copies; whole pixels are exact boxes; a scale between whole pixels weighs
// each pixel by its share and keeps a flat colour flat.
TEST(AreaResample, CopiesBoxesAndSharesOfPixels) {
    std::vector<Color> pixels;
    for (int i = 0; i < 36; ++i) {
        pixels.push_back(i % 7 == 0 ? 0 : makeColor(std::uint8_t(i * 7), std::uint8_t(255 - i), 9));
    }
    const Drawn picture = drawn(6, 6, pixels);
    const Drawn copy = scaled(picture, 6, 6);
    EXPECT_EQ(copy.seeThrough, picture.seeThrough);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (!picture.seeThrough.at(x, y)) {
                EXPECT_EQ(copy.colors.pixel(x, y), picture.colors.pixel(x, y)) << x << "," << y;
            }
        }
    }
    const Drawn thirds = scaled(drawn(3, 3, std::vector<Color>(9, kBlue)), 2, 2);
    EXPECT_FALSE(thirds.seeThrough.any());
    EXPECT_EQ(thirds.colors.pixel(1, 1), kBlue);
    // Columns of 0 and 255 red in thirds: the middle column is shared by both outputs.
    const Drawn stripes = scaled(drawn(3, 1, {makeColor(1, 0, 0), kRed, makeColor(1, 0, 0)}), 2, 1);
    EXPECT_EQ(redOf(stripes.colors.pixel(0, 0)), redOf(stripes.colors.pixel(1, 0)));
    EXPECT_GT(redOf(stripes.colors.pixel(0, 0)), 128) << "a third of full light is brighter";
}

// Part of a picture goes to part of a canvas; the rest of the canvas is left alone.
TEST(AreaResample, DrawsOnlyIntoItsPartOfTheCanvas) {
    const Drawn picture = drawn(4, 4, std::vector<Color>(16, kRed));
    Drawn canvas = drawn(5, 5, std::vector<Color>(25, 0));
    resampleArea({picture.colors, picture.seeThrough}, {2, 2, 2, 2},
                 {canvas.colors, canvas.seeThrough}, {3, 1, 1, 1});
    EXPECT_EQ(canvas.seeThrough.count(), 24u);
    EXPECT_FALSE(canvas.seeThrough.at(3, 1));
    EXPECT_EQ(canvas.colors.pixel(3, 1), kRed);
}
