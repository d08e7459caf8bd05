#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pelmora {

// The bytes of a regular file, or nothing when it cannot be read or holds more than
// `maxBytes`: settings and program files are read whole, so their size is bounded first.
std::optional<std::vector<std::uint8_t>> readFileBytesUpTo(const std::filesystem::path& path,
                                                           std::size_t maxBytes);

} // namespace pelmora
