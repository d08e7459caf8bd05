#include "import/OutputPath.h"

namespace pelmora {

std::string ExtractNameStem(std::string_view path) {
    const auto slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string outputBase(std::string_view projectFolder, TImgType category,
                       std::string_view sourcePath) {
    std::string base(projectFolder);
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    base += ImgTypeFolder(category);
    base += '/';
    base += ExtractNameStem(sourcePath);
    return base;
}

} // namespace pelmora
