#pragma once

#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pelmora {

// Bounds-checked reads from untrusted bytes held in memory, little-endian unless named.
// Offsets and counts are 64-bit, so that values taken from the data cannot wrap around.
// A read past the end, or a failed `require`, throws EInvalidGraphic "<what>: <why>".
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> data, std::string what)
        : data_(data), what_(std::move(what)) {}

    std::uint32_t u8(std::uint64_t at) const {
        need(at, 1);
        return data_[at];
    }
    std::uint32_t u16(std::uint64_t at) const {
        need(at, 2);
        return std::uint32_t(data_[at]) | (std::uint32_t(data_[at + 1]) << 8);
    }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::int32_t s32(std::uint64_t at) const { return std::int32_t(u32(at)); }
    std::uint32_t u32be(std::uint64_t at) const {
        need(at, 4);
        return (std::uint32_t(data_[at]) << 24) | (std::uint32_t(data_[at + 1]) << 16) |
               (std::uint32_t(data_[at + 2]) << 8) | std::uint32_t(data_[at + 3]);
    }

    bool has(std::uint64_t at, std::uint64_t count) const {
        return at <= data_.size() && count <= data_.size() - at;
    }
    void need(std::uint64_t at, std::uint64_t count) const {
        require(has(at, count), "the file is truncated");
    }
    // `count` bytes from `at`, checked.
    std::span<const std::uint8_t> bytes(std::uint64_t at, std::uint64_t count) const {
        need(at, count);
        return data_.subspan(std::size_t(at), std::size_t(count));
    }
    // A reader of `count` bytes from `at`, which fails as this one does.
    ByteReader part(std::uint64_t at, std::uint64_t count) const {
        return ByteReader(bytes(at, count), what_);
    }
    std::size_t size() const { return data_.size(); }

    // For structure checks beyond plain bounds, so that every reader fails the same way.
    void require(bool condition, const char* why) const {
        if (!condition) {
            fail(why);
        }
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw EInvalidGraphic(what_ + ": " + why);
    }

private:
    std::span<const std::uint8_t> data_;
    std::string what_;
};

} // namespace pelmora
