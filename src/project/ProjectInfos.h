#pragma once

#include "platform/PeIconImage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The small and the large image of one icon group of a game's program file; either may be
// absent. The window layer decodes them.
struct TProjectIcon {
    std::optional<PeIconImage> SmallIcon;
    std::optional<PeIconImage> LargeIcon;

    friend bool operator==(const TProjectIcon&, const TProjectIcon&) = default;
};

// One RPG Maker 2000/2003 game project: a folder holding RPG_RT.ini (found ignoring case,
// as the game itself finds it). An object for any other folder is invalid, and every
// question but ReadSetting then raises ERM2kInvalidPath.
class TProjectInfos {
public:
    // Whether the program's icons are read from RPG_RT.exe; only a window shows them.
    enum class Icons { read, skip };

    // Never fails; `path` may end in one '/'.
    explicit TProjectInfos(const std::string& path, Icons icons = Icons::read);

    bool isValid() const { return valid_; }
    void CheckValid() const;

    // The folder, without a trailing '/'.
    std::string GetPath() const;
    // The folder's own name.
    std::string GetFolderName() const;
    // The game's title from RPG_RT.ini, as UTF-8; the folder's name when it has none. Read
    // afresh at every call, so a changed title shows.
    std::string GetTitle() const;
    // Fills `icon` with the images of icon group `index` of RPG_RT.exe; leaves it as it was
    // when there is no such group.
    void GetIcon(std::size_t index, TProjectIcon& icon) const;
    std::size_t iconCount() const { return icons_.size(); }

    // A value of section "RPG_RT" of RPG_RT.ini as UTF-8, or `defaultValue` when the file,
    // the section or the key is missing, and for an invalid object.
    std::string ReadSetting(std::string_view key, std::string_view defaultValue) const;

private:
    bool valid_ = false;
    std::string path_;
    std::vector<TProjectIcon> icons_;
};

} // namespace pelmora
