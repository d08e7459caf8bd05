#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// The shared third-party sample folder; empty path when it is absent.
std::filesystem::path testdataDir();

// Skips the calling test with a clear message when the sample folder is absent.
#define PELMORA_REQUIRE_TESTDATA()                                                                 \
    do {                                                                                           \
        if (::pelmora::test::testdataDir().empty())                                                \
            GTEST_SKIP() << "shared/testdata is not present beside the checkout";                  \
    } while (0)

// A fresh folder under the system temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The lines of a program's output, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// "<stem><i><extension>", such as "s7.bmp".
std::string numberedName(const std::string& stem, int i, const std::string& extension);

} // namespace pelmora::test
