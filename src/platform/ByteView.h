#pragma once

#include <cstdint>
#include <span>

namespace pelmora {

// Raised by ByteView when a read falls outside the data; readers of outside files catch it
// and treat the structure as malformed.
struct MalformedData {};

// For structure checks beyond plain bounds, so that every reader fails the same way.
inline void requireWellFormed(bool condition) {
    if (!condition) {
        throw MalformedData{};
    }
}

// Little-endian reads from untrusted bytes; every offset is checked, in 64 bits so that
// offsets and sizes taken from the data cannot wrap around.
class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }

    std::span<const std::uint8_t> slice(std::uint64_t at, std::uint64_t count) const {
        if (at > data_.size() || count > data_.size() - at) {
            throw MalformedData{};
        }
        return data_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
    }
    std::uint32_t u8(std::uint64_t at) const { return slice(at, 1)[0]; }
    std::uint32_t u16(std::uint64_t at) const {
        const auto b = slice(at, 2);
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8);
    }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::int32_t s32(std::uint64_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::uint32_t u32be(std::uint64_t at) const {
        const auto b = slice(at, 4);
        return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
               (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
    }

private:
    std::span<const std::uint8_t> data_;
};

} // namespace pelmora
