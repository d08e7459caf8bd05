#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// Where failed image comparisons leave their pictures: test-failures in the build folder.
std::filesystem::path imageFailureDir();

// Compares two output files (PNG or XYZ) byte for byte. When they differ, writes both as
// PNG files, <name>-expected.png and <name>-actual.png, into imageFailureDir() and names
// them in the failure message, so that the difference can be looked at.
::testing::AssertionResult sameImageFile(const std::string& name,
                                         const std::vector<std::uint8_t>& expected,
                                         const std::vector<std::uint8_t>& actual);

} // namespace pelmora::test
