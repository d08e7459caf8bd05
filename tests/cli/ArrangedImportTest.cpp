// Art of other sizes through the real pelmora-import: a photograph fitted to Title, a
// character sheet and a face sheet of the newer makers' layouts sorted and laid out by
// themselves; outputs read back with libpng.
#include "GameProject.h"
#include "support/ImageFiles.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace fs = std::filesystem;
using namespace pelmora::test;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

double light(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t channelOf(double light) {
    const double c = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// An 8-bit RGB or RGBA picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// An output file as the game shows it: palette index 0 see-through (alpha 0).
Picture shownOutput(const fs::path& path) {
    const DecodedPng png = decodeWithLibpng(readFileBytes(path));
    Picture picture{int(png.width), int(png.height), {}};
    for (const std::uint8_t index : png.pixels) {
        const auto& c = png.palette.at(index);
        picture.pixels.push_back({c[0], c[1], c[2], std::uint8_t(index == 0 ? 0 : 255)});
    }
    return picture;
}

void writePicture(const fs::path& path, const Picture& picture) {
    writeWithLibpng(path, picture.width, picture.height, 4,
                    [&](int x, int y) { return picture.at(x, y); });
}

// The mean in light of a box of `side` x `side` pixels of `picture`.
Rgba boxMean(const Picture& picture, int x0, int y0, int side) {
    std::array<double, 3> sum{};
    for (int y = y0; y < y0 + side; ++y) {
        for (int x = x0; x < x0 + side; ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] += light(picture.at(x, y)[c]);
            }
        }
    }
    const double n = side * side;
    return {channelOf(sum[0] / n), channelOf(sum[1] / n), channelOf(sum[2] / n), 255};
}

// A sample photograph at twice its size, each pixel between its neighbours' colours.
Picture photographAt1280By960() {
    const DecodedPng png = decodeWithLibpng(readFileBytes(sampleFile("photos/png/kodim01.png")));
    const auto source = [&](int x, int y, std::size_t c) {
        x = std::min(x, int(png.width) - 1);
        y = std::min(y, int(png.height) - 1);
        return double(png.pixels[std::size_t(y) * png.width * 3 + std::size_t(x) * 3 + c]);
    };
    Picture photo{1280, 960, {}};
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            Rgba pixel{0, 0, 0, 255};
            for (std::size_t c = 0; c < 3; ++c) {
                pixel[c] = std::uint8_t(std::lround(
                    (source(x / 2, y / 2, c) + source((x + 1) / 2, (y + 1) / 2, c)) / 2));
            }
            photo.pixels.push_back(pixel);
        }
    }
    return photo;
}

double psnr(const Picture& a, const Picture& b) {
    double squared = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double d = double(a.pixels[i][c]) - b.pixels[i][c];
            squared += d * d;
        }
    }
    return 10 * std::log10(255.0 * 255.0 / (squared / (3.0 * double(a.pixels.size()))));
}

using ArrangedImport = GameProject;

} // namespace

