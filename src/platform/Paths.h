#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Removes one trailing '/' from a folder path; the root "/" stays as it is.
std::string withoutTrailingDelimiter(std::string path);

// The folder that holds `path`; "." for a bare name.
std::string folderOf(const std::string& path);

// The text after the last '/' of a path.
std::string lastPathComponent(std::string_view path);

// The value of the environment variable `name` where it is an absolute path; relative paths
// are not taken, as the XDG base directories ask.
std::optional<std::filesystem::path> absoluteEnvironmentPath(const char* name);

// Whether the folder open as `folderFd` (AT_FDCWD: the working folder) has an entry `name`
// of any kind; a symbolic link counts itself, wherever it leads.
bool entryExists(int folderFd, const std::string& name);

enum class EntryKind { file, folder };

// Finds an entry of `folder` named `name` the way the game and its editor see it: ignoring
// ASCII letter case. An exact match wins; otherwise the first entry that differs only in
// case. Entries of the other kind (a folder named RPG_RT.ini) do not count.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder,
                                                      std::string_view name, EntryKind kind);

// Walks `components` down from `base`, taking at each step the existing entry that matches
// ignoring case; a component with no such entry is kept as given, and so is the rest.
std::filesystem::path resolveIgnoringCase(const std::filesystem::path& base,
                                          const std::vector<std::string>& components);

} // namespace pelmora
