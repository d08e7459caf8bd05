#include "cli/FileCollection.h"

#include "imagefile/Picture.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace pelmora {

namespace {

bool hasImageExtension(const fs::path& file) {
    const std::string extension = asciiLower(fileExtension(file.string()));
    const auto& formats = pictureFormats();
    return std::any_of(formats.begin(), formats.end(),
                       [&](const TPictureFormat& f) { return f.extension == extension; });
}

void addFolder(const fs::path& folder, bool recursive, std::vector<std::string>& files) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        std::error_code ignored;
        if (fs::is_directory(entry, ignored)) {
            if (recursive) {
                addFolder(entry, recursive, files);
            }
        } else if (hasImageExtension(entry)) {
            files.push_back(entry.string());
        }
    }
}

} // namespace

std::vector<std::string> collectImageFiles(const std::vector<std::string>& paths, bool recursive) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ignored;
        if (fs::is_directory(path, ignored)) {
            addFolder(path, recursive, files);
        } else {
            files.push_back(path);
        }
    }
    return files;
}

} // namespace pelmora
