#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// `text` with its control characters written as escapes (\n, \t, \r, \xNN), so that a file
// name holding a newline cannot split a line of the listing. Other bytes stay as they are.
std::string escapedName(std::string_view text);

} // namespace pelmora
