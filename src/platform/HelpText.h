#pragma once

#include <string>

namespace pelmora {

// "-j, --jobs N", "--project DIR", "--help": an option's names and value as --help shows
// them; `shortName` may be null and `value` empty.
std::string optionNames(const char* shortName, const char* longName, const std::string& value = {});

// One entry of --help: two blanks and `names`, then `text` from column 21, its words wrapped
// below each other within 80 columns; names that would leave fewer than two blanks before
// the text stand on a line of their own.
std::string helpEntry(const std::string& names, const std::string& text);

} // namespace pelmora
