#include "platform/AtomicFile.h"

#include "platform/DeferredSync.h"
#include "platform/Exceptions.h"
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

// A replaced file keeps its permissions; a new one gets the usual ones (0666 less umask).
void keepModeOf(const std::string& target, int fd) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        (void)::fchmod(fd, existing.st_mode & 07777);
    }
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    sweepStaleTemporaryFiles(folderOf(target_));
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryFileName(folderOf(target_));
        guard_.emplace(temporary_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporary_.clear();
            guard_.reset();
            throw EFCreateError(formatText("Datei %s kann nicht erstellt werden. %s",
                                           {target_, std::strerror(error)}));
        }
    }
    keepModeOf(target_, fd_);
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
        ::unlink(temporary_.c_str());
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
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that stores nothing without an error would loop for ever.
            fail(written < 0 ? errno : ENOSPC);
        }
        bytes = bytes.subspan(std::size_t(written));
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
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
    }
    temporary_.clear();
    guard_.reset();
    releaseLock();
    if (deferred != nullptr) {
        deferred->committed(target_);
    } else {
        syncFolder(folderOf(target_));
    }
}

void writeFileAtomically(const std::string& target, const std::function<void(ByteSink&)>& writeTo) {
    AtomicFile file(target);
    writeTo(file);
    file.commit();
}

} // namespace pelmora
