#pragma once

#include "support/ScopedEnv.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// What a .trashinfo file says, read as a file manager's "Restore" reads it.
struct TrashInfo {
    std::string escapedPath;  // Path= as written
    std::string path;         // the same with its %XX escapes decoded
    std::string deletionDate; // DeletionDate=, when it has the form 2026-01-31T12:34:56
};

// Reads `infoFile`; the fields stay empty where it lacks them or has another layout.
TrashInfo readTrashInfo(const std::filesystem::path& infoFile);

// The user's trash for one test: $XDG_DATA_HOME points into the test's folder `dataHome`
// while the object lives.
class TestTrash {
public:
    explicit TestTrash(const std::filesystem::path& dataHome)
        : env_("XDG_DATA_HOME", dataHome.c_str()), folder_(dataHome / "Trash") {}

    std::filesystem::path files() const { return folder_ / "files"; }
    std::filesystem::path info() const { return folder_ / "info"; }
    // The names in files/ and in info/, each sorted; none where the folder is missing.
    std::vector<std::string> fileNames() const;
    std::vector<std::string> infoNames() const;
    // The .trashinfo of the file `name` in files/.
    TrashInfo infoOf(const std::string& name) const;

private:
    ScopedEnv env_;
    std::filesystem::path folder_;
};

} // namespace pelmora::test
