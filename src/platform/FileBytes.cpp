#include "platform/FileBytes.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pelmora {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void throwOpenError(const std::string& fileName) {
    throw EFOpenError(
        formatText("Datei %s kann nicht geöffnet werden. %s", {fileName, std::strerror(errno)}));
}

// Counting while reading bounds the buffer even for files that grow or lie about size.
template <typename Buffer> Buffer readUpTo(const std::string& fileName, std::size_t maxBytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throwOpenError(fileName);
    }
    Buffer bytes;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (got > maxBytes - bytes.size()) {
            throw EReadError("File " + fileName + " is too large");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (std::ferror(file.get())) {
        throwOpenError(fileName);
    }
    return bytes;
}

template <typename Buffer>
std::optional<Buffer> readRegularUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    try {
        return readUpTo<Buffer>(path.string(), maxBytes);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

std::vector<std::uint8_t> readWholeFile(const std::string& fileName, std::size_t maxBytes) {
    return readUpTo<std::vector<std::uint8_t>>(fileName, maxBytes);
}

std::optional<std::vector<std::uint8_t>> readFileBytesUpTo(const std::filesystem::path& path,
                                                           std::size_t maxBytes) {
    return readRegularUpTo<std::vector<std::uint8_t>>(path, maxBytes);
}

std::optional<std::string> readFileTextUpTo(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    return readRegularUpTo<std::string>(path, maxBytes);
}

} // namespace pelmora
