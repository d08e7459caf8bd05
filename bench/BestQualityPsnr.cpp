// PSNR over RGB of reduced photographs, for bench/best-quality.
//   best_quality_psnr ours OUTDIR FILE.png...  imports each file as the importer would
//       (decode, best-quality reduction, PNG at level 9 into OUTDIR) with Floyd-Steinberg
//       and without dithering; prints "<file> <PSNR fs> <PSNR none> <ms fs> <ms none>"
//       per file, the times being the fastest of three imports.
//   best_quality_psnr compare ORIGINAL.png REDUCED.png  prints the PSNR of a pair.
// Every PSNR is taken on what libpng reads back from the files.
#include "PngPhoto.h"

#include "colour/BestQuality.h"
#include "imagefile/Picture.h"
#include "imagefile/PngOutput.h"

#include <chrono>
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

// Milliseconds of the fastest of three imports of `file` into `target`.
double importMs(const std::string& file, const std::string& target, TDitherKind dither) {
    double best = INFINITY;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        TPicture picture;
        LoadPicture(picture, file);
        const auto source = ConvertToSourceBitmap(picture);
        source->setPixelFormat(PixelFormat::pf24bit);
        const auto reduced = ReduceBestQuality(*source, dither);
        SaveAsPNG(*reduced, target, 9);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

int runOurs(int argc, char** argv) {
    RegisterPictureFormats();
    const fs::path outDir = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string file = argv[i];
        const std::string stem = fs::path(file).stem().string();
        const std::string fsFile = (outDir / (stem + "-fs.png")).string();
        const std::string noneFile = (outDir / (stem + "-none.png")).string();
        const double fsMs = importMs(file, fsFile, dkFloydSteinberg);
        const double noneMs = importMs(file, noneFile, dkNone);
        std::printf("%s %.3f %.3f %.1f %.1f\n", fs::path(file).filename().c_str(),
                    psnr(file, fsFile), psnr(file, noneFile), fsMs, noneMs);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ours" && argc > 3) {
        return runOurs(argc, argv);
    }
    if (mode == "compare" && argc == 4) {
        std::printf("%.3f\n", psnr(argv[2], argv[3]));
        return 0;
    }
    std::fprintf(stderr, "usage: best_quality_psnr ours OUTDIR FILE.png...\n"
                         "       best_quality_psnr compare ORIGINAL.png REDUCED.png\n");
    return 2;
}