// A photograph named for Title becomes a 320 x 240 Title: the photograph scaled, close to
// a box resize of it.
TEST_F(ArrangedImport, APhotographNamedForTitleIsScaledToIt) {
    const Picture photo = photographAt1280By960();
    writePicture(source / "photo.png", photo);
    const ChildOutcome r = run({"--category", "Title", (source / "photo.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Picture title = shownOutput(project / "Title/photo.png");
    ASSERT_EQ(title.width, 320);
    ASSERT_EQ(title.height, 240);
    Picture boxed{320, 240, {}};
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            boxed.pixels.push_back(boxMean(photo, 4 * x, 4 * y, 4));
        }
    }
    EXPECT_GE(psnr(title, boxed), 30.0);
}

// A 384 x 256 sheet of 32 x 32 frames with figures 20 pixels wide is a CharSet by itself,
// each 24 x 32 cell its frame's middle 24 columns unchanged.
TEST_F(ArrangedImport, ACharacterSheetIsACharSetWithEachFramesMiddle) {
    Picture sheet{384, 256, {}};
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 384; ++x) {
            const int fx = x % 32, fy = y % 32, frame = x / 32 + 12 * (y / 32);
            const bool figure = fx >= 6 && fx < 26 && fy >= 3 && fy < 31;
            // Each frame's own two colours, in stripes: 192 colours in all.
            const std::uint8_t shade = std::uint8_t(fy % 4 < 2 ? 40 : 200);
            sheet.pixels.push_back(figure ? Rgba{std::uint8_t(frame), shade, 90, 255}
                                          : Rgba{0, 0, 0, 0});
        }
    }
    writePicture(source / "Actor1.png", sheet);
    const ChildOutcome dry = run({"--dry-run", (source / "Actor1.png").string()});
    EXPECT_NE(dry.out.find("\t384x256\tCharSet\t"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("\t384x256 32x32 character sheet -> CharSet 288x256\n"),
              std::string::npos)
        << dry.out;
    const ChildOutcome r = run({(source / "Actor1.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Picture charSet = shownOutput(project / "CharSet/Actor1.png");
    ASSERT_EQ(charSet.width, 288);
    ASSERT_EQ(charSet.height, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 288; ++x) {
            const Rgba& in = sheet.at(x / 24 * 32 + 4 + x % 24, y);
            const Rgba& out = charSet.at(x, y);
            ASSERT_EQ(out[3], in[3]) << x << "," << y;
            if (in[3] != 0) {
                ASSERT_EQ(out, in) << x << "," << y;
            }
        }
    }
}

// A 576 x 288 sheet of 144 x 144 faces is a FaceSet by itself, each face its 3 x 3 box means
// in 48 x 48, in order, in the first two rows; the JSON listing says so.
TEST_F(ArrangedImport, AFaceSheetIsAFaceSetOfBoxMeans) {
    Picture faces{576, 288, {}};
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 576; ++x) {
            const int face = x / 144 + 4 * (y / 144);
            const bool lit = (x * 7 + y * 3) % 5 < 2;
            faces.pixels.push_back(lit ? Rgba{std::uint8_t(30 * face), 220, 60, 255}
                                       : Rgba{std::uint8_t(30 * face), 20, 160, 255});
        }
    }
    writePicture(source / "Faces.png", faces);
    const ChildOutcome dry = run({"--dry-run", "--json", (source / "Faces.png").string()});
    const auto line = nlohmann::json::parse(linesOf(dry.out).at(0));
    EXPECT_EQ(line["category"], "FaceSet");
    EXPECT_EQ(line["arranged"], "576x288 144x144 face sheet -> FaceSet 192x192");
    const ChildOutcome r = run({(source / "Faces.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Picture faceSet = shownOutput(project / "FaceSet/Faces.png");
    ASSERT_EQ(faceSet.width, 192);
    ASSERT_EQ(faceSet.height, 192);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 192; ++x) {
            if (y >= 96) {
                ASSERT_EQ(faceSet.at(x, y)[3], 0) << x << "," << y << ": no face there";
                continue;
            }
            const Rgba expected = boxMean(faces, 3 * x, 3 * y, 3);
            for (std::size_t c = 0; c < 3; ++c) {
                ASSERT_NEAR(faceSet.at(x, y)[c], expected[c], 1) << x << "," << y;
            }
        }
    }
}

// Where the size does not keep the aspect: contain keeps all of the picture with a margin,
// black in an opaque background; cover fills the size and cuts the overflow evenly.
TEST_F(ArrangedImport, ContainLeavesAMarginCoverCutsTheOverflow) {
    Picture square{800, 800, {}};
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool band = y < 100 || y >= 700; // cut off by cover
            square.pixels.push_back(band ? Rgba{250, 0, 0, 255} : Rgba{0, 90, 250, 255});
        }
    }
    writePicture(source / "square.png", square);
    for (const char* fit : {"contain", "cover"}) {
        const ChildOutcome r =
            run({"--category", "Title", "--fit", fit, (source / "square.png").string()});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const Picture title = shownOutput(project / "Title/square.png");
        const bool contain = std::string(fit) == "contain";
        EXPECT_EQ(title.at(10, 120), contain ? (Rgba{0, 0, 0, 255}) : (Rgba{0, 90, 250, 255}))
            << fit << ": a black margin, shown, in Title";
        EXPECT_EQ(title.at(160, 2), contain ? (Rgba{250, 0, 0, 255}) : (Rgba{0, 90, 250, 255}))
            << fit;
    }
}

// Larger than a picture fitted to a category may be: refused from its header, in words.
TEST_F(ArrangedImport, APictureBeyondTheLargestFittedIsRefused) {
    writePngHeader(source / "wide.png", 8193, 16);
    const ChildOutcome r = run({"--category", "Title", (source / "wide.png").string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(linesOf(r.err).at(0),
              "rejected: " + (source / "wide.png").string() +
                  ": the image is 8193 x 16, larger than a picture fitted to Title may be (at "
                  "most 8192 x 8192); not imported");
}
