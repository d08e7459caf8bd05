// What the game shows is what the artist made: see-through pixels at palette index 0 and
// nowhere else, shown pixels in their own colours where they fit. Run through the real
// pelmora-import; sources and outputs read back with libpng and giflib.
#include "GameProject.h"
#include "support/ImageComparison.h"
#include "support/LibpngReader.h"
#include "support/TestSupport.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using pelmora::test::ChildOutcome;
using pelmora::test::DecodedPng;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// An image in straight colours with its alpha, as an independent reader sees it.
struct StraightPixels {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

// libpng with tRNS expanded to alpha, greys to RGB, and no gamma applied.
StraightPixels readStraightPng(const fs::path& path) {
    StraightPixels image;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (file && png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
        png_read_png(png, info,
                     PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_GRAY_TO_RGB | PNG_TRANSFORM_STRIP_16,
                     nullptr);
        image.width = int(png_get_image_width(png, info));
        image.height = int(png_get_image_height(png, info));
        const int channels = png_get_channels(png, info);
        png_bytepp rows = png_get_rows(png, info);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const png_bytep p = rows[y] + x * channels;
                image.pixels.push_back({p[0], p[1], p[2], channels == 4 ? p[3] : png_byte(255)});
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

// giflib: the first frame, its transparent index see-through.
StraightPixels readStraightGif(const fs::path& path) {
    StraightPixels image;
    int error = 0;
    auto close = [](GifFileType* gif) { DGifCloseFile(gif, nullptr); };
    std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpenFileName(path.c_str(), &error),
                                                      close);
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) {
        return image;
    }
    const SavedImage& frame = gif->SavedImages[0];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif.get(), 0, &control);
    const ColorMapObject* map =
        frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    image.width = frame.ImageDesc.Width;
    image.height = frame.ImageDesc.Height;
    for (int i = 0; i < image.width * image.height; ++i) {
        const int index = frame.RasterBits[i];
        const GifColorType c = map->Colors[index];
        image.pixels.push_back(
            {c.Red, c.Green, c.Blue, std::uint8_t(index == control.TransparentColor ? 0 : 255)});
    }
    return image;
}

// A character sheet as pixel-art editors save it: a see-through ground, black outlines
// around coloured bodies, and with `soft`, edges that fade out.
Rgba sprite(int x, int y, bool soft) {
    const int cx = x % 24 - 12, cy = y % 32 - 16, r2 = cx * cx + cy * cy;
    if (r2 < 64) {
        return {std::uint8_t(40 + (x / 24) * 10), 120, std::uint8_t(200 - (y / 32) * 20), 255};
    }
    if (r2 < 90) {
        return {0, 0, 0, 255};
    }
    if (soft && r2 < 130) {
        return {0, 0, 0, std::uint8_t(255 - (r2 - 90) * 6)};
    }
    return {255, 255, 255, 0};
}

// Too many colours for any palette, half of it see-through.
Rgba gradient(int x, int y) {
    return {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(x < 128 ? 0 : 255)};
}

class ShownPixels : public pelmora::test::GameProject {
protected:
    ChildOutcome runInPicture(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--category", "Picture"});
        return run(args);
    }
    DecodedPng output(const fs::path& source) const {
        return pelmora::test::decodeWithLibpng(
            pelmora::test::readFileBytes(project / "Picture" / (source.stem().string() + ".png")));
    }
};

// Index 0 exactly where alpha is below 128; with `exact`, every other pixel its colour.
void expectShownAsMade(const DecodedPng& out, const StraightPixels& in, bool exact) {
    ASSERT_EQ(out.bitDepth, 8);
    ASSERT_EQ(out.pixels.size(), in.pixels.size());
    for (std::size_t i = 0; i < in.pixels.size(); ++i) {
        const Rgba& c = in.pixels[i];
        ASSERT_EQ(out.pixels[i] == 0, c[3] < 128) << "pixel " << i;
        if (exact && c[3] >= 128) {
            ASSERT_EQ(out.palette[out.pixels[i]], (std::array{c[0], c[1], c[2]})) << "pixel " << i;
        }
    }
}

