#pragma once

#include "platform/ByteReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

// The headers and sections of a PE program file, enough to reach its resources. The
// constructor throws EInvalidGraphic for anything that is not a complete PE file: a bad
// signature, headers or section data beyond the end of the file, or no resource directory.
class PeImage {
public:
    explicit PeImage(std::span<const std::uint8_t> file);

    // The resource section from the resource directory's start to the end of its data.
    const ByteReader& resources() const { return resources_; }

    // `size` bytes at a relative virtual address; throws EInvalidGraphic unless all of them
    // are present in one section's file data.
    std::span<const std::uint8_t> atRva(std::uint32_t rva, std::uint32_t size) const;

private:
    struct Section {
        std::uint64_t rva, rawSize, rawOffset;
    };
    // The section whose file data holds `rva`; throws EInvalidGraphic when none does.
    const Section& sectionOf(std::uint64_t rva) const;

    ByteReader file_;
    std::vector<Section> sections_;
    ByteReader resources_;
};

} // namespace pelmora
