#pragma once

#include <string>

namespace pelmora {

// The parts of --help around the options, as usageText() prints them: the head from the
// usage line to "Options:", the tail after the options. The manual page is made from them.
std::string usageHead();
std::string usageTail();

} // namespace pelmora
