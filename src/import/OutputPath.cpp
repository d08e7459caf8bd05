#include "import/OutputPath.h"

#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pelmora {

std::string ExtractNameStem(std::string_view path) {
    std::string name = lastPathComponent(path);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

std::string OutputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings) {
    const OutputFormat* format = outputFormatOf(settings.fileType);
    const std::string name = ExtractNameStem(sourcePath) + (format ? format->extension : "");
    return resolveIgnoringCase(settings.projectFolder, {std::string(ImgTypeFolder(category)), name})
        .string();
}

void CreateFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directory(folder, error);
    if (error == std::errc::file_exists) {
        // Only something other than a folder makes the name taken.
        throw EWriteError("Cannot create the folder " + folder +
                          ": a file of that name is in its place");
    }
    if (error) {
        throw EWriteError("Cannot create the folder " + folder + ": " + error.message());
    }
}

void CreateCategoryFolder(TImgType category, const ImportSettings& settings) {
    CreateFolder(resolveIgnoringCase(settings.projectFolder, {std::string(ImgTypeFolder(category))})
                     .string());
}

} // namespace pelmora
