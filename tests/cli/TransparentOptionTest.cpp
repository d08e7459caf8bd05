// --transparent and the warning for outputs the game does not show, run through the real
// pelmora-import on real files; outputs read back with libpng and pngcheck.
#include "GifFile.h"
#include "support/LibpngReader.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using pelmora::test::DecodedPng;
using pelmora::test::RunResult;

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Tests that pass no --category expect their output under System, so this size has to stay one
// that leads the program to that folder.
constexpr int kWidth = 160, kHeight = 80; // System: a size of its own
const Rgb kBlack{0, 0, 0}, kMagenta{255, 0, 255}, kGreen{40, 180, 90}, kOrange{200, 100, 50};
const Rgb kTopLeft{10, 200, 30};

// Few colours, each far from the others, so the reduction keeps them exactly.
int patternIndex(int x, int y) {
    // The 40 columns on the left use index 1, so the corner pixel does too. Further right, every
    // third pixel along a row uses 0, and the others use 2 up to column 99 and 3 from column 100:
    // (42,0) gives 0, (41,0) gives 2 and (100,0) gives 3.
    return x < 40 ? 1 : (x + 2 * y) % 3 == 0 ? 0 : (x < 100 ? 2 : 3);
}

void writeRgbPng(const fs::path& path, const std::function<Rgb(int x, int y)>& color) {
    pelmora::test::writeWithLibpng(path, kWidth, kHeight, 3, [&](int x, int y) {
        const Rgb c = color(x, y);
        return std::array<std::uint8_t, 4>{c[0], c[1], c[2], 255};
    });
}

// A GIF of the pattern whose graphic control extension marks `transparentIndex`.
void writeGif(const fs::path& path, const std::array<Rgb, 4>& palette, int transparentIndex) {
    pelmora::test::writeGif(path, kWidth, kHeight, {palette.begin(), palette.end()},
                            transparentIndex, patternIndex);
}

DecodedPng readPng(const fs::path& path) {
    return pelmora::test::decodeWithLibpng(pelmora::test::readFileBytes(path));
}

// Index 0 holds `colour`, and exactly the pixels for which `atZero` says so use it.
void expectIndexZeroWhere(const fs::path& output, const Rgb& color,
                          const std::function<bool(int x, int y)>& atZero) {
    const DecodedPng png = readPng(output);
    // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on to
    // its next statement after a failure here.
    ASSERT_EQ(png.bitDepth, 8);
    ASSERT_FALSE(png.palette.empty());
    EXPECT_EQ(png.palette[0], color);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The comparison works both ways: a pixel that should be see-through but has another
            // index fails, and so does a shown pixel that slipped to index 0.
            ASSERT_EQ(png.pixels[std::size_t(y * kWidth + x)] == 0, atZero(x, y))
                << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(pelmora::test::pngcheckComplaint(output), "");
}

// A shown pixel keeps its colour; one of the see-through colour may differ by one in blue.
bool sameShownColor(const Rgb& out, const Rgb& in, const Rgb& seeThrough) {
    // Flipping the lowest bit moves blue by one step and stays within a byte at both ends: 255
    // becomes 254 and 0 becomes 1. Red and green must match exactly, and a colour other than the
    // see-through one gets no leeway.
    return out == in || (in == seeThrough && out == Rgb{in[0], in[1], std::uint8_t(in[2] ^ 1)});
}

class TransparentOption : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(project);
        // Each test gets its own fixture and so its own project folder with this ini file; outputs
        // of one test cannot meet those of another.
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
        fs::create_directory(scratch);
    }

    RunResult run(std::vector<std::string> args) {
        // The project goes in front of the test's own arguments. `args` is taken by value, so a
        // caller can pass the same vector again.
        args.insert(args.begin(), {"--project", project.string()});
        return pelmora::test::runProgram(PELMORA_IMPORT_PROGRAM, args, scratch);
    }

    // Must stay declared before `project` and `scratch`: members are initialised in the order of
    // declaration, and both paths are built from temp.path().
    pelmora::test::TempDir temp;
    fs::path project = temp.path() / "Game";
    fs::path scratch = temp.path() / "scratch";
};

} // namespace

