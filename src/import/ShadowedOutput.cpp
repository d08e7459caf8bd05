#include "import/ShadowedOutput.h"

#include "platform/FolderIndex.h"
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

// The lookup order first, then the folder's order within one extension.
std::optional<std::string> shadowingFile(const std::string& outputFile, FolderIndex& index) {
    const fs::path output(outputFile);
    const fs::path folder = output.parent_path();
    const std::size_t outputRank = rankOf(output);
    for (std::size_t rank = 0; rank < std::min(outputRank, kLookupOrder.size()); ++rank) {
        const std::string name = output.stem().string() + kLookupOrder[rank];
        for (const std::string& candidate : index.namesLike(folder, name)) {
            std::error_code unreadable; // such an entry is passed over
            if (fs::is_regular_file(folder / candidate, unreadable)) {
                return (folder / candidate).string();
            }
        }
    }
    return std::nullopt;
}

} // namespace pelmora
