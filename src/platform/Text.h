#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora {

// Fills each "%s" of a message template with the next argument, in order.
// Surplus "%s" stay as they are; surplus arguments are ignored.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// ASCII-only lower-casing: extensions, folder and key names compare this way.
std::string asciiLower(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace pelmora
