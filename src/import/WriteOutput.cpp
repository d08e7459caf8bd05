/*
 * Writes finished bytes to disk, making the folder first because the atomic write puts its
 * temporary file there.
 */
#include "import/WriteOutput.h"

#include "import/OutputPath.h"
#include "platform/AtomicFile.h"

#include <filesystem>

namespace pelmora {

void writeOutputFile(const std::string& outputFile, std::span<const std::uint8_t> bytes) {
    createFolder(std::filesystem::path(outputFile).parent_path().string());
    writeFileAtomically(outputFile, [&](ByteSink& file) { file.write(bytes); });
}

} // namespace pelmora
