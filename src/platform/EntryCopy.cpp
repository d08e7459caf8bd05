/*
 * Copies one directory entry, a regular file or a symbolic link, into another folder. copyEntry
 * looks at the entry without following links, has copyFile or copyLink build the copy under a
 * temporary name in the target folder, renames it and then syncs that folder. A Copy record
 * carries the two folders and the names to these steps. Failed reads, writes and renames leave as
 * EWriteError, and the temporary name is unlinked on the way out.
 */
#include "platform/EntryCopy.h"

#include "platform/Exceptions.h"
#include "platform/FileDescriptor.h"
#include "platform/OpenFolder.h"
#include "platform/ScopeExit.h"
#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelmora {

namespace {

constexpr std::size_t kChunk = std::size_t(1) << 16;

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw EWriteError(what + " " + path + ": " + std::strerror(error));
}

// Goes by what read returns, not by a size taken beforehand, so the end is wherever the file ends
// at that moment. With full reads, 150000 bytes pass as 65536, 65536 and 18928.
void copyBytes(int in, int out, const std::string& from, const std::string& to) {
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
        const ssize_t got = ::read(in, chunk.data(), chunk.size());
        // A signal came before any byte was read, so repeating the call loses nothing.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail("cannot read", from, errno);
        }
        if (got == 0) {
            return;
        }
        if (const int error = writeFully(out, {chunk.data(), std::size_t(got)}); error != 0) {
            fail("cannot write", to, error);
        }
    }
}

// A copy in the making: the entry `name` of `from`, made in `to` under `temporary`.
struct Copy {
    // References, so the record must not outlive copyEntry's arguments and its local temporary
    // name.
    const OpenFolder& from;
    const std::string& name;
    const OpenFolder& to;
    const std::string& temporary;
    std::string target; // the copy's path when done, for messages
};

void copyFile(const Copy& copy, const struct stat& entry) {
    const std::string source = copy.from.pathOf(copy.name);
    // If the entry has become a symbolic link since copyEntry looked at it, O_NOFOLLOW makes the
    // open fail instead of reading the link's target.
    const UniqueFd in(
        ::openat(copy.from.fd(), copy.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid()) {
        fail("cannot read", source, errno);
    }
    // O_EXCL refuses a name that already exists; mode 0600 keeps the unfinished copy to its owner
    // until fchmod sets the final bits.
    UniqueFd out(::openat(copy.to.fd(), copy.temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid()) {
        fail("cannot write", copy.target, errno);
    }
    copyBytes(in.get(), out.get(), source, copy.target);
    // Like the file it copies, as far as the owner may.
    (void)::fchmod(out.get(), entry.st_mode & 0777);
    // Set after the last write, which would otherwise move the modification time again.
    const struct timespec times[2] = {entry.st_atim, entry.st_mtim};
    (void)::futimens(out.get(), times);
    // Must come before the rename in copyEntry, or the final name could stand for data not yet on
    // disk.
    if (::fsync(out.get()) != 0) {
        fail("cannot write", copy.target, errno);
    }
    // Closed by hand because the destructor discards the error a close can report.
    if (const int error = out.close(); error != 0) {
        fail("cannot write", copy.target, error);
    }
}

void copyLink(const Copy& copy) {
    // readlinkat adds no terminator, so it is offered one byte less than the buffer holds and the
    // '\0' always fits.
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t size =
        ::readlinkat(copy.from.fd(), copy.name.c_str(), target.data(), target.size() - 1);
    if (size < 0) {
        fail("cannot read", copy.from.pathOf(copy.name), errno);
    }
    target[std::size_t(size)] = '\0';
    if (::symlinkat(target.data(), copy.to.fd(), copy.temporary.c_str()) != 0) {
        fail("cannot write", copy.target, errno);
    }
}

} // namespace

void copyEntry(const OpenFolder& from, const std::string& name, const OpenFolder& to,
               const std::string& as) {
    struct stat entry {};
    if (::fstatat(from.fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        fail("cannot read", from.pathOf(name), errno);
    }
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
        throw EWriteError(from.pathOf(name) + " is neither a file nor a symbolic link");
    }
    sweepStaleTemporaryFiles(to);
    const std::string temporary = temporaryFileName();
    const TemporaryFileGuard guard(to.fd(), temporary);
    bool renamed = false;
    // Declared after `guard`, so it runs before `guard` is destroyed.
    const ScopeExit removeTemporary([&] {
        if (!renamed) {
            ::unlinkat(to.fd(), temporary.c_str(), 0);
        }
    });
    const Copy copy{from, name, to, temporary, to.pathOf(as)};
    if (S_ISLNK(entry.st_mode)) {
        copyLink(copy);
    } else {
        copyFile(copy, entry);
    }
    if (::renameat(to.fd(), temporary.c_str(), to.fd(), as.c_str()) != 0) {
        fail("cannot write", copy.target, errno);
    }
    // Set before the folder is synced: from here on the entry is called `as`, and the branch below
    // removes it under that name.
    renamed = true;
    if (::fsync(to.fd()) != 0) {
        // Saved because unlinkat may overwrite errno.
        const int error = errno;
        ::unlinkat(to.fd(), as.c_str(), 0);
        fail("cannot write", copy.target, error);
    }
}

} // namespace pelmora
