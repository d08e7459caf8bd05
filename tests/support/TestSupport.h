#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// The third-party sample folder of the tree (tests/data), or $PELMORA_TESTDATA.
std::filesystem::path testdataDir();

// A file or folder of the sample folder. One that is missing fails the calling test, naming
// it: a test never passes or skips for want of its data.
std::filesystem::path sampleFile(const std::filesystem::path& relative);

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
