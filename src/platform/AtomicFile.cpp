#include "platform/AtomicFile.h"

#include "platform/DeferredSync.h"
#include "platform/Exceptions.h"
#include "platform/FileDescriptor.h"
#include "platform/OpenFolder.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

[[noreturn]] void throwCreateError(const std::string& target, int error) {
    throw EFCreateError(
        formatText("Datei %s kann nicht erstellt werden. %s", {target, std::strerror(error)}));
}

std::shared_ptr<const OpenFolder> folderOfOrThrow(const std::string& target) {
    std::shared_ptr<const OpenFolder> folder = OpenFolder::open(folderOf(target));
    if (folder == nullptr) {
        throwCreateError(target, errno);
    }
    return folder;
}

// A replaced file keeps its permissions; a new one gets the usual ones (0666 less umask).
// Only a regular file in the folder itself counts, not what a link there points at (a file
// anywhere, with any mode), and no set-id bit is ever taken over.
void keepModeOf(const OpenFolder& folder, const std::string& name, int fd) {
    struct stat existing {};
    if (::fstatat(folder.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode)) {
        (void)::fchmod(fd, existing.st_mode & 0777);
    }
}

} // namespace

AtomicFile::AtomicFile(std::shared_ptr<const OpenFolder> folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), target_(folder_->pathOf(name_)) {
    createTemporary();
}

AtomicFile::AtomicFile(const std::string& target)
    : folder_(folderOfOrThrow(target)), name_(lastPathComponent(target)), target_(target) {
    createTemporary();
}

void AtomicFile::createTemporary() {
    sweepStaleTemporaryFiles(*folder_);
    const int folder = folder_->fd();
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryFileName();
        guard_.emplace(folder, temporary_);
        fd_ = ::openat(folder, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporary_.clear();
            guard_.reset();
            throwCreateError(target_, error);
        }
    }
    keepModeOf(*folder_, name_, fd_);
    // The sweep of another run, maybe in another container or on another machine, leaves a
    // file alone while someone holds its lock. A second descriptor keeps it from the
    // close, which must come before the rename, to the rename.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    }
}

AtomicFile::~AtomicFile() {
    closeDescriptor();
    if (!temporary_.empty()) {
        ::unlinkat(folder_->fd(), temporary_.c_str(), 0);
    }
    releaseLock();
}

void AtomicFile::releaseLock() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void AtomicFile::closeDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void AtomicFile::fail(int error) {
    if (error_ == 0) {
        error_ = error;
    }
    throwWriteError(target_, error_);
}

void AtomicFile::write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0 || fd_ < 0) {
        fail(EBADF);
    }
    if (const int error = writeFully(fd_, bytes); error != 0) {
        fail(error);
    }
}

// Under a DeferredSync the disk is waited for once at the end of the run; the write-back
// starts now, so that little is left for then.
void AtomicFile::commit() {
    if (error_ != 0 || fd_ < 0) {
        fail(EBADF);
    }
    DeferredSync* const deferred = DeferredSync::current();
    if (deferred != nullptr) {
        (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    } else if (::fsync(fd_) != 0) {
        fail(errno);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        fail(errno);
    }
    const int folder = folder_->fd();
    if (::renameat(folder, temporary_.c_str(), folder, name_.c_str()) != 0) {
        fail(errno);
    }
    temporary_.clear();
    guard_.reset();
    releaseLock();
    if (deferred != nullptr) {
        deferred->committed(folder_, name_);
    } else {
        (void)::fsync(folder);
    }
}

namespace {

void writeAndCommit(AtomicFile& file, const std::function<void(ByteSink&)>& writeTo) {
    writeTo(file);
    file.commit();
}

} // namespace

void writeFileAtomically(const std::string& target, const std::function<void(ByteSink&)>& writeTo) {
    AtomicFile file(target);
    writeAndCommit(file, writeTo);
}

void writeFileAtomically(std::shared_ptr<const OpenFolder> folder, std::string name,
                         const std::function<void(ByteSink&)>& writeTo) {
    AtomicFile file(std::move(folder), std::move(name));
    writeAndCommit(file, writeTo);
}

void writeFileAtomically(std::shared_ptr<const OpenFolder> folder, std::string name,
                         std::span<const std::uint8_t> bytes) {
    writeFileAtomically(std::move(folder), std::move(name),
                        [bytes](ByteSink& file) { file.write(bytes); });
}

} // namespace pelmora
