#pragma once

namespace pelmora {

// What a run does where an output would replace a file that the project held before the
// run (an output of the same run is no such file: the later source simply wins).
enum class TExistingFiles {
    replace, // writes over it, as cp does
    keep,    // leaves it as it is and does not import the source
    trash,   // puts a copy in the user's trash first, from where a file manager restores it
};

constexpr bool isExistingFilesChoice(TExistingFiles choice) {
    return choice == TExistingFiles::replace || choice == TExistingFiles::keep ||
           choice == TExistingFiles::trash;
}

} // namespace pelmora
