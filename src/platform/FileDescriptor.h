#pragma once

#include <cstdint>
#include <span>

namespace pelmora {

// An open file descriptor, closed when the object goes.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes it now; the errno value of a failed close, else 0.
    int close();

private:
    int fd_;
};

// Writes all of `bytes` to `fd`, going on after interrupted and short writes; 0 when done,
// else the errno value of the failure (ENOSPC for a write that stores nothing).
int writeFully(int fd, std::span<const std::uint8_t> bytes);

} // namespace pelmora
