#include "platform/TemporaryFiles.h"

#include "platform/OpenFolder.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelmora {

namespace {

constexpr const char* kPrefix = ".pelmora-";
constexpr const char* kSuffix = ".tmp";
constexpr time_t kYoungest = 60; // seconds; younger files may still be written
constexpr time_t kOldest = 3600; // seconds; older ones are leftovers whoever made them

// Fixed storage, so that a signal handler reads it without allocating or locking.
constexpr std::size_t kSlots = 64;
constexpr std::size_t kMaxName = 64;
enum SlotState : int { kFree, kFilling, kLive };
std::array<std::atomic<int>, kSlots> slotStates{};
std::array<int, kSlots> slotFolders{};
std::array<std::array<char, kMaxName>, kSlots> slotNames{};

void removeLiveFiles() {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (slotStates[i].load() == kLive) {
            ::unlinkat(slotFolders[i], slotNames[i].data(), 0);
        }
    }
}

extern "C" void onTermination(int signal) {
    const int savedErrno = errno;
    removeLiveFiles();
    errno = savedErrno;
    // The handler was reset to the default action on entry, so this ends the process.
    ::raise(signal);
}

// The process id inside one of our temporary names, or 0 when the name is not ours.
pid_t ownerOf(const std::string& name) {
    const std::size_t prefix = std::strlen(kPrefix);
    if (name.rfind(kPrefix, 0) != 0 || name.size() <= prefix + std::strlen(kSuffix) ||
        name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) != 0) {
        return 0;
    }
    pid_t pid = 0;
    std::size_t i = prefix;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 10000000; ++i) {
        pid = pid * 10 + (name[i] - '0');
    }
    return i < name.size() && name[i] == '-' ? pid : 0;
}

bool processIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Exclusive probes: any holder, a shared one too, of an flock or a POSIX record lock (which
// other programs, and flock on some network file systems, take) keeps the file.
bool heldByAnyone(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return true;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK; // conflicts with every lock
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 || ::fcntl(fd, F_GETLK, &probe) == 0) {
        return probe.l_type != F_UNLCK;
    }
    return false;
}

// A live writer holds its file's lock; a process id means nothing in another PID namespace
// or on another machine, so it only speeds up the removal of files nobody holds. Where
// locks are not kept, the age is the guard: no write lasts a minute, none an hour. A young
// file is not even probed: a writer taking its lock at that moment would go on without one.
bool isLeftover(int folderFd, const char* name, pid_t owner) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const time_t age = ::time(nullptr) - info.st_mtime;
    if (age < kYoungest || (age < kOldest && (owner == ::getpid() || !processIsGone(owner)))) {
        return false;
    }
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool held = heldByAnyone(fd);
    ::close(fd);
    return !held;
}

} // namespace

std::string temporaryFileName() {
    static std::atomic<unsigned> counter{0};
    return kPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kSuffix;
}

void sweepStaleTemporaryFiles(const OpenFolder& folder) {
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert({folder.device(), folder.inode()}).second) {
            return;
        }
    }
    // A descriptor of its own, so that the listing starts at the beginning.
    const int listed = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return; // a folder that cannot be read has nothing to sweep
    }
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = ownerOf(entry->d_name);
        if (owner > 0 && isLeftover(folder.fd(), entry->d_name, owner)) {
            ::unlinkat(folder.fd(), entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

TemporaryFileGuard::TemporaryFileGuard(int folderFd, const std::string& name) {
    if (name.size() >= kMaxName) {
        return;
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slotStates[i].compare_exchange_strong(expected, kFilling)) {
            slotFolders[i] = folderFd;
            std::memcpy(slotNames[i].data(), name.c_str(), name.size() + 1);
            slotStates[i].store(kLive);
            slot_ = int(i);
            return;
        }
    }
}

TemporaryFileGuard::~TemporaryFileGuard() {
    if (slot_ >= 0) {
        slotStates[std::size_t(slot_)].store(kFree);
    }
}

void removeTemporaryFilesOnTermination() {
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace pelmora
