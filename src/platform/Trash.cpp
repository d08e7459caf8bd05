#include "platform/Trash.h"

#include "platform/EntryCopy.h"
#include "platform/Exceptions.h"
#include "platform/FileDescriptor.h"
#include "platform/OpenFolder.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace fs = std::filesystem;

namespace {

// "Actor1.png" to "Actor1.999.png": beyond that the trash is full of one name.
constexpr int kMostNames = 999;
constexpr std::string_view kInfoExtension = ".trashinfo";

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw EWriteError(what + " " + path + ": " + std::strerror(error));
}

// URI escaping (RFC 2396), as the trash's Path= wants it: letters, digits, the marks
// -_.!~*'() and '/' stay; every other byte, UTF-8 ones included, is %XX.
std::string uriEscaped(std::string_view path) {
    constexpr std::string_view kKept = "-_.!~*'()/";
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                  (byte >= '0' && byte <= '9');
        if (alphanumeric || kKept.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return escaped;
}

// Local time, as the trash's DeletionDate= wants it: 2026-01-31T12:34:56.
std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&now, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0) {
        throw EWriteError("cannot tell the local time");
    }
    return text;
}

// The absolute path that a restore puts the entry back to.
std::string originalPath(const OpenFolder& folder, const std::string& name) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder.path(), error);
    const fs::path real = fs::weakly_canonical(absolute, error);
    return ((error ? absolute.lexically_normal() : real) / name).string();
}

// "Actor1.png" the first time, then "Actor1.2.png", "Actor1.3.png", ...
std::string numberedName(const std::string& name, int number) {
    if (number == 1) {
        return name;
    }
    const std::size_t dot = name.find_last_of('.');
    const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, stem) + "." + std::to_string(number) + name.substr(stem);
}

// The folder at `path`, made with the folders above it where missing (for this user only,
// as the trash wants them).
std::shared_ptr<const OpenFolder> madeFolder(const fs::path& path) {
    fs::path made;
    for (const fs::path& part : path) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            fail("cannot create the folder", made.string(), errno);
        }
    }
    std::shared_ptr<const OpenFolder> folder = OpenFolder::open(path.string());
    if (folder == nullptr) {
        fail("cannot open the folder", path.string(), errno);
    }
    return folder;
}

// A name in the trash, held from the moment its .trashinfo is made exclusively (that is how
// programs sharing the trash keep from taking one name), and given up again unless kept.
class TrashEntry {
public:
    TrashEntry(const fs::path& trash, const std::string& name)
        : files_(madeFolder(trash / "files")), info_(madeFolder(trash / "info")) {
        for (int number = 1; number <= kMostNames && name_.empty(); ++number) {
            reserve(numberedName(name, number));
        }
        if (name_.empty()) {
            throw EWriteError("the trash holds too many files named " + name);
        }
    }
    ~TrashEntry() {
        if (!kept_) {
            ::unlinkat(info_->fd(), infoName().c_str(), 0);
        }
    }
    TrashEntry(const TrashEntry&) = delete;
    TrashEntry& operator=(const TrashEntry&) = delete;

    const OpenFolder& files() const { return *files_; }
    const std::string& name() const { return name_; }

    // Writes the .trashinfo: where the entry was, and when it was trashed.
    void describe(const std::string& path) {
        const std::string text =
            "[Trash Info]\nPath=" + uriEscaped(path) + "\nDeletionDate=" + localTimeNow() + "\n";
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        int error = writeFully(infoFd_.get(), bytes);
        error = error == 0 && ::fsync(infoFd_.get()) != 0 ? errno : error;
        error = error == 0 ? infoFd_.close() : error;
        if (error != 0) {
            fail("cannot write", info_->pathOf(infoName()), error);
        }
    }
    void keep() { kept_ = true; }

private:
    std::string infoName() const { return name_ + std::string(kInfoExtension); }

    void reserve(const std::string& candidate) {
        const std::string info = candidate + std::string(kInfoExtension);
        UniqueFd fd(
            ::openat(info_->fd(), info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid() && errno == EEXIST) {
            return;
        }
        if (!fd.valid()) {
            fail("cannot create", info_->pathOf(info), errno);
        }
        if (entryExists(files_->fd(), candidate)) {
            // A file left without its description: the name is not free after all.
            ::unlinkat(info_->fd(), info.c_str(), 0);
            return;
        }
        name_ = candidate;
        infoFd_ = std::move(fd);
    }

    std::shared_ptr<const OpenFolder> files_;
    std::shared_ptr<const OpenFolder> info_;
    std::string name_;
    UniqueFd infoFd_;
    bool kept_ = false;
};

} // namespace

fs::path homeTrashFolder() {
    if (std::optional<fs::path> data = absoluteEnvironmentPath("XDG_DATA_HOME")) {
        return *data / "Trash";
    }
    if (std::optional<fs::path> home = absoluteEnvironmentPath("HOME")) {
        return *home / ".local" / "share" / "Trash";
    }
    throw EWriteError("there is no home folder for the trash (neither XDG_DATA_HOME nor HOME "
                      "is set to an absolute path)");
}

std::string copyToTrash(const OpenFolder& folder, const std::string& name) {
    TrashEntry entry(homeTrashFolder(), name);
    entry.describe(originalPath(folder, name));
    copyEntry(folder, name, entry.files(), entry.name());
    entry.keep();
    return entry.files().pathOf(entry.name());
}

} // namespace pelmora
