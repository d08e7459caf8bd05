#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// Why an image of this size was not sorted into a category: several kinds share the size,
// only RPG Maker 2003 has a kind of that size, or none has exactly this size.
std::string uncategorizedReason(std::int32_t width, std::int32_t height, bool maker2003);

} // namespace pelmora
