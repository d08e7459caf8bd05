#pragma once

#include "imagefile/Picture.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::test {

// A PNG file written chunk by chunk with zlib, independent of the reader under test, so that
// any chunk (an empty or oversized tRNS, a gAMA of 0) can be made.
struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = 2;
    int bitDepth = 8;
    std::vector<std::uint8_t> samples; // rows without filter bytes, packed as PNG stores them;
                                       // rows beyond the samples are left out
    std::vector<std::uint8_t> plte;    // red, green, blue triplets
    std::optional<std::vector<std::uint8_t>> trns;
    std::optional<std::uint32_t> gamma;
};
std::vector<std::uint8_t> makePng(const PngSpec& spec);

// A one-entry icon file around `entry`, a DIB or a PNG of `width` x `height`.
std::vector<std::uint8_t> iconFile(int width, int height, int bits,
                                   const std::vector<std::uint8_t>& entry);
// A one-entry icon file around a DIB of `width` x `height` at `bits` per pixel: colour rows
// and mask rows, both bottom-up, each row padded to four bytes.
std::vector<std::uint8_t> makeIcon(int width, int height, int bits,
                                   const std::vector<std::uint8_t>& colorRows,
                                   const std::vector<std::uint8_t>& maskRows);

// One row of the sample manifest: size as recorded from the file headers.
struct ManifestEntry {
    int width = 0;
    int height = 0;
    std::string format;
    std::string notes;
};
// Relative path (e.g. "gif/pillow_chi.gif") to its entry.
const std::map<std::string, ManifestEntry>& manifest();

// Loads a sample by its manifest path, checks that the picture and its source bitmap have
// the recorded size and returns the source bitmap.
std::unique_ptr<Bitmap> expectManifestSize(const std::string& path);

// Loads a file through the registry after registering every format once.
TPicture loadPicture(const std::filesystem::path& path);

// The message of the `E` that loading `path` raises, or "loaded" when it loads; any other
// exception passes through and fails the test.
template <typename E = Exception> std::string loadError(const std::filesystem::path& path) {
    try {
        loadPicture(path);
    } catch (const E& e) {
        return e.what();
    }
    return "loaded";
}

// Writes `bytes` under `name` in `dir` and loads it.
TPicture loadBytes(const TempDir& dir, const std::string& name,
                   const std::vector<std::uint8_t>& bytes);

// 8-bit RGB (or RGBA) of a PNG file read with libpng: an independent reference.
struct RgbImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> rgb;
    std::uint32_t gamma = 0; // the gAMA chunk's value, 0 without one
    Color at(int x, int y) const;
    std::uint8_t alphaAt(int x, int y) const;
};
RgbImage readReferencePng(const std::filesystem::path& path);
// The same with alpha, tRNS turned into alpha by libpng.
RgbImage readReferenceRgba(const std::filesystem::path& path);

// Every pixel of a source bitmap as colour values, row by row.
std::vector<Color> colorsOf(const Bitmap& bitmap);

} // namespace pelmora::test
