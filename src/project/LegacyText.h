#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Turns 8-bit text from a game's settings file into UTF-8. Games record no encoding, so
// when `codePage` (a Windows code page number such as "932" or "1252") names none that is
// known, the text decides: valid UTF-8 stays as it is, text that reads as Japanese is
// Shift-JIS, anything else is Windows-1252.
std::string legacyTextToUtf8(std::string_view bytes,
                             std::optional<std::string_view> codePage = std::nullopt);

} // namespace pelmora
