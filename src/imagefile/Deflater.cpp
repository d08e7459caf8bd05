#include "imagefile/Deflater.h"

#include "platform/Exceptions.h"

#include <array>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace pelmora {

namespace {

// libdeflate's levels for each zlib level, measured on photographs and game art. Its
// fastest level parses dithered photographs better than its middle ones, which win on flat
// art; where neither alone stays within zlib's sizes on both, both are tried and the
// smaller stream is kept.
struct Plan {
    int level;
    std::optional<int> alternative;
};
constexpr std::array<Plan, 10> kPlans = {{
    {0, {}},
    {1, {}},
    {1, {}},
    {1, {}},
    {5, {}},
    {6, {}},
    {6, 1},
    {7, 1},
    {9, 1},
    {10, {}},
}};

using Compressor = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;

std::vector<std::uint8_t> compressAt(std::span<const std::uint8_t> data, int level) {
    Compressor compressor(libdeflate_alloc_compressor(level), &libdeflate_free_compressor);
    if (!compressor) {
        throw std::bad_alloc();
    }
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor.get(), data.size()));
    const std::size_t size = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(),
                                                      stream.data(), stream.size());
    if (size == 0) { // cannot happen within the bound
        throw EInvalidGraphicOperation("The image data could not be compressed");
    }
    stream.resize(size);
    return stream;
}

void keepSmaller(std::vector<std::uint8_t>& stream, std::vector<std::uint8_t> other) {
    if (other.size() < stream.size()) {
        stream = std::move(other);
    }
}

// The mean length of the runs of equal bytes in `data`, which is not empty.
double meanRun(std::span<const std::uint8_t> data) {
    std::size_t runs = 1;
    for (std::size_t i = 1; i < data.size(); ++i) {
        runs += data[i] != data[i - 1] ? 1 : 0;
    }
    return double(data.size()) / double(runs);
}

} // namespace

void checkDeflateLevel(int level) {
    if (level < 0 || level > 9) {
        throw EInvalidGraphicOperation("Compression level " + std::to_string(level) +
                                       " is outside 0 to 9");
    }
}

std::vector<std::uint8_t> deflateWhole(std::span<const std::uint8_t> data, int level) {
    checkDeflateLevel(level);
    const Plan& plan = kPlans[std::size_t(level)];
    std::vector<std::uint8_t> stream = compressAt(data, plan.level);
    if (plan.alternative) {
        keepSmaller(stream, compressAt(data, *plan.alternative));
    }
    return stream;
}

std::vector<std::uint8_t> deflateIndices(std::span<const std::uint8_t> data, int level) {
    constexpr int kMiddle = 4;
    constexpr int kStrong = 10; // 11 and 12 save another percent at twice the time and more
    constexpr std::size_t kSmall = std::size_t(128) << 10;
    if (level < 9) {
        return deflateWhole(data, level);
    }
    if (data.size() <= kSmall) {
        return compressAt(data, kStrong);
    }
    std::vector<std::uint8_t> stream = compressAt(data, kMiddle);
    if (stream.size() * 3 >= data.size()) {
        return stream;
    }
    // Flat art and smooth pictures. Level 10 would save a tenth more at twenty times the
    // time. Of the quicker strong levels, 9 parses long runs best (pixel art, maps) and 7
    // dithered gradients, where 9 takes twice its time for a larger stream.
    constexpr double kLongRuns = 4;
    keepSmaller(stream, compressAt(data, meanRun(data) >= kLongRuns ? 9 : 7));
    return stream;
}

} // namespace pelmora