struct AlphaCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> source; // made or found
    std::vector<std::string> options;
    bool exact;
};

fs::path testdata(const char* relative) {
    return pelmora::test::sampleFile(relative);
}

// A copy of a PngSuite file without its gAMA chunk: the program shows a PNG through its
// gamma, the reference reader does not, and the colours compared are the stored ones.
fs::path withoutGamma(const fs::path& folder, const char* relative) {
    const std::vector<std::uint8_t> file = pelmora::test::readFileBytes(testdata(relative));
    std::vector<std::uint8_t> copy(file.begin(), file.begin() + 8);
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                   std::size_t(file[at + 2]) << 8 | file[at + 3];
        const std::size_t end = std::min(file.size(), at + 12 + length);
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) != "gAMA") {
            copy.insert(copy.end(), file.begin() + long(at), file.begin() + long(end));
        }
        at = end;
    }
    const fs::path target = folder / fs::path(relative).filename();
    pelmora::test::writeFileBytes(target, copy);
    return target;
}

fs::path made(const fs::path& folder, const char* name, int width, int height,
              const std::function<Rgba(int x, int y)>& color) {
    pelmora::test::writeWithLibpng(folder / name, width, height, 4, color);
    return folder / name;
}

const AlphaCase kAlphaCases[] = {
    {"CrispRgbaSheet",
     [](const fs::path& f) {
         return made(f, "crisp.png", 288, 256, [](int x, int y) { return sprite(x, y, false); });
     },
     {},
     true},
    {"SoftRgbaSheet",
     [](const fs::path& f) {
         return made(f, "soft.png", 288, 256, [](int x, int y) { return sprite(x, y, true); });
     },
     {},
     true},
    {"RgbaTooManyColours",
     [](const fs::path& f) { return made(f, "many.png", 256, 256, gradient); },
     {},
     false},
    {"SheetReducedOnRequest",
     [](const fs::path& f) {
         return made(f, "soft.png", 288, 256, [](int x, int y) { return sprite(x, y, true); });
     },
     {"--reduce", "always"},
     false},
    {"PngSuiteRgba",
     [](const fs::path& f) { return withoutGamma(f, "pngsuite/basn6a08.png"); },
     {},
     true},
    {"PngSuiteGreyAlpha",
     [](const fs::path& f) { return withoutGamma(f, "pngsuite/basn4a08.png"); },
     {},
     true},
    {"PngSuitePaletteWithTrns",
     [](const fs::path& f) { return withoutGamma(f, "pngsuite/tbbn3p08.png"); },
     {},
     true},
    {"PngSuiteKeyColour",
     [](const fs::path& f) { return withoutGamma(f, "pngsuite/tbrn2c08.png"); },
     {},
     false},
    {"GifTransparentIndex",
     [](const fs::path&) { return testdata("gif/giflib_x-trans.gif"); },
     {},
     true},
};

class AlphaSources : public ShownPixels, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaSources, SeeThroughPixelsAreExactlyAtIndexZero) {
    const AlphaCase& c = GetParam();
    const fs::path source = c.source(temp.path());
    const StraightPixels in =
        source.extension() == ".gif" ? readStraightGif(source) : readStraightPng(source);
    ASSERT_FALSE(in.pixels.empty());
    std::vector<std::string> args = c.options;
    args.push_back(source.string());
    // Neither palette may change which pixels are see-through or spoil exact colours.
    for (const char* quality : {"classic", "best"}) {
        SCOPED_TRACE(quality);
        std::vector<std::string> withQuality = {"--quality", quality};
        withQuality.insert(withQuality.end(), args.begin(), args.end());
        const ChildOutcome r = runInPicture(withQuality);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        expectShownAsMade(output(source), in, c.exact);
    }

    args.insert(args.begin(), "--dry-run");
    const ChildOutcome dry = runInPicture(args);
    EXPECT_NE(dry.out.find(c.exact ? "\texact\n" : "\treduced\n"), std::string::npos) << dry.out;
}

