#include "import/ShadowedOutput.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pelmora {

namespace {

constexpr std::array<const char*, 3> kLookupOrder = {".bmp", ".png", ".xyz"};

// The place of an extension in the game's lookup order; past the end for others.
std::size_t rankOf(const fs::path& file) {
    const std::string extension = asciiLower(file.extension().string());
    return std::size_t(std::find(kLookupOrder.begin(), kLookupOrder.end(), extension) -
                       kLookupOrder.begin());
}

} // namespace

std::optional<std::string> ShadowingFile(const std::string& outputFile) {
    const fs::path output(outputFile);
    const std::size_t outputRank = rankOf(output);
    std::optional<fs::path> first;
    std::error_code error;
    for (fs::directory_iterator it(output.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& file = it->path();
        std::error_code unreadable; // such an entry is passed over
        if (rankOf(file) < std::min(outputRank, first ? rankOf(*first) : outputRank) &&
            equalsIgnoreCase(file.stem().string(), output.stem().string()) &&
            it->is_regular_file(unreadable)) {
            first = file;
        }
    }
    return first ? std::optional<std::string>(first->string()) : std::nullopt;
}

} // namespace pelmora
