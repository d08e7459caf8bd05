/*
 * Walks the resource tree of a PE file one level at a time: resourceDirectory turns a directory
 * into entries, findResource picks one by number, and resourceData follows a name entry through
 * its first language to the bytes.
 */
#include "platform/PeResources.h"

namespace pelmora {

namespace {

// Set in an entry's first word for a name instead of a number, in its second for a further
// directory; the low 31 bits hold the value.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kEntrySize = 8;

} // namespace

std::vector<ResourceEntry> resourceDirectory(const ByteReader& resources, std::uint32_t offset) {
    const std::uint64_t count =
        std::uint64_t(resources.u16(offset + 12)) + resources.u16(offset + 14);
    const ByteReader table = resources.part(offset + kDirectoryHeaderSize, count * kEntrySize);
    std::vector<ResourceEntry> entries;
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t name = table.u32(i * kEntrySize);
        const std::uint32_t target = table.u32(i * kEntrySize + 4);
        entries.push_back({(name & kHighBit) != 0, name & ~kHighBit, (target & kHighBit) != 0,
                           target & ~kHighBit});
    }
    return entries;
}

std::optional<ResourceEntry> findResource(const std::vector<ResourceEntry>& entries,
                                          std::uint32_t id) {
    for (const ResourceEntry& entry : entries) {
        // A named entry's id is no resource number, so it must not match by chance.
        if (!entry.named && entry.id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

std::span<const std::uint8_t> resourceData(const PeImage& image, const ResourceEntry& name) {
    const ByteReader& resources = image.resources();
    resources.require(name.directory, "a resource name without languages");
    const auto languages = resourceDirectory(resources, name.offset);
    resources.require(!languages.empty() && !languages.front().directory,
                      "a resource without data");
    const std::uint32_t dataEntry = languages.front().offset;
    // The data entry holds an address in the loaded image, not an offset in the section, hence
    // atRva.
    return image.atRva(resources.u32(dataEntry), resources.u32(dataEntry + 4));
}

} // namespace pelmora
