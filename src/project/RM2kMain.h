#pragma once

#include "platform/Exceptions.h"

#include <string_view>

namespace pelmora {

// ERM2kInvalidPath itself lives with the other exception classes; these are its texts.
inline constexpr std::string_view kNoRm2kProjectText =
    "Directory does not contain an RM2k project.";
inline constexpr std::string_view kInFolderText = "In folder";

} // namespace pelmora
