/*
 * Reads whole files into memory under a byte limit. The public functions all end in readUpTo,
 * which gets a checked stream from openRegularFile and collects it chunk by chunk into a byte
 * vector or a string. readWholeFile lets the exceptions through, while the two functions returning
 * an optional go by way of readRegularUpTo, which turns them into an empty result.
 */
#include "platform/FileBytes.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void throwOpenError(const std::string& fileName) {
    throw EFOpenError(
        formatText("Datei %s kann nicht geöffnet werden. %s", {fileName, std::strerror(errno)}));
}

// Opened without blocking and checked before reading: reading a FIFO or a device named like
// a picture would wait for ever.
std::unique_ptr<std::FILE, FileCloser> openRegularFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throwOpenError(fileName);
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        // close may change errno, which throwOpenError reads for its message.
        const int error = errno;
        ::close(fd);
        errno = error;
        throwOpenError(fileName);
    }
    // The stream owns the descriptor from here on, so the throws below close it through
    // FileCloser.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throwOpenError(fileName);
    }
    if (!S_ISREG(info.st_mode)) {
        throw EFOpenError(formatText("Datei %s kann nicht geöffnet werden. %s",
                                     {fileName, "not a regular file"}));
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

// Counting while reading bounds the buffer even for files that grow or lie about size.
template <typename Buffer> Buffer readUpTo(const std::string& fileName, std::size_t maxBytes) {
    const std::unique_ptr<std::FILE, FileCloser> file = openRegularFile(fileName);
    Buffer bytes;
    // Off the stack: a run's own thread may have as little as 64 KiB of it.
    std::vector<char> chunk(65536);
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        // The subtraction cannot wrap, since this check keeps bytes.size() at or below maxBytes.
        // With a limit of 100000, a first chunk of 65536 leaves 34464: a second of that size is
        // taken, one byte more throws.
        if (got > maxBytes - bytes.size()) {
            throw EReadError("File " + fileName + " is too large");
        }
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(file.get())) {
        throwOpenError(fileName);
    }
    return bytes;
}

template <typename Buffer>
std::optional<Buffer> readRegularUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
    // With an error code, a missing or unreachable path gives false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    try {
        return readUpTo<Buffer>(path.string(), maxBytes);
    } catch (const Exception&) {
        // Covers a failed open or read and an oversized file; std::bad_alloc is no Exception and
        // passes on.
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
