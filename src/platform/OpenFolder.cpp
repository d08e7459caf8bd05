/*
 * Opens or creates directories and hands each out as a shared, immutable object that owns its
 * descriptor. The factory functions make the system calls, and adopt turns the resulting
 * descriptor into an object, or into a null pointer if it is negative. A folder opened in another
 * holds a shared pointer to it, so the parent's descriptor stays open at least as long as the
 * child.
 */
#include "platform/OpenFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

// O_DIRECTORY makes opening a plain file fail; O_CLOEXEC keeps the descriptor out of programs
// started by exec.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

OpenFolder::OpenFolder(int fd, std::string path, std::shared_ptr<const OpenFolder> parent)
    : fd_(fd), path_(std::move(path)), parent_(std::move(parent)) {
    // Device and inode are read from the descriptor, so they belong to the folder opened even if
    // its path now leads elsewhere.
    struct stat info {};
    if (::fstat(fd_, &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
}

OpenFolder::~OpenFolder() {
    ::close(fd_);
}

std::shared_ptr<const OpenFolder> OpenFolder::adopt(int fd, std::string path,
                                                    std::shared_ptr<const OpenFolder> parent) {
    if (fd < 0) {
        return nullptr;
    }
    try {
        return std::shared_ptr<const OpenFolder>(
            new OpenFolder(fd, std::move(path), std::move(parent)));
    } catch (...) {
        ::close(fd);
        throw;
    }
}

std::shared_ptr<const OpenFolder> OpenFolder::open(const std::string& path) {
    return adopt(::open(path.c_str(), kFolderFlags), path, nullptr);
}

std::shared_ptr<const OpenFolder> OpenFolder::openIn(std::shared_ptr<const OpenFolder> parent,
                                                     const std::string& name) {
    std::string path = parent->pathOf(name); // before the call whose errno counts
    const int fd = ::openat(parent->fd(), name.c_str(), kFolderFlags);
    return adopt(fd, std::move(path), std::move(parent));
}

std::shared_ptr<const OpenFolder> OpenFolder::makeIn(std::shared_ptr<const OpenFolder> parent,
                                                     const std::string& name) {
    std::string path = parent->pathOf(name);
    // EEXIST goes on to the open below, which refuses a plain file or a symbolic link of that
    // name.
    if (::mkdirat(parent->fd(), name.c_str(), 0777) != 0 && errno != EEXIST) {
        return nullptr;
    }
    const int fd = ::openat(parent->fd(), name.c_str(), kFolderFlags | O_NOFOLLOW);
    return adopt(fd, std::move(path), std::move(parent));
}

std::string OpenFolder::pathOf(std::string_view name) const {
    return (std::filesystem::path(path_) / name).string();
}

} // namespace pelmora
