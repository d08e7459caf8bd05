#include "platform/Paths.h"

#include "platform/Text.h"

namespace pelmora {

namespace fs = std::filesystem;

std::string withoutTrailingDelimiter(std::string path) {
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string lastPathComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

static bool isKind(const fs::path& path, EntryKind kind) {
    std::error_code ec;
    return kind == EntryKind::file ? fs::is_regular_file(path, ec) : fs::is_directory(path, ec);
}

std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name,
                                         EntryKind kind) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path exact = folder / fs::path(std::string(name));
    if (isKind(exact, kind)) {
        return exact;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        if (equalsIgnoreCase(candidate.filename().string(), name) && isKind(candidate, kind)) {
            return candidate;
        }
    }
    return std::nullopt;
}

fs::path resolveIgnoringCase(const fs::path& base, const std::vector<std::string>& components) {
    fs::path result = base;
    bool found = true;
    for (const std::string& component : components) {
        std::optional<fs::path> match;
        if (found) {
            match = findIgnoringCase(result, component, EntryKind::folder);
            if (!match) {
                match = findIgnoringCase(result, component, EntryKind::file);
            }
        }
        found = match.has_value();
        result = found ? *match : result / component;
    }
    return result;
}

} // namespace pelmora
