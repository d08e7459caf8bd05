#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include <zlib.h>

namespace pelmora {

// Reads one zlib stream held in memory, feeding zlib blocks of up to 64 KiB.
class Inflater {
public:
    explicit Inflater(std::span<const std::uint8_t> input);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends up to `count` decompressed bytes to `out` and returns how many came; fewer
    // means the stream or the input ended. `out` grows only by what really arrives, so a
    // wrong count from a header costs no memory. Corrupt data raise EZlibError ("Fehler").
    std::size_t read(std::vector<std::uint8_t>& out, std::size_t count);

    // Whether the stream's end (with a matching checksum) has been reached.
    bool finished() const { return finished_; }
    // Input bytes after the end of the stream, or not yet read.
    std::size_t unreadInput() const { return stream_.avail_in + input_.size(); }

private:
    bool feed();

    z_stream stream_{};
    std::span<const std::uint8_t> input_; // not yet handed to zlib
    bool finished_ = false;
};

} // namespace pelmora
