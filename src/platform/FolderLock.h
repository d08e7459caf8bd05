#pragma once

#include <string>

namespace pelmora {

// An advisory lock on a folder (flock on the folder itself), held from a successful take()
// until the object goes. Programs that take it on one folder run there one at a time; on
// file systems without such locks, or on a folder that cannot be opened, take() succeeds at
// once and nothing is held.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True once the lock is held; false while another process holds it. Never waits.
    bool take();

private:
    int fd_ = -1;
};

} // namespace pelmora
