#pragma once

#include "platform/ByteSink.h"
#include "platform/TemporaryFiles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {

class OpenFolder;

// Writes a file so that it is either replaced as a whole or not at all: the bytes go to a
// temporary file in the target's folder, which commit() flushes to disk and renames over
// the target (under a DeferredSync, it renames at once and the wait for the disk comes at
// the end of the run). Until then any earlier file of that name is untouched; a file that
// is not committed (an exception, a failed write) is removed when this object goes away,
// and on SIGINT, SIGTERM or SIGHUP once removeTemporaryFilesOnTermination() is in force.
// The folder is opened once, when the object is made: the file lands in it even when its
// path leads elsewhere by then.
class AtomicFile : public ByteSink {
public:
    // The file `name` in the open `folder`. Throws EFCreateError naming the target when
    // the folder refuses the temporary file.
    AtomicFile(std::shared_ptr<const OpenFolder> folder, std::string name);
    // The file at the path `target`, in the folder that path names now.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Throws EWriteError naming the target on a failed or short write.
    void write(std::span<const std::uint8_t> bytes) override;
    // Throws EWriteError naming the target when flushing or renaming fails.
    void commit();

    const std::string& target() const { return target_; }

private:
    void createTemporary();
    void releaseLock();
    [[noreturn]] void fail(int error);
    void closeDescriptor();

    std::shared_ptr<const OpenFolder> folder_;
    std::string name_;
    std::string target_; // the folder's path and the name, for messages
    std::string temporary_;
    std::optional<TemporaryFileGuard> guard_; // lets a termination signal remove temporary_
    int fd_ = -1;
    int lockFd_ = -1; // holds the temporary file's flock until it is renamed or removed
    int error_ = 0;   // the first failure; later calls repeat it
};

// Creates or replaces `target` with what `writeTo` writes, through an AtomicFile.
void writeFileAtomically(const std::string& target, const std::function<void(ByteSink&)>& writeTo);
// The same for the file `name` in the open `folder`.
void writeFileAtomically(std::shared_ptr<const OpenFolder> folder, std::string name,
                         const std::function<void(ByteSink&)>& writeTo);
// The same with the whole file's bytes at hand.
void writeFileAtomically(std::shared_ptr<const OpenFolder> folder, std::string name,
                         std::span<const std::uint8_t> bytes);

} // namespace pelmora
