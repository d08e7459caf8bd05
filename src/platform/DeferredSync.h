#pragma once

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace pelmora {

class OpenFolder;

// Makes the files that AtomicFile commits on this thread durable together rather than one by
// one. While a DeferredSync is in force, a commit starts writing the file out and renames
// it into place without waiting for the disk: it is complete at once for every reader, and
// sync() then waits until it and the folders holding it are on disk. Waiting once per run
// instead of once per file saves most of the time a small file costs.
class DeferredSync {
public:
    // A file or folder that did not reach the disk, and the message saying why.
    struct Refusal {
        std::string path;
        std::string message;
    };

    DeferredSync();
    // Syncs what is still pending, quietly: the run that failed reports its own error.
    ~DeferredSync();
    DeferredSync(const DeferredSync&) = delete;
    DeferredSync& operator=(const DeferredSync&) = delete;

    // Waits until every file committed meanwhile is on disk, with its folder and that
    // folder's parent. Throws EWriteError naming the first file or folder the disk refused;
    // a file removed since it was written is skipped.
    void sync();
    // Waits like sync(), but past every refusal: each file and folder the disk refused.
    std::vector<Refusal> syncEach();

    // The one in force on this thread, if any.
    static DeferredSync* current();
    // Called by AtomicFile::commit for each file it renamed into place: `name` in `folder`.
    void committed(const std::shared_ptr<const OpenFolder>& folder, const std::string& name);

private:
    struct File {
        const OpenFolder* folder; // one of folders_
        std::string name;
    };

    // One open folder for each folder written into, however many times it was opened.
    std::map<std::pair<dev_t, ino_t>, std::shared_ptr<const OpenFolder>> folders_;
    std::vector<File> files_;
    DeferredSync* previous_;
};

} // namespace pelmora
