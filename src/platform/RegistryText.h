#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Reads the escaped text that starts at `pos` up to the unescaped `terminator`, as Wine
// writes it into its registry files: C escapes, octal escapes and \x escapes of UTF-16 code
// units. Returns UTF-8 and leaves `pos` after the terminator; nothing when it is missing.
std::optional<std::string> readEscaped(std::string_view line, std::size_t& pos, char terminator);

// Comma-separated hex bytes ("01,ff,20"); nothing when a byte is malformed.
std::optional<std::vector<unsigned char>> parseHexBytes(std::string_view text);

// UTF-16LE bytes up to the first NUL character, as UTF-8.
std::string utf16leToUtf8(const std::vector<unsigned char>& bytes);

} // namespace pelmora
