#pragma once

#include "platform/Paths.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

// The names in folders, each folder read once and then kept up to date by its user, so
// that a run writing thousands of files into one folder finds names in it without reading
// it again for each file. Entries made by others meanwhile are seen only under their exact
// names. Not for use from several threads at once.
class FolderIndex {
public:
    // Like findIgnoringCase: an exact match wins, otherwise the first entry of `kind` that
    // differs only in ASCII letter case.
    std::optional<std::filesystem::path> find(const std::filesystem::path& folder,
                                              std::string_view name, EntryKind kind);
    // Like resolveIgnoringCase, through find().
    std::filesystem::path resolve(const std::filesystem::path& base,
                                  const std::vector<std::string>& components);
    // The entries of `folder` named `name` ignoring case, in the folder's order.
    const std::vector<std::string>& namesLike(const std::filesystem::path& folder,
                                              std::string_view name);
    // `path` exists now (its user made it).
    void added(const std::filesystem::path& path);

private:
    using Names = std::unordered_map<std::string, std::vector<std::string>>; // by lower case
    Names& namesOf(const std::filesystem::path& folder);

    std::map<std::filesystem::path, Names> folders_;
};

} // namespace pelmora
