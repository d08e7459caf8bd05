#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>
#include <zlib.h>

namespace pelmora {

// Throws EInvalidGraphicOperation for a zlib level outside 0..9.
void checkDeflateLevel(int level);

// One zlib stream (32 KiB window, memory level 8, default strategy) whose output is handed
// on in blocks: every block is full except the last, and no block is empty.
class Deflater {
public:
    using BlockWriter = std::function<void(std::span<const std::uint8_t>)>;

    // Throws EInvalidGraphicOperation for a level outside 0..9.
    Deflater(int level, std::size_t blockSize, BlockWriter writeBlock);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    // Ends the stream and hands on what is left.
    void finish();

private:
    void handOnFullBlock();

    z_stream stream_{};
    std::vector<std::uint8_t> block_;
    BlockWriter writeBlock_;
};

} // namespace pelmora
