/*
 * Supplies the images that the colour benchmarks run on: photographs read from disk and one
 * generated picture. Both are built on the first call and kept in function-local statics, so later
 * calls cost nothing and pointers to the images stay valid until the program ends.
 */
#include "PhotoSet.h"

#include "PngPhoto.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace pelmora::bench {

namespace {

std::vector<Bitmap> loadPhotos() {
    std::vector<std::filesystem::path> paths;
    const std::filesystem::path folder = std::filesystem::path(PELMORA_TESTDATA_DIR) / "photos/png";
    // Given an error code, the iterator's constructor turns a missing folder into an empty range
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") {
            paths.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the sequence of photographs the same between
    // runs.
    std::sort(paths.begin(), paths.end());
    std::vector<Bitmap> result;
    for (const auto& path : paths) {
        if (auto photo = test::readPng24(path)) {
            result.push_back(std::move(*photo));
        }
    }
    return result;
}

} // namespace

const std::vector<Bitmap>& photos() {
    static const std::vector<Bitmap> loaded = loadPhotos();
    return loaded;
}

const Bitmap& square640() {
    static const Bitmap image = [] {
        Bitmap b(640, 640);
        std::mt19937 random(640);
        std::uniform_int_distribution<int> grain(-6, 6);
        for (int y = 0; y < 640; ++y) {
            std::uint8_t* p = b.scanLine(y);
            for (int x = 0; x < 640; ++x, p += 3) {
                // The ramp reaches (639 + 639) / 5 = 255 in the last corner, so grain of +6 would
                // give 261 and wrap to 5 without the clamp.
                p[0] = std::uint8_t(std::clamp((x + y) / 5 + grain(random), 0, 255));
                p[1] = std::uint8_t(std::clamp(y * 255 / 639 + grain(random), 0, 255));
                p[2] = std::uint8_t(std::clamp(255 - x * 255 / 639 + grain(random), 0, 255));
            }
        }
        return b;
    }();
    return image;
}

} // namespace pelmora::bench
