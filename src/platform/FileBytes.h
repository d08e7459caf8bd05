#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The whole of a file, refusing more than `maxBytes`. Throws EFOpenError with
// "Datei %s kann nicht geöffnet werden. %s" when it cannot be opened or read, and
// EReadError when it is larger.
std::vector<std::uint8_t> readWholeFile(const std::string& fileName,
                                        std::size_t maxBytes = std::size_t(256) << 20);

// The bytes of a regular file, or nothing when it cannot be read or holds more than
// `maxBytes`: settings and program files are read whole, so their size is bounded first.
std::optional<std::vector<std::uint8_t>> readFileBytesUpTo(const std::filesystem::path& path,
                                                           std::size_t maxBytes);

// The same as text, for the parsers that work on strings, without a second copy.
std::optional<std::string> readFileTextUpTo(const std::filesystem::path& path,
                                            std::size_t maxBytes);

} // namespace pelmora
