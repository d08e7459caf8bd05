#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// Where a writer puts its bytes. write() stores every byte or throws; a writer never has
// to check how much was accepted.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
};

// Collects the bytes in memory.
class MemorySink : public ByteSink {
public:
    void write(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace pelmora
