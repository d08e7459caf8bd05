#pragma once

#include <string>
#include <vector>

namespace pelmora {

// The image files a command line names, and what could not be looked at.
struct CollectedFiles {
    std::vector<std::string> files;
    std::vector<std::string> problems;             // one message per path or folder that failed
    std::vector<std::string> foldersWithoutImages; // folders named on the command line
};

// Expands the command line's paths in order: a folder gives its files with a registered
// image extension, sorted by name (with sub-folders when `recursive`); a file is kept as
// given. Each folder is read once however many links lead to it, and each file is listed
// once however many paths reach it. Missing paths, unreadable folders and files that are
// not regular files are reported instead of listed, and a folder of the command line that
// gives no file at all is named.
CollectedFiles collectImageFiles(const std::vector<std::string>& paths, bool recursive);

} // namespace pelmora
