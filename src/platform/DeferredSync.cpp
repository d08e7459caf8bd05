#include "platform/DeferredSync.h"

#include "platform/Exceptions.h"
#include "platform/OpenFolder.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace pelmora {

namespace {

thread_local DeferredSync* inForce = nullptr;

// 0, or the error that kept the entry `name` of the folder `folderFd` from reaching the
// disk; an entry that is gone has nothing left to sync.
int syncEntry(int folderFd, const std::string& name, int flags) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        return errno == ENOENT ? 0 : errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

void noteRefusal(int error, const std::string& path, std::vector<DeferredSync::Refusal>& refusals) {
    if (error != 0) {
        refusals.push_back({path, writeErrorMessage(path, error)});
    }
}

int syncFolder(const OpenFolder& folder) {
    return ::fsync(folder.fd()) == 0 ? 0 : errno;
}

} // namespace

DeferredSync::DeferredSync() : previous_(inForce) {
    inForce = this;
}

DeferredSync::~DeferredSync() {
    inForce = previous_;
    try {
        sync();
    } catch (...) {
        // The files stay as written; only their durability is unconfirmed.
    }
}

DeferredSync* DeferredSync::current() {
    return inForce;
}

void DeferredSync::committed(const std::shared_ptr<const OpenFolder>& folder,
                             const std::string& name) {
    const auto kept = folders_.try_emplace({folder->device(), folder->inode()}, folder).first;
    files_.push_back({kept->second.get(), name});
}

// The files first: on ext4 and the like, the first fsync commits the journal that holds the
// renames of all of them, so the others and the folders then cost little.
std::vector<DeferredSync::Refusal> DeferredSync::syncEach() {
    std::vector<Refusal> refusals;
    // Whatever took a file's place since is not ours to open: a link is not followed, and
    // a pipe does not keep the run waiting.
    for (const File& file : files_) {
        noteRefusal(syncEntry(file.folder->fd(), file.name, O_NOFOLLOW | O_NONBLOCK),
                    file.folder->pathOf(file.name), refusals);
    }
    // Each folder's parent too, which may have gained the folder itself.
    std::set<const OpenFolder*> openParents;
    std::set<std::string> parentPaths;
    for (const auto& [identity, folder] : folders_) {
        noteRefusal(syncFolder(*folder), folder->path(), refusals);
        if (folder->parent() != nullptr) {
            openParents.insert(folder->parent());
        } else {
            parentPaths.insert(folderOf(folder->path()));
        }
    }
    for (const OpenFolder* parent : openParents) {
        noteRefusal(syncFolder(*parent), parent->path(), refusals);
    }
    for (const std::string& parent : parentPaths) {
        noteRefusal(syncEntry(AT_FDCWD, parent, O_DIRECTORY), parent, refusals);
    }
    files_.clear();
    folders_.clear();
    return refusals;
}

void DeferredSync::sync() {
    const std::vector<Refusal> refusals = syncEach();
    if (!refusals.empty()) {
        throw EWriteError(refusals.front().message);
    }
}

} // namespace pelmora