INSTANTIATE_TEST_SUITE_P(Sources, AlphaSources, ::testing::ValuesIn(kAlphaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The photographs of one folder: no transparency of their own, far more than 256 colours.
std::vector<std::string> photographs(const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(testdata(folder))) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

const char* const kPhotoFolders[] = {"photos/png", "photos/jpeg"};

TEST_F(ShownPixels, PhotographsHaveNoSeeThroughPixel) {
    for (const char* folder : kPhotoFolders) {
        SCOPED_TRACE(folder);
        const std::vector<std::string> photos = photographs(folder);
        ASSERT_EQ(photos.size(), 24u);
        const ChildOutcome dry = runInPicture({"--dry-run", photos.front()});
        EXPECT_NE(dry.out.find("\ttransparent none\treduced\n"), std::string::npos) << dry.out;

        ASSERT_EQ(runInPicture(photos).exitStatus, 0);
        for (const std::string& photo : photos) {
            SCOPED_TRACE(photo);
            const DecodedPng out = output(photo);
            EXPECT_EQ(std::count(out.pixels.begin(), out.pixels.end(), 0), 0);
            // Entry 0's colour is in no other entry, so no writer folds a pixel into it.
            for (std::size_t k = 1; k < out.palette.size(); ++k) {
                ASSERT_NE(out.palette[k], out.palette[0]) << "entry " << k;
            }
        }
    }
}

TEST_F(ShownPixels, FirstEntryOnManyColorsIsTheSameUnderEitherReduceMode) {
    for (const char* folder : kPhotoFolders) {
        SCOPED_TRACE(folder);
        const std::vector<std::string> photos = photographs(folder);
        std::vector<std::vector<std::uint8_t>> written[2];
        for (int mode = 0; mode < 2; ++mode) {
            std::vector<std::string> args = {"--transparent", "first-entry",
                                             "--quality",     "classic",
                                             "--reduce",      mode == 0 ? "auto" : "always"};
            args.insert(args.end(), photos.begin(), photos.end());
            ASSERT_EQ(runInPicture(args).exitStatus, 0);
            for (const std::string& photo : photos) {
                written[mode].push_back(pelmora::test::readFileBytes(
                    project / "Picture" / (fs::path(photo).stem().string() + ".png")));
            }
        }
        // The same file, in the classic layout with all 256 entries.
        for (std::size_t i = 0; i < photos.size(); ++i) {
            SCOPED_TRACE(photos[i]);
            EXPECT_EQ(written[0][i], written[1][i]);
            EXPECT_EQ(pelmora::test::decodeWithLibpng(written[0][i]).palette.size(), 256u);
        }
    }
}

// The fitted palette's bytes depend on nothing but the input: not on how many files are
// converted at once, nor on which worker takes which file.
TEST_F(ShownPixels, BestQualityWritesTheSameBytesWithAnyNumberOfJobs) {
    std::vector<std::string> photos = photographs("photos/png");
    photos.resize(6);
    std::vector<std::vector<std::uint8_t>> written[2];
    for (int jobs = 1; jobs <= 2; ++jobs) {
        std::vector<std::string> args = {"--quality", "best", "--jobs",
                                         std::to_string(jobs * 3 - 2)};
        args.insert(args.end(), photos.begin(), photos.end());
        ASSERT_EQ(runInPicture(args).exitStatus, 0);
        for (const std::string& photo : photos) {
            written[jobs - 1].push_back(pelmora::test::readFileBytes(
                project / "Picture" / (fs::path(photo).stem().string() + ".png")));
        }
    }
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_TRUE(pelmora::test::sameImageFile(fs::path(photos[i]).stem().string() + "-jobs",
                                                 written[0][i], written[1][i]));
    }
    // A fitted palette uses its entries: no framing colours left unused.
    const DecodedPng first = output(photos.front());
    EXPECT_GT(std::set<std::uint8_t>(first.pixels.begin(), first.pixels.end()).size(), 250u);
}

} // namespace
