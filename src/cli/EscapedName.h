#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// `text` with its control characters written as escapes (\n, \t, \r, \xNN; a C1 control
// encoded in UTF-8 as \uNNNN, one as a byte of its own as \xNN) and its backslashes doubled,
// so that a file name can neither split a line of the listing nor talk to the terminal, nor
// pass for a name holding such a character. Other bytes stay as they are.
std::string escapedName(std::string_view text);

} // namespace pelmora
