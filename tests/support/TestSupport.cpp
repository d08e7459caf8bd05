/*
 * Helpers for finding sample data, keeping a test's files in a folder of its own, and reading and
 * writing whole files. Failed reads and writes throw, while a missing sample is recorded as a test
 * failure and the test runs on.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace pelmora::test {

std::filesystem::path testdataDir() {
    // The environment variable wins over the folder compiled in, even when it is set to an empty
    // value.
    if (const char* env = std::getenv("PELMORA_TESTDATA")) {
        return env;
    }
    return PELMORA_TESTDATA_DIR;
}

std::filesystem::path sampleFile(const std::filesystem::path& relative) {
    std::filesystem::path path = testdataDir() / relative;
    // With an error code, exists does not throw; a path that cannot be examined counts as missing.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ADD_FAILURE() << "the sample " << path << " is missing";
    }
    return path;
}

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // A destructor must not throw, so failures to clean up are dropped.
    std::error_code ignored;
    // A test may have taken rights from the folder; without them its entries could not be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // Stream buffer iterators take every byte as it is, white space included.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Built piece by piece: GCC 12 at -O3 takes "literal" + std::string for an overlapping copy.
std::string numberedName(const std::string& stem, int i, const std::string& extension) {
    std::string name = stem;
    name += std::to_string(i);
    name += extension;
    return name;
}

} // namespace pelmora::test
