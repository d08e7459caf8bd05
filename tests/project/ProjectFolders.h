#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pelmora::test {

// The PE program files that the test build makes (see tests/platform/pe).
std::filesystem::path testProgram(const std::string& name);

// Makes a game project folder: RPG_RT.ini with `ini` and, when given, a copy of test
// program `program` as RPG_RT.exe.
void makeProject(const std::filesystem::path& folder, const std::string& ini,
                 const std::optional<std::string>& program = std::nullopt);

// RPG_RT.ini text with the given title (raw bytes, in whatever encoding).
std::string titleIni(const std::string& title);

void writeText(const std::filesystem::path& file, const std::string& text);

} // namespace pelmora::test
