/*
 * Picks a small and a large image out of each icon group in a program file. The reader first finds
 * the group and icon directories in the resource tree; then, for each group, it decodes the entry
 * table, chooses the nearest entry per size and looks up that entry's icon by its number. Damage
 * to the file's structure gives an empty list, while damage within one group empties just that
 * group. All images taken from one file share a single byte budget.
 */
#include "platform/PeIcons.h"

#include "platform/FileBytes.h"
#include "platform/PeResources.h"

#include <cstdlib>
#include <tuple>

namespace pelmora {

namespace {

constexpr std::uint32_t kRtIcon = 3;
constexpr std::uint32_t kRtGroupIcon = 14;
constexpr std::uint64_t kGroupHeaderSize = 6;
constexpr std::uint64_t kGroupEntrySize = 14;
// Game programs are a few megabytes and hold a handful of icon groups. The bounds keep a
// crafted file, whose groups may all point at the same data, from costing time or memory.
constexpr std::size_t kMaxProgramBytes = std::size_t(64) << 20;
constexpr std::size_t kMaxIconGroups = 1024;
constexpr std::uint64_t kMaxGroupEntries = 256;
constexpr std::size_t kMaxIconBytesTotal = std::size_t(16) << 20;

struct GroupEntry {
    int width, height, bitCount;
    std::uint32_t iconId;
};

// Decodes a group's table of 14-byte entries behind its 6-byte header. The count is bounded and
// the whole table asked for before memory is reserved: two icons need 6 + 2 * 14 = 34 bytes.
std::vector<GroupEntry> groupEntries(std::span<const std::uint8_t> data) {
    const ByteReader group(data, "Invalid icon group");
    group.require(group.u16(0) == 0 && group.u16(2) == 1, "not an icon group");
    const std::uint64_t count = group.u16(4);
    group.require(count <= kMaxGroupEntries, "too many icons");
    group.need(kGroupHeaderSize, count * kGroupEntrySize);
    std::vector<GroupEntry> entries;
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = kGroupHeaderSize + i * kGroupEntrySize;
        const auto side = [&](std::uint64_t offset) {
            // A side is stored in one byte, which cannot hold 256, so 0 stands for it.
            return group.u8(offset) ? int(group.u8(offset)) : 256;
        };
        entries.push_back({side(at), side(at + 1), int(group.u16(at + 6)), group.u16(at + 12)});
    }
    return entries;
}

// The entry nearest to `size`; on a tie the larger one (it shrinks better), then the deeper
// one, then the earlier one.
std::optional<GroupEntry> nearestEntry(const std::vector<GroupEntry>& entries, int size) {
    // Ranks compare from left to right and the lowest wins, hence the minus signs. For size 32,
    // entries of 16 x 16 and 48 x 48 are both 32 away, and -96 beats -32, so the 48 is taken.
    const auto rank = [size](const GroupEntry& e) {
        return std::tuple(std::abs(e.width - size) + std::abs(e.height - size),
                          -(e.width + e.height), -e.bitCount);
    };
    std::optional<GroupEntry> best;
    for (const GroupEntry& e : entries) {
        // The strict comparison keeps the earlier of two equal entries.
        if (!best || rank(e) < rank(*best)) {
            best = e;
        }
    }
    return best;
}

class IconGroupReader {
public:
    explicit IconGroupReader(std::span<const std::uint8_t> file) : image_(file) {
        const auto types = resourceDirectory(image_.resources(), 0);
        const auto groups = findResource(types, kRtGroupIcon);
        const auto icons = findResource(types, kRtIcon);
        // A file without one of the two directories leaves that list empty, which is no error: no
        // groups gives an empty result, no icons gives groups without images.
        if (groups && groups->directory) {
            groups_ = resourceDirectory(image_.resources(), groups->offset);
        }
        if (icons && icons->directory) {
            icons_ = resourceDirectory(image_.resources(), icons->offset);
        }
    }

    std::vector<PeIconGroup> readAll() {
        // Sized up front so that each group keeps its index; groups beyond the first 1024 are left
        // out.
        std::vector<PeIconGroup> result(std::min(groups_.size(), kMaxIconGroups));
        for (std::size_t i = 0; i < result.size(); ++i) {
            try {
                const auto entries = groupEntries(resourceData(image_, groups_[i]));
                // Braces evaluate from left to right, so the small image draws on the byte budget
                // before the large one.
                result[i] = {image(nearestEntry(entries, kSmallIconSize)),
                             image(nearestEntry(entries, kLargeIconSize))};
            } catch (const EInvalidGraphic&) {
                result[i] = {}; // a damaged group keeps its place, without images
            }
        }
        return result;
    }

private:
    // Only the chosen entry is tried: if its icon is missing, damaged or over the budget, the next
    // nearest does not take its place. An icon used for both sizes, or by several groups, counts
    // each time.
    std::optional<PeIconImage> image(const std::optional<GroupEntry>& entry) {
        const auto icon = entry ? findResource(icons_, entry->iconId) : std::nullopt;
        if (!icon) {
            return std::nullopt;
        }
        auto result = iconImageFromResource(resourceData(image_, *icon));
        // Comparing with what is left cannot wrap, since bytesTaken_ grows only by amounts that
        // passed this test.
        if (!result || result->data.size() > kMaxIconBytesTotal - bytesTaken_) {
            return std::nullopt;
        }
        bytesTaken_ += result->data.size();
        return result;
    }

    PeImage image_;
    std::vector<ResourceEntry> groups_;
    std::vector<ResourceEntry> icons_;
    std::size_t bytesTaken_ = 0;
};

} // namespace

// Catches what the reader's constructor throws; errors inside a single group are already handled
// in readAll.
std::vector<PeIconGroup> readIconGroups(std::span<const std::uint8_t> file) {
    try {
        return IconGroupReader(file).readAll();
    } catch (const EInvalidGraphic&) {
        return {};
    }
}

std::vector<PeIconGroup> readIconGroupsOfFile(const std::filesystem::path& path) {
    const auto bytes = readFileBytesUpTo(path, kMaxProgramBytes);
    return bytes ? readIconGroups(*bytes) : std::vector<PeIconGroup>{};
}

} // namespace pelmora
