/*
 * Builds the output path of a source from its name stem, the chosen format's extension and the
 * category folder, matched through the folder index to names already there.
 */
#include "import/OutputPath.h"

#include "platform/Exceptions.h"
#include "platform/FolderIndex.h"
#include "platform/Paths.h"

#include <cerrno>
#include <climits>

namespace pelmora {

std::string ExtractNameStem(std::string_view path) {
    std::string name = lastPathComponent(path);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

std::string outputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings) {
    // This index lives for one call, so nothing it looked up is shared with the next.
    FolderIndex index;
    return outputFileFor(sourcePath, category, settings, index);
}

std::string outputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings, FolderIndex& index) {
    const OutputFormat* format = outputFormatOf(settings.fileType);
    const std::string name = ExtractNameStem(sourcePath) + (format ? format->extension : "");
    std::string output =
        index.resolve(settings.projectFolder, {std::string(imgTypeFolder(category)), name})
            .string();
    // Checked here so that a dry run refuses what the real run could not write.
    if (name.size() > NAME_MAX || output.size() >= PATH_MAX) {
        throwWriteError(output, ENAMETOOLONG);
    }
    return output;
}

} // namespace pelmora
