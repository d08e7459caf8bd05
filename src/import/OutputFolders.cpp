/*
 * Keeps the project folder and its category folders open for a run, so that they are reached
 * through handles instead of by path each time. The constructor opens the category folders; of
 * returns a handle and makes the folder first if there is none or it has been removed since.
 */
#include "import/OutputFolders.h"

#include "platform/Exceptions.h"
#include "platform/FolderIndex.h"
#include "platform/OpenFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace pelmora {

namespace {

bool isRemoved(const OpenFolder& folder) {
    struct stat info {};
    // A removed folder can still be open, but its link count is then 0. If fstat fails, the folder
    // counts as present.
    return ::fstat(folder.fd(), &info) == 0 && info.st_nlink == 0;
}

// Why the folder `name` of `parent` could be neither made nor opened.
[[noreturn]] void throwCannotCreate(const OpenFolder& parent, const std::string& name, int error) {
    std::string reason = std::strerror(error);
    struct stat entry {};
    // Looks at the entry itself without following a link, so a link to a folder is reported as a
    // link.
    if (::fstatat(parent.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(entry.st_mode)) {
        // A link to a folder counts only when it was there before the run.
        reason = S_ISLNK(entry.st_mode) ? "a symbolic link is in its place"
                                        : "a file of that name is in its place";
    }
    throw EWriteError("Cannot create the folder " + parent.pathOf(name) + ": " + reason);
}

} // namespace

OutputFolders::OutputFolders(const std::string& projectFolder, FolderIndex& index)
    : projectFolder_(projectFolder), index_(index), project_(OpenFolder::open(projectFolder)) {
    if (project_ == nullptr) {
        throw EWriteError("Cannot open the folder " + projectFolder + ": " + std::strerror(errno));
    }
    for (const TImgType category : inTableOrder(kProjectImgTypes)) {
        categories_[std::size_t(category)] = OpenFolder::openIn(project_, folderName(category));
    }
}

OutputFolders::~OutputFolders() = default;

std::string OutputFolders::folderName(TImgType category) const {
    // Only the last part of the path is kept, because folders are opened and made relative to
    // project_.
    return index_.resolve(projectFolder_, {std::string(imgTypeFolder(category))})
        .filename()
        .string();
}

const std::shared_ptr<const OpenFolder>& OutputFolders::of(TImgType category) {
    // A reference to the slot, so a newly made folder is stored for later calls.
    std::shared_ptr<const OpenFolder>& folder = categories_.at(std::size_t(category));
    if (folder == nullptr || isRemoved(*folder)) {
        const std::string name = folderName(category);
        folder = OpenFolder::makeIn(project_, name);
        if (folder == nullptr) {
            throwCannotCreate(*project_, name, errno);
        }
    }
    return folder;
}

} // namespace pelmora
