#pragma once

#include "platform/PeIconImage.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;

// The small (16 x 16) and the large (32 x 32) image of one icon group, or the images
// nearest to those sizes; either is absent when the group or its image is damaged.
struct PeIconGroup {
    std::optional<PeIconImage> smallIcon;
    std::optional<PeIconImage> largeIcon;

    friend bool operator==(const PeIconGroup&, const PeIconGroup&) = default;
};

// Every icon group of a PE program file, in the order of its resource directory. A file
// that is not a complete PE file gives no groups; nothing in the file is trusted.
std::vector<PeIconGroup> readIconGroups(std::span<const std::uint8_t> file);

// The same for a file on disk; a missing, unreadable or oversized file gives no groups.
std::vector<PeIconGroup> readIconGroupsOfFile(const std::filesystem::path& path);

} // namespace pelmora
