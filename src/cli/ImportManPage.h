#pragma once

#include "platform/ManPage.h"

namespace pelmora {

// The manual page of pelmora-import, made from the texts and the option table of --help, so
// that the two always say the same.
ManPage importManPage();

} // namespace pelmora
