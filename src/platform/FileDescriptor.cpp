/*
 * Owns file descriptors and writes to them in full. UniqueFd's destructor, move assignment and
 * close() all go through release(), which leaves -1 behind, so a descriptor is closed at most
 * once.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace pelmora {

UniqueFd::~UniqueFd() {
    (void)close();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        (void)close();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    return std::exchange(fd_, -1);
}

int UniqueFd::close() {
    // Given up before closing, so a failed close is not repeated on a number that may already be
    // reused.
    const int fd = release();
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int writeFully(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that stores nothing without an error would loop for ever.
            return written < 0 ? errno : ENOSPC;
        }
        // Drops what was stored; after 300 of 1000 bytes the next write gets 700.
        bytes = bytes.subspan(std::size_t(written));
    }
    return 0;
}

} // namespace pelmora
