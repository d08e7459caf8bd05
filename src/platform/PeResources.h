#pragma once

#include "platform/PeImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// One entry of a resource directory: a type, a name or a language, pointing at a further
// directory or at a data entry (offsets within the resource section).
struct ResourceEntry {
    bool named = false;
    std::uint32_t id = 0; // for entries that are not named
    bool directory = false;
    std::uint32_t offset = 0;
};

// The entries of the directory at `offset`, named ones first, in the file's order. Throws
// EInvalidGraphic when the directory does not lie within the section.
std::vector<ResourceEntry> resourceDirectory(const ByteReader& resources, std::uint32_t offset);

// The first entry with the numeric `id`.
std::optional<ResourceEntry> findResource(const std::vector<ResourceEntry>& entries,
                                          std::uint32_t id);

// The data of a resource, given its name entry: that of its first language.
std::span<const std::uint8_t> resourceData(const PeImage& image, const ResourceEntry& name);

} // namespace pelmora
