#pragma once

#include "platform/ManPage.h"

namespace pelmora {

// The manual page of the window program, made from the texts and options of its --help.
ManPage windowManPage();

} // namespace pelmora
