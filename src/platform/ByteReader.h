#pragma once

#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pelmora {

// Bounds-checked little-endian reads from a file held in memory. Every read past the end
// throws EInvalidGraphic with "<what>: the file is truncated".
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> data, std::string what)
        : data_(data), what_(std::move(what)) {}

    std::uint32_t u8(std::size_t at) const {
        need(at, 1);
        return data_[at];
    }
    std::uint32_t u16(std::size_t at) const {
        need(at, 2);
        return std::uint32_t(data_[at]) | (std::uint32_t(data_[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::int32_t s32(std::size_t at) const { return std::int32_t(u32(at)); }

    bool has(std::size_t at, std::size_t count) const {
        return at <= data_.size() && count <= data_.size() - at;
    }
    void need(std::size_t at, std::size_t count) const {
        if (!has(at, count)) {
            fail("the file is truncated");
        }
    }
    // `count` bytes from `at`, checked.
    std::span<const std::uint8_t> bytes(std::size_t at, std::size_t count) const {
        need(at, count);
        return data_.subspan(at, count);
    }
    std::size_t size() const { return data_.size(); }

    [[noreturn]] void fail(const std::string& why) const {
        throw EInvalidGraphic(what_ + ": " + why);
    }

private:
    std::span<const std::uint8_t> data_;
    std::string what_;
};

} // namespace pelmora
