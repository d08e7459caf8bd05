/*
 * Builds small game project folders on disk for the tests, from settings text and prebuilt program
 * files; failures throw, so a test can't go on with half a project.
 */
#include "ProjectFolders.h"

#include <fstream>
#include <stdexcept>

namespace pelmora::test {

namespace fs = std::filesystem;

fs::path testProgram(const std::string& name) {
    return fs::path(PELMORA_TEST_PROGRAMS_DIR) / name;
}

void writeText(const fs::path& file, const std::string& text) {
    // Binary mode keeps line ends and non-UTF-8 bytes exactly as given.
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string titleIni(const std::string& title) {
    return "[RPG_RT]\r\nGameTitle=" + title + "\r\nMapEditMode=2\r\n";
}

void makeProject(const fs::path& folder, const std::string& ini,
                 const std::optional<std::string>& program) {
    fs::create_directories(folder);
    writeText(folder / "RPG_RT.ini", ini);
    if (program) {
        fs::copy_file(testProgram(*program), folder / "RPG_RT.exe");
    }
}

} // namespace pelmora::test
