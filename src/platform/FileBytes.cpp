#include "platform/FileBytes.h"

#include <fstream>

namespace pelmora {

namespace {

template <typename Buffer>
std::optional<Buffer> readUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Counting while reading bounds the buffer even for files that grow or lie about size.
    Buffer bytes;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > maxBytes - bytes.size()) {
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> readFileBytesUpTo(const std::filesystem::path& path,
                                                           std::size_t maxBytes) {
    return readUpTo<std::vector<std::uint8_t>>(path, maxBytes);
}

std::optional<std::string> readFileTextUpTo(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    return readUpTo<std::string>(path, maxBytes);
}

} // namespace pelmora
