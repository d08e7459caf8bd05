// PSNR over RGB of a reduced photograph, for bench/best-quality:
//   best_quality_psnr compare ORIGINAL.png REDUCED.png
// The PSNR is taken on what libpng reads back from the files.
#include "PngPhoto.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// Infinity for identical images; NaN when either cannot be read or the sizes differ.
double psnr(const fs::path& original, const fs::path& reduced) {
    const auto a = test::readPng24(original), b = test::readPng24(reduced);
    if (!a || !b || a->width() != b->width() || a->height() != b->height()) {
        return std::nan("");
    }
    double squares = 0;
    for (int y = 0; y < a->height(); ++y) {
        const std::uint8_t *p = a->scanLine(y), *q = b->scanLine(y);
        for (int i = 0; i < 3 * a->width(); ++i) {
            const double d = double(p[i]) - double(q[i]);
            squares += d * d;
        }
    }
    const double mse = squares / (3.0 * a->width() * a->height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "compare" && argc == 4) {
        std::printf("%.3f\n", psnr(argv[2], argv[3]));
        return 0;
    }
    std::fprintf(stderr, "usage: best_quality_psnr compare ORIGINAL.png REDUCED.png\n");
    return 2;
}
