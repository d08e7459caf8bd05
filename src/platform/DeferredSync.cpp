#include "platform/DeferredSync.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace pelmora {

namespace {

thread_local DeferredSync* inForce = nullptr;

// 0, or the error that kept `path` from reaching the disk; a path that is gone has nothing
// left to sync.
int syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        return errno == ENOENT ? 0 : errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

void syncOrNote(const std::string& path, int flags, std::vector<DeferredSync::Refusal>& refusals) {
    if (const int error = syncPath(path, flags); error != 0) {
        refusals.push_back({path, writeErrorMessage(path, error)});
    }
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

void DeferredSync::committed(const std::string& path) {
    files_.push_back(path);
}

// The files first: on ext4 and the like, the first fsync commits the journal that holds the
// renames of all of them, so the others and the folders then cost little.
std::vector<DeferredSync::Refusal> DeferredSync::syncEach() {
    std::vector<Refusal> refusals;
    std::set<std::string> folders;
    for (const std::string& file : files_) {
        syncOrNote(file, 0, refusals);
        const std::string folder = folderOf(file);
        folders.insert(folder);
        folders.insert(folderOf(folder)); // which may have gained the folder itself
    }
    for (const std::string& folder : folders) {
        syncOrNote(folder, O_DIRECTORY, refusals);
    }
    files_.clear();
    return refusals;
}

void DeferredSync::sync() {
    const std::vector<Refusal> refusals = syncEach();
    if (!refusals.empty()) {
        throw EWriteError(refusals.front().message);
    }
}

} // namespace pelmora
