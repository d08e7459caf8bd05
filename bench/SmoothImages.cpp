// Writes the kinds of image that bench/versus-pngquant times beside the photographs, made
// by formula so that every machine times the same pixels: smooth pictures (gradients and
// wall art, few colours spread thinly) and pixel art (a few flat colours).
// Usage: smooth_images DIR; writes DIR/smooth/*.png and DIR/pixelart/*.png.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A table pairs each output path with a formula that gives a colour for a position in the unit
// square. The program walks the table, creates the folder each path needs, and samples the formula
// once per pixel into an 8-bit RGB file. It stops at the first image that cannot be written,
// leaving the earlier ones in place.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Rgb {
    double r, g, b; // 0 to 1
};
using Formula = std::function<Rgb(double x, double y)>; // x, y from 0 to 1

std::uint8_t channel(double v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

bool writePng(const fs::path& path, const Formula& formula) {
    // Closes the file on every return path, including the one taken after a libpng error.
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here, so its structures are released at this
    // point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(kWidth) * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Samples at pixel centres, so x runs from 0.5/640 to 639.5/640 and never reaches 0 or
            // 1.
            const Rgb c = formula((x + 0.5) / kWidth, (y + 0.5) / kHeight);
            row[std::size_t(x) * 3] = channel(c.r);
            row[std::size_t(x) * 3 + 1] = channel(c.g);
            row[std::size_t(x) * 3 + 2] = channel(c.b);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// `t` is not limited: 0 gives `a`, 1 gives `b`, and values beyond 1 continue past `b`.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Stays within 0 to 1 and starts at 0.5 for `v` = 0.
double wave(double v, double periods) {
    return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * periods * v);
}

// A few flat colours in blocks of `block` pixels, as pixel art scaled up is drawn.
Formula pixelArt(int block, int colours) {
    return [=](double x, double y) {
        // Undoes the scaling to the unit square: column 20 arrives as 20.5/640, comes back as 20,
        // and falls in block 2 when blocks are 8 wide. The half pixel keeps rounding errors away
        // from block edges.
        const int bx = int(x * kWidth) / block;
        const int by = int(y * kHeight) / block;
        // Scatters the colour numbers over the blocks without a random source. Block (2, 1) gives
        // 27 ^ 2 = 25, which is colour 9 of 16, so `t` is 9/15 = 0.6.
        const int k = ((bx * 7 + by * 13) ^ (bx * by)) % colours;
        // Needs at least two colours, as `colours - 1` is the divisor.
        const double t = double(k) / (colours - 1);
        return Rgb{wave(t, 0.9), 0.2 + 0.6 * t, wave(t, 0.4)};
    };
}

const struct {
    const char* name;
    Formula formula;
} kImages[] = {
    {"smooth/tinted-grey-gradient.png",
     [](double x, double y) {
         return mix({0.18, 0.2, 0.22}, {0.8, 0.84, 0.9}, 0.7 * y + 0.3 * x);
     }},
    {"smooth/radial-sky.png",
     [](double x, double y) {
         return mix({0.63, 0.8, 1.0}, {0.06, 0.12, 0.3}, std::hypot(x - 0.5, y - 0.3) * 1.3);
     }},
    {"smooth/wall-waves.png",
     [](double x, double y) {
         // The two weights add up to 1, so `t` stays within 0 to 1.
         const double t = 0.5 * wave(x + 0.3 * y, 1.3) + 0.5 * wave(y - 0.2 * x, 0.8);
         return mix({0.1, 0.35, 0.55}, {0.75, 0.9, 0.95}, t);
     }},
    {"smooth/dusk.png",
     [](double x, double y) {
         const Rgb sky = mix({1.0, 0.55, 0.3}, {0.25, 0.2, 0.55}, y);
         // The glow is at most 35 percent and fades out towards the bottom row, where `y` nears 1.
         return mix(sky, {0.95, 0.85, 0.6}, 0.35 * wave(x, 0.5) * (1 - y));
     }},
    {"pixelart/blocks-16.png", pixelArt(8, 16)},
    {"pixelart/tiles-6.png", pixelArt(16, 6)},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: smooth_images DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    for (const auto& image : kImages) {
        const fs::path path = dir / image.name;
        fs::create_directories(path.parent_path());
        if (!writePng(path, image.formula)) {
            std::fprintf(stderr, "smooth_images: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
