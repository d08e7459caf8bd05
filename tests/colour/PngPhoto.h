#pragma once

#include "platform/Bitmap.h"

#include <filesystem>
#include <optional>

namespace pelmora::test {

// A PNG file read by libpng as a 24-bit bitmap; none when libpng cannot read it.
std::optional<Bitmap> readPng24(const std::filesystem::path& path);

} // namespace pelmora::test
