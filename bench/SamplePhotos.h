#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace pelmora::bench {

// The PNG photographs of the sample folder in name order; none when it is absent.
inline std::vector<std::filesystem::path> samplePhotos() {
    const std::filesystem::path folder = std::filesystem::path(PELMORA_TESTDATA_DIR) / "photos/png";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace pelmora::bench
