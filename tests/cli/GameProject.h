#pragma once

#include "ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelmora::test {

// Root reads everything, so tests of unreadable files run the program as another user, who must
// still reach the temporary folder.
inline void openToOthers(const std::filesystem::path& folder) {
    std::filesystem::permissions(
        folder, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
}

// A fresh game project and an empty folder for sources in a temporary folder, and the
// real pelmora-import to run on them.
class GameProject : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(source);
        std::filesystem::create_directory(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Test\r\n";
    }

    ChildOutcome run(std::vector<std::string> args, const ChildSetup& setup = {}) const {
        args.insert(args.begin(), {"--project", project.string()});
        return runChild(PELMORA_IMPORT_PROGRAM, args, setup);
    }

    // The hidden temporary files left in a folder of the project.
    std::vector<std::string> leftovers(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(project / folder, ignored)) {
            if (entry.path().filename().string().rfind(".", 0) == 0) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TempDir temp;
    std::filesystem::path project = temp.path() / "Game";
    std::filesystem::path source = temp.path() / "src";
};

} // namespace pelmora::test
