#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pelmora {

// A folder held open, so that files are made in it by name whatever happens to its path
// meanwhile: a folder renamed, or swapped for a symbolic link to another place, is not
// followed.
class OpenFolder {
public:
    // Opens the folder at `path`, following symbolic links. Null, with errno set, when
    // that fails.
    static std::shared_ptr<const OpenFolder> open(const std::string& path);
    // Opens the folder `name` in `parent`, following a symbolic link in its place. Null,
    // with errno set, when that fails.
    static std::shared_ptr<const OpenFolder> openIn(std::shared_ptr<const OpenFolder> parent,
                                                    const std::string& name);
    // Makes the folder `name` in `parent` unless it is there, and opens it; a symbolic link
    // in its place is not followed (ELOOP). Null, with errno set, when that fails.
    static std::shared_ptr<const OpenFolder> makeIn(std::shared_ptr<const OpenFolder> parent,
                                                    const std::string& name);

    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int fd() const { return fd_; }
    // The path it was opened by, for messages.
    const std::string& path() const { return path_; }
    // The path of the entry `name` in it, for messages.
    std::string pathOf(std::string_view name) const;
    // The folder it was opened in, when it was opened that way.
    const OpenFolder* parent() const { return parent_.get(); }
    // Two OpenFolders are the same folder when these agree.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

private:
    OpenFolder(int fd, std::string path, std::shared_ptr<const OpenFolder> parent);
    static std::shared_ptr<const OpenFolder> adopt(int fd, std::string path,
                                                   std::shared_ptr<const OpenFolder> parent);

    int fd_;
    std::string path_;
    std::shared_ptr<const OpenFolder> parent_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace pelmora
