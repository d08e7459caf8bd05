#include "imagefile/Deflater.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <random>
#include <zlib.h>

using namespace pelmora;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::size_t libdeflateSize(const Bytes& data, int level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    Bytes stream(libdeflate_zlib_compress_bound(compressor, data.size()));
    const std::size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                                      stream.data(), stream.size());
    libdeflate_free_compressor(compressor);
    return size;
}

Bytes inflated(const Bytes& stream, std::size_t size) {
    Bytes data(size);
    uLongf length = size;
    EXPECT_EQ(uncompress(data.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
    EXPECT_EQ(length, size);
    return data;
}

// Indices drawn from `alphabet` values in runs of 1 to `longestRun` equal bytes.
Bytes indices(std::size_t size, unsigned alphabet, unsigned longestRun) {
    std::mt19937 random(7);
    Bytes data;
    while (data.size() < size) {
        const auto value = std::uint8_t(random() % alphabet);
        data.insert(data.end(),
                    std::min<std::size_t>(1 + random() % longestRun, size - data.size()), value);
    }
    return data;
}

} // namespace

// Level 9 pays for libdeflate's slow level 10 only where it is cheap (small images); large
// flat art gets the smaller of level 4 and level 9 (long runs) or level 7 (short runs, as
// in dithered gradients), and dithered photographs, which compress to a third or more, the
// fast level 4.
TEST(Deflater, IndicesAtLevelNineSpendTimeWhereItPays) {
    struct Case {
        const char* name;
        Bytes data;
        std::vector<int> levels; // the smallest of these
    };
    const std::size_t large = std::size_t(300) << 10;
    const Case cases[] = {
        {"small, noisy", indices(std::size_t(100) << 10, 16, 3), {10}},
        {"large, flat runs", indices(large, 256, 24), {4, 9}},
        {"large, long runs of few values", indices(large, 6, 200), {4, 9}},
        {"large, short runs of few values", indices(large, 3, 4), {4, 7}},
        {"large, dithered-like noise", indices(large, 16, 3), {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t smallest = SIZE_MAX;
        for (const int level : c.levels) {
            smallest = std::min(smallest, libdeflateSize(c.data, level));
        }
        const Bytes stream = deflateIndices(c.data, 9);
        EXPECT_EQ(stream.size(), smallest);
        EXPECT_EQ(inflated(stream, c.data.size()), c.data);
    }
}
