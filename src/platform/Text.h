#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Fills each "%s" of a message template with the next argument, in order.
// Surplus "%s" stay as they are; surplus arguments are ignored.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// The items in order, `separator` between two and `last` before the last one:
// joinedList({"a", "b", "c"}, ", ", " or ") is "a, b or c".
std::string joinedList(const std::vector<std::string>& items, std::string_view separator,
                       std::string_view last);
inline std::string joinedList(const std::vector<std::string>& items, std::string_view separator) {
    return joinedList(items, separator, separator);
}

// ASCII-only lower-casing: extensions, folder and key names compare this way.
std::string asciiLower(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// UTF-8 text with every letter lower-cased by Unicode's simple case mapping, so that two
// spellings of one name ("Ärger.PNG", "ärger.png") give the same key. Bytes that are not
// valid UTF-8 stay as they are.
std::string foldCase(std::string_view text);

} // namespace pelmora
