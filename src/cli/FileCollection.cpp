#include "cli/FileCollection.h"

#include "imagefile/Picture.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace pelmora {

namespace {

bool hasImageExtension(const fs::path& file) {
    const std::string extension = asciiLower(fileExtension(file.string()));
    const auto& formats = pictureFormats();
    return std::any_of(formats.begin(), formats.end(),
                       [&](const TPictureFormat& f) { return f.extension == extension; });
}

class Collector {
public:
    explicit Collector(bool recursive) : recursive_(recursive) {}

    // A path of the command line.
    void addGivenPath(const std::string& path) {
        const std::size_t before = result_.files.size();
        const std::size_t problemsBefore = result_.problems.size();
        const std::size_t foldersBefore = seenFolders_.size();
        addPath(path);
        // Only a folder read now counts: one named twice gives nothing the second time.
        if (seenFolders_.size() > foldersBefore && result_.files.size() == before &&
            result_.problems.size() == problemsBefore) {
            result_.foldersWithoutImages.push_back(path);
        }
    }

    CollectedFiles take() { return std::move(result_); }

private:
    void addPath(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            result_.problems.push_back(path + ": " + std::strerror(errno));
        } else if (S_ISDIR(info.st_mode)) {
            addFolder(path, info);
        } else {
            addFile(path, info);
        }
    }

    void addFile(const std::string& path, const struct stat& info) {
        if (!S_ISREG(info.st_mode)) {
            // Opening a FIFO or a device for reading may block for ever.
            result_.problems.push_back(path + ": not a regular file");
            return;
        }
        if (::access(path.c_str(), R_OK) != 0) {
            result_.problems.push_back(path + ": " + std::strerror(errno));
            return;
        }
        // The same file reached twice would be converted and written twice; a hard link has a
        // name of its own, and so an output of its own.
        std::error_code ignored;
        const fs::path canonical = fs::canonical(path, ignored);
        if (seenFiles_.insert(canonical.empty() ? fs::path(path) : canonical).second) {
            result_.files.push_back(path);
        }
    }

    void addFolder(const fs::path& folder, const struct stat& info) {
        // Links back to a folder already read would list it again, or for ever.
        if (!seenFolders_.insert({info.st_dev, info.st_ino}).second) {
            return;
        }
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(it->path());
        }
        if (error) {
            result_.problems.push_back("cannot read folder " + folder.string() + ": " +
                                       error.message());
            return;
        }
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            struct stat entryInfo {};
            const bool known = ::stat(entry.c_str(), &entryInfo) == 0;
            if (!known && errno == ENAMETOOLONG && recursive_) {
                // It may be a folder of pictures: passing over it would lose them unsaid.
                result_.problems.push_back(entry.string() + ": " + std::strerror(errno));
            } else if (known && S_ISDIR(entryInfo.st_mode)) {
                if (recursive_) {
                    addFolder(entry, entryInfo);
                }
            } else if (hasImageExtension(entry)) {
                addPath(entry.string());
            }
        }
    }

    bool recursive_;
    CollectedFiles result_;
    std::set<std::pair<dev_t, ino_t>> seenFolders_;
    std::set<fs::path> seenFiles_;
};

} // namespace

CollectedFiles collectImageFiles(const std::vector<std::string>& paths, bool recursive) {
    Collector collector(recursive);
    for (const std::string& path : paths) {
        collector.addGivenPath(path);
    }
    return collector.take();
}

} // namespace pelmora
