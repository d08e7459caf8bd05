#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pelmora {

// Creates or replaces `outputFile` with `bytes` as a whole, creating its folder when missing.
// Renamed into place once complete, so no reader sees half a file.
void writeOutputFile(const std::string& outputFile, std::span<const std::uint8_t> bytes);

} // namespace pelmora
