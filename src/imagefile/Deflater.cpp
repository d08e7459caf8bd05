#include "imagefile/Deflater.h"

#include "imagefile/ZlibError.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <climits>

namespace pelmora {

void checkDeflateLevel(int level) {
    if (level < 0 || level > 9) {
        throw EInvalidGraphicOperation("Compression level " + std::to_string(level) +
                                       " is outside 0 to 9");
    }
}

Deflater::Deflater(int level, std::size_t blockSize, BlockWriter writeBlock)
    : block_(blockSize), writeBlock_(std::move(writeBlock)) {
    checkDeflateLevel(level);
    checkZlib(deflateInit2(&stream_, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY));
    stream_.next_out = block_.data();
    stream_.avail_out = uInt(block_.size());
}

Deflater::~Deflater() {
    deflateEnd(&stream_);
}

void Deflater::handOnFullBlock() {
    writeBlock_(block_);
    stream_.next_out = block_.data();
    stream_.avail_out = uInt(block_.size());
}

void Deflater::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), UINT_MAX);
        stream_.next_in = const_cast<Bytef*>(bytes.data());
        stream_.avail_in = uInt(piece);
        while (stream_.avail_in > 0) {
            checkZlib(deflate(&stream_, Z_NO_FLUSH));
            if (stream_.avail_out == 0) {
                handOnFullBlock();
            }
        }
        bytes = bytes.subspan(piece);
    }
}

void Deflater::finish() {
    stream_.avail_in = 0;
    int result;
    do {
        result = deflate(&stream_, Z_FINISH);
        if (result != Z_STREAM_END) {
            checkZlib(result);
        }
        if (stream_.avail_out == 0) {
            handOnFullBlock();
        }
    } while (result != Z_STREAM_END);
    const std::size_t rest = block_.size() - stream_.avail_out;
    if (rest > 0) {
        writeBlock_(std::span(block_).first(rest));
    }
}

} // namespace pelmora
