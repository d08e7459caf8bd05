/*
 * Pulls decompressed bytes out of a zlib stream on demand. Input passes from the span into zlib's
 * state one block at a time, and that state lives between reads, so each call continues where the
 * last one stopped. After the stream's end a read returns 0.
 */
#include "imagefile/Inflater.h"

#include "imagefile/ZlibError.h"

#include <algorithm>

namespace pelmora {

namespace {
constexpr std::size_t kInputBlock = 65536;
constexpr std::size_t kOutputStep = 65536;
} // namespace

Inflater::Inflater(std::span<const std::uint8_t> input) : input_(input) {
    checkZlib(inflateInit(&stream_));
}

Inflater::~Inflater() {
    inflateEnd(&stream_);
}

// Call only when avail_in is 0: the input pointer and count are overwritten, so leftover bytes
// would be lost.
bool Inflater::feed() {
    if (input_.empty()) {
        return false;
    }
    const std::size_t piece = std::min(input_.size(), kInputBlock);
    stream_.next_in = const_cast<Bytef*>(input_.data());
    stream_.avail_in = uInt(piece);
    input_ = input_.subspan(piece);
    return true;
}

std::size_t Inflater::read(std::vector<std::uint8_t>& out, std::size_t count) {
    std::size_t got = 0;
    while (got < count && !finished_) {
        if (stream_.avail_in == 0 && !feed()) {
            break;
        }
        const std::size_t start = out.size();
        const std::size_t step = std::min(count - got, kOutputStep);
        out.resize(start + step);
        stream_.next_out = out.data() + start;
        stream_.avail_out = uInt(step);
        const int result = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = step - stream_.avail_out;
        // Cuts the unused tail. For a count of 100000 the first step is at most 65536 bytes.
        out.resize(start + produced);
        got += produced;
        if (result == Z_STREAM_END) {
            finished_ = true;
        } else if (result != Z_BUF_ERROR) {
            // Z_BUF_ERROR only says that more input is needed; the loop feeds it. A stream
            // that wants a preset dictionary fails here like corrupt data.
            checkZlib(result);
        }
    }
    return got;
}

} // namespace pelmora
