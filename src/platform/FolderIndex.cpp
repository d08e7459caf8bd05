/*
 * Finds names in folders ignoring ASCII letter case, from listings kept in memory. namesOf lists a
 * folder on first use and groups its names by lower-case form; namesLike, find and resolve build
 * on that, and added() enters new names into listings already made.
 */
#include "platform/FolderIndex.h"

#include "platform/Text.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace pelmora {

namespace {

bool isKind(const fs::path& path, EntryKind kind) {
    std::error_code ec;
    return kind == EntryKind::file ? fs::is_regular_file(path, ec) : fs::is_directory(path, ec);
}

} // namespace

FolderIndex::Names& FolderIndex::namesOf(const fs::path& folder) {
    // The key is the path as spelled, so "a/b" and "a/./b" get separate listings.
    auto [it, added] = folders_.try_emplace(folder);
    if (added) {
        std::error_code ec; // a folder that cannot be read has no names
        for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end;
             entry.increment(ec)) {
            const std::string name = entry->path().filename().string();
            it->second[asciiLower(name)].push_back(name);
        }
    }
    return it->second;
}

const std::vector<std::string>& FolderIndex::namesLike(const fs::path& folder,
                                                       std::string_view name) {
    // A name not found gets an empty list under its key, so there is something to refer to;
    // added() may fill it later.
    return namesOf(folder)[asciiLower(name)];
}

std::optional<fs::path> FolderIndex::find(const fs::path& folder, std::string_view name,
                                          EntryKind kind) {
    // Only a single plain name is looked up; ".." or a name with a slash would lead out of
    // `folder`.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path exact = folder / fs::path(std::string(name));
    if (isKind(exact, kind)) {
        return exact;
    }
    for (const std::string& candidate : namesLike(folder, name)) {
        // The listing does not record kinds, and an entry may have gone since, so the disk is
        // asked.
        if (isKind(folder / candidate, kind)) {
            return folder / candidate;
        }
    }
    return std::nullopt;
}

fs::path FolderIndex::resolve(const fs::path& base, const std::vector<std::string>& components) {
    fs::path result = base;
    bool found = true;
    for (const std::string& component : components) {
        std::optional<fs::path> match;
        if (found) {
            match = find(result, component, EntryKind::folder);
            if (!match) {
                match = find(result, component, EntryKind::file);
            }
        }
        // After the first miss the remaining components are appended as given, without listing
        // folders that do not exist.
        found = match.has_value();
        result = found ? *match : result / component;
    }
    return result;
}

void FolderIndex::added(const fs::path& path) {
    const auto folder = folders_.find(path.parent_path());
    if (folder == folders_.end()) {
        return; // read in full when first needed
    }
    const std::string name = path.filename().string();
    std::vector<std::string>& names = folder->second[asciiLower(name)];
    // Reporting the same path again, as after overwriting a file, adds no duplicate.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

} // namespace pelmora
