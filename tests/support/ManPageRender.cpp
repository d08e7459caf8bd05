/*
 * Finds man and groff on PATH and runs them on one page three times: twice for warnings, once for
 * its text. A failure or warning from one run does not stop the others, and the result gathers
 * what all three reported.
 */
#include "support/ManPageRender.h"

#include "support/ProgramRun.h"
#include "support/ScopedEnv.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pelmora::test {

namespace {

// Tries the PATH folders in order and returns the first executable match, or an empty string.
std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const fs::path candidate = fs::path(rest.substr(0, end)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        // Drops the folder and its colon: "/usr/bin:/bin" has its colon at 8, so 9 characters go.
        // The last folder has no colon, and min keeps the removal within the text.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return {};
}

} // namespace

bool manToolsInstalled() {
    return !onPath("man").empty() && !onPath("groff").empty();
}

RenderedManPage renderManPage(const fs::path& page, const fs::path& scratch) {
    const ScopedEnv locale("LC_ALL", "C.UTF-8");
    const ScopedEnv plain("MAN_KEEP_FORMATTING", nullptr);
    RenderedManPage rendered;
    // Held in an optional so that the width can be replaced between runs; emplace destroys the old
    // setting before making the new one.
    std::optional<ScopedEnv> width;
    width.emplace("MANWIDTH", "80");
    const RunResult lintianWay = runProgram(
        onPath("man"), {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page}, scratch);
    const RunResult strict = runProgram(onPath("groff"), {"-man", "-ww", "-z", page}, scratch);
    // Lines long enough that no word is hyphenated where the text is searched.
    width.emplace("MANWIDTH", "1000");
    const RunResult text = runProgram(onPath("man"), {"-l", page}, scratch);
    rendered.failed = lintianWay.status != 0 || strict.status != 0 || text.status != 0;
    rendered.warnings = lintianWay.err + strict.err + text.err;
    rendered.text = oneSpaced(text.out);
    return rendered;
}

std::string oneSpaced(std::string_view text) {
    std::string spaced;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank is only noted here and written before the next visible character, so none
            // leads or trails: " a \n b " becomes "a b".
            blank = !spaced.empty();
            continue;
        }
        if (blank) {
            spaced += ' ';
            blank = false;
        }
        spaced += c;
    }
    return spaced;
}

} // namespace pelmora::test
