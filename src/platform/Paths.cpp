/*
 * Splits and trims paths as text, reads paths from the environment and finds directory entries,
 * with or without regard to letter case. The text functions do not touch the disk. The two lookups
 * that ignore case hand their work to a FolderIndex made for that one call.
 */
#include "platform/Paths.h"

#include "platform/FolderIndex.h"
#include "platform/Text.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace pelmora {

namespace fs = std::filesystem;

// Only one slash goes: "a//" becomes "a/". An empty path stays empty.
std::string withoutTrailingDelimiter(std::string path) {
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// A trailing slash counts: the folder of "a/b/" is "a/b", that of "a/b" is "a".
std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string lastPathComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<fs::path> absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An empty value is refused here too, as its first character is the terminator.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

bool entryExists(int folderFd, const std::string& name) {
    struct stat entry {};
    // Any failure of the call counts as no entry, not just a missing name.
    return ::fstatat(folderFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

// One lookup reads the folder at most once, like a run's index of it.
std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name,
                                         EntryKind kind) {
    return FolderIndex().find(folder, name, kind);
}

fs::path resolveIgnoringCase(const fs::path& base, const std::vector<std::string>& components) {
    return FolderIndex().resolve(base, components);
}

} // namespace pelmora