TEST_F(TransparentOption, RpgMakerResourcesKeepTheirTransparentPixelsAndColorsByDefault) {
    // Every folder: the opaque backgrounds too keep each pixel's colour.
    const char* const folders[] = {"Backdrop",     "Battle",   "Battle2", "BattleCharSet",
                                   "BattleWeapon", "CharSet",  "ChipSet", "FaceSet",
                                   "Frame",        "GameOver", "Monster", "Panorama",
                                   "Picture",      "System",   "System2", "Title"};
    // Counts the images really compared. Missing folders and oversized images are skipped without
    // a failure, so without the check at the end the test would pass with no samples at all.
    int compared = 0;
    for (const char* game : {"easyrpg-rtp", "easyrpg-testgame"}) {
        for (const char* folder : folders) {
            const fs::path sources = pelmora::test::sampleFile("rpgmaker") / game / folder;
            if (!fs::is_directory(sources)) {
                continue;
            }
            for (const auto& entry : fs::directory_iterator(sources)) {
                const fs::path source = entry.path();
                const DecodedPng in = readPng(source);
                if (in.width > 640 || in.height > 640) {
                    continue; // beyond every category: rejected, nothing to compare
                }
                SCOPED_TRACE(source.string());
                // Colour type 3 is an indexed PNG. The comparison below needs the source's own
                // palette and indices, so a sample of another kind stops the test here.
                ASSERT_EQ(in.colorType, 3);
                ASSERT_EQ(in.bitDepth, 8);
                const RunResult r = run({"--rm2003", "--category", folder, source.string()});
                ASSERT_EQ(r.status, 0) << r.err;
                const fs::path output = project / folder / source.filename();
                const DecodedPng out = readPng(output);
                ASSERT_EQ(out.pixels.size(), in.pixels.size());
                EXPECT_EQ(out.palette[0], in.palette[0]);
                for (std::size_t i = 0; i < in.pixels.size(); ++i) {
                    ASSERT_EQ(out.pixels[i] == 0, in.pixels[i] == 0) << "pixel " << i;
                    // Indices other than 0 may be renumbered by the import, so each pixel is
                    // compared by the colour its index leads to, through the palette of its own
                    // file.
                    ASSERT_TRUE(sameShownColor(out.palette[out.pixels[i]], in.palette[in.pixels[i]],
                                               in.palette[0]))
                        << "pixel " << i;
                }
                EXPECT_EQ(pelmora::test::pngcheckComplaint(output), "");
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

TEST_F(TransparentOption, AnXyzSourceKeepsThePixelsOfItsEntryZero) {
    const fs::path xyz = pelmora::test::sampleFile("rpgmaker/xyz/shallows-room-a.xyz");
    // The same image as an indexed PNG, read by libpng: the XYZ file's palette and indices.
    const DecodedPng in =
        readPng(pelmora::test::sampleFile("rpgmaker/xyz/shallows-room-a-out.png"));
    const RunResult r = run({"--category", "Picture", xyz.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The name keeps the stem of the source while the extension becomes .png, as no --format is
    // given.
    const DecodedPng out = readPng(project / "Picture/shallows-room-a.png");
    ASSERT_EQ(out.pixels.size(), in.pixels.size());
    EXPECT_EQ(out.palette[0], in.palette[0]);
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
        ASSERT_EQ(out.pixels[i] == 0, in.pixels[i] == 0) << "pixel " << i;
        ASSERT_TRUE(
            sameShownColor(out.palette[out.pixels[i]], in.palette[in.pixels[i]], in.palette[0]))
            << "pixel " << i;
    }
}

TEST_F(TransparentOption, SourceTakesTheTransparentIndexOfAGif) {
    const fs::path gif = temp.path() / "Window.gif";
    // Index 1 is the marked one and covers the 40 columns on the left. Black sits at entry 0, so a
    // program that just took the first entry would be caught.
    writeGif(gif, {kBlack, kMagenta, kGreen, kOrange}, 1);
    const RunResult dry = run({"--dry-run", gif.string()});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // The dry run has to announce the same colour that the real run below puts at index 0. The
    // tabs and the line end are part of the match, so the two fields must stand side by side and
    // close the line.
    EXPECT_NE(dry.out.find("\ttransparent #FF00FF\texact\n"), std::string::npos) << dry.out;

    const RunResult r = run({gif.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Magenta, not the black at entry 0 of the GIF's palette.
    expectIndexZeroWhere(project / "System/Window.png", kMagenta,
                         [](int x, int y) { return patternIndex(x, y) == 1; });
}

TEST_F(TransparentOption, TopLeftTakesTheCornerOfATrueColorPng) {
    const fs::path png = temp.path() / "Window.png";
    const std::array<Rgb, 4> colors = {kBlack, kTopLeft, kGreen, kOrange};
    writeRgbPng(png, [&](int x, int y) { return colors[std::size_t(patternIndex(x, y))]; });
    const RunResult dry = run({"--dry-run", "--transparent", "top-left", png.string()});
    // The corner pixel has pattern index 1, which is kTopLeft here: 10, 200, 30 is 0A, C8, 1E in
    // hex.
    EXPECT_NE(dry.out.find("\ttransparent #0AC81E\texact\n"), std::string::npos) << dry.out;

    const RunResult r = run({"--transparent", "top-left", png.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    expectIndexZeroWhere(project / "System/Window.png", kTopLeft,
                         [](int x, int y) { return patternIndex(x, y) == 1; });
    // The colour was found exactly in the image, and then the PNG carries no transparency data.
    // The test with a nearest colour below expects the opposite.
    EXPECT_FALSE(readPng(project / "System/Window.png").transparency);
}

TEST_F(TransparentOption, AGivenColorTheImageLacksTakesTheNearestAndIsRecorded) {
    const fs::path png = temp.path() / "Window.png";
    const std::array<Rgb, 4> colors = {kBlack, kTopLeft, kGreen, kOrange};
    writeRgbPng(png, [&](int x, int y) { return colors[std::size_t(patternIndex(x, y))]; });
    // One step of blue away from the orange.
    const RunResult r = run({"--transparent", "#c86433", png.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path output = project / "System/Window.png";
    expectIndexZeroWhere(output, kOrange, [](int x, int y) { return patternIndex(x, y) == 3; });
    const DecodedPng out = readPng(output);
    ASSERT_TRUE(out.transparency);
    // A single alpha value of 0 makes palette entry 0 see-through; in a PNG, entries beyond the
    // end of that list count as opaque.
    EXPECT_EQ(*out.transparency, std::vector<std::uint8_t>{0});
}

// The GIF's transparent pixels stay see-through, and black joins them.
TEST_F(TransparentOption, FirstEntryAddsBlackToTheTransparentIndexOfAGif) {
    const fs::path gif = temp.path() / "Window.gif";
    // Green holds entry 0 of the GIF and black only entry 2. The pixels of index 1 (marked
    // transparent) and index 2 (black) must meet at index 0 of the output, while the green ones
    // have to stay visible.
    writeGif(gif, {kGreen, kMagenta, kBlack, kOrange}, 1);
    const RunResult r = run({"--transparent", "first-entry", gif.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    expectIndexZeroWhere(project / "System/Window.png", kBlack, [](int x, int y) {
        return patternIndex(x, y) == 1 || patternIndex(x, y) == 2;
    });
}

TEST_F(TransparentOption, AnOutputTheGameDoesNotShowIsWrittenWithAWarning) {
    const fs::path source = temp.path() / "hero.png";
    writeRgbPng(source, [](int, int) { return kOrange; });
    fs::create_directories(project / "System");
    // These three bytes are no PNG, so the warning can only come from the file's name. The name
    // differs from the source's in case alone, which must still count as the same resource.
    pelmora::test::writeFileBytes(project / "System/HERO.PNG", {1, 2, 3});

    const RunResult xyz = run({"--format", "xyz", source.string()});
    EXPECT_EQ(xyz.status, 0);
    EXPECT_TRUE(fs::exists(project / "System/hero.xyz"));
    // The XYZ file is written beside the PNG, so the bytes already there have to survive. The
    // warning does not turn the run into a failure either: the status stays 0.
    EXPECT_EQ(pelmora::test::readFileBytes(project / "System/HERO.PNG"),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(xyz.err, "warning: " + (project / "System/hero.xyz").string() +
                           " is written, but the game shows " +
                           (project / "System/HERO.PNG").string() +
                           " instead: it looks a resource up as .bmp, then .png, then .xyz\n");

    // The PNG written now, over the project's HERO.PNG, comes first; a BMP would come before
    // it.
    const RunResult png = run({source.string()});
    EXPECT_EQ(png.status, 0);
    // Comparing the whole error output also proves that no warning about a hidden output is
    // printed here. The message names HERO.PNG in the project's spelling, not in that of hero.png.
    EXPECT_EQ(png.err, "replaced: " + (project / "System/HERO.PNG").string() +
                           " was in the project already\n");
    // Added only after the run above, which would otherwise have printed this warning too and
    // failed its exact comparison.
    pelmora::test::writeFileBytes(project / "System/Hero.bmp", {1});
    EXPECT_NE(run({source.string()}).err.find("Hero.bmp instead"), std::string::npos);
}

TEST_F(TransparentOption, PixelsOfAnotherEntryOfTheSameColorStayVisible) {
    // Entry 2 repeats entry 0's magenta; only the pixels of entry 0 are transparent.
    const fs::path gif = temp.path() / "Window.gif";
    // With no transparent index in the GIF, the default falls back to entry 0. Entries 0 and 2
    // have the same colour, so only the index can tell their pixels apart.
    writeGif(gif, {kMagenta, kGreen, kMagenta, kOrange}, NO_TRANSPARENT_COLOR);
    auto atZero = [](int x, int y) { return patternIndex(x, y) == 0; };
    ASSERT_EQ(run({gif.string()}).status, 0);
    expectIndexZeroWhere(project / "System/Window.png", kMagenta, atZero);
    const DecodedPng png = readPng(project / "System/Window.png");
    // Guards the lookup below: pixel 41 of the first row must belong to entry 2, the twin. 41 % 3
    // is 2, so it misses the pattern's index 0, and 41 is below 100.
    ASSERT_EQ(patternIndex(41, 0), 2);
    const std::size_t twin = png.pixels[41];
    EXPECT_EQ(png.palette[twin], (Rgb{255, 0, 254})); // one step of blue apart

    // The XYZ writer stores each colour at its lowest entry, so the twin must differ there too.
    ASSERT_EQ(run({"--format", "xyz", gif.string()}).status, 0);
    const std::vector<std::uint8_t> file =
        pelmora::test::readFileBytes(project / "System/Window.xyz");
    // The unpacked XYZ data is a palette of 256 colours at three bytes each, 768 in all, followed
    // by one index per pixel: 768 + 160 * 80 = 13568 bytes.
    std::vector<std::uint8_t> body(768 + kWidth * kHeight);
    uLongf size = uLongf(body.size());
    // The first 8 bytes are the header, with the signature, width and height; the zlib stream
    // starts after them. `size` goes in as the room in `body` and comes back as the bytes
    // unpacked, hence the check that follows.
    ASSERT_EQ(uncompress(body.data(), &size, file.data() + 8, uLong(file.size() - 8)), Z_OK);
    ASSERT_EQ(size, body.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(body[768 + std::size_t(y * kWidth + x)] == 0, atZero(x, y))
                << "pixel " << x << "," << y;
        }
    }
}

// With a BMP and a PNG beside an XYZ output, the game shows the BMP, whichever the folder
// lists first.
TEST_F(TransparentOption, TheWarningNamesTheBmpWhenAPngIsThereToo) {
    fs::create_directories(project / "System");
    // The PNG is created first for one stem and the BMP first for the other, so that neither order
    // of creation can yield the right answer by luck. The spellings differ from the stems in case.
    const std::pair<const char*, std::array<const char*, 2>> cases[] = {
        {"hero", {"Hero.png", "HERO.bmp"}}, {"mage", {"MAGE.BMP", "Mage.PNG"}}};
    std::vector<std::string> args = {"--format", "xyz"};
    for (const auto& [stem, existing] : cases) {
        for (const char* name : existing) {
            pelmora::test::writeFileBytes(project / "System" / name, {1});
        }
        // Both sources go through one run, so each output needs a warning of its own in the same
        // error text.
        args.push_back((temp.path() / (std::string(stem) + ".png")).string());
        writeRgbPng(args.back(), [](int, int) { return kOrange; });
    }
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* shown : {"HERO.bmp", "MAGE.BMP"}) {
        EXPECT_NE(
            r.err.find(" the game shows " + (project / "System" / shown).string() + " instead"),
            std::string::npos)
            << r.err;
    }
}
