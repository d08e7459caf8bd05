/*
 * Answers questions about one game folder. The constructor decides once whether the folder is
 * valid and loads the icons, which stay in memory; settings are instead read from disk at each
 * call. If RPG_RT.ini disappears later, the object therefore stays valid, but ReadSetting returns
 * its default and GetTitle the folder's name.
 */
#include "project/ProjectInfos.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/PeIcons.h"
#include "project/LegacyText.h"
#include "project/RM2kMain.h"

namespace pelmora {

namespace {

// Stands in path_ for an invalid folder; GetPath and GetFolderName throw before it could reach a
// caller.
constexpr std::string_view kInvalidMarker = "<invalid>";
constexpr std::string_view kSettingsFile = "RPG_RT.ini";
constexpr std::string_view kProgramFile = "RPG_RT.exe";
constexpr std::string_view kSection = "RPG_RT";
// The editor reads settings into a buffer of 2048 characters.
constexpr std::size_t kMaxSettingLength = 2047;

} // namespace

TProjectInfos::TProjectInfos(const std::string& path, Icons icons) {
    const std::string folder = withoutTrailingDelimiter(path);
    valid_ = findIgnoringCase(folder, kSettingsFile, EntryKind::file).has_value();
    if (!valid_) {
        path_ = kInvalidMarker;
        return;
    }
    path_ = folder;
    if (icons == Icons::skip) {
        return;
    }
    if (const auto program = findIgnoringCase(folder, kProgramFile, EntryKind::file)) {
        // Taken by reference so that the images can be moved out. Without the program file icons_
        // just stays empty.
        for (PeIconGroup& group : readIconGroupsOfFile(*program)) {
            icons_.push_back({std::move(group.smallIcon), std::move(group.largeIcon)});
        }
    }
}

void TProjectInfos::CheckValid() const {
    if (!valid_) {
        throw ERM2kInvalidPath(std::string(kNoRm2kProjectText));
    }
}

std::string TProjectInfos::GetPath() const {
    CheckValid();
    return path_;
}

std::string TProjectInfos::GetFolderName() const {
    CheckValid();
    return lastPathComponent(path_);
}

std::string TProjectInfos::GetTitle() const {
    // The default is worked out first, so an invalid object throws here although ReadSetting alone
    // would not.
    return ReadSetting("GameTitle", GetFolderName());
}

// With Icons::skip there are no groups, so `icon` is left unchanged for every index.
void TProjectInfos::GetIcon(std::size_t index, TProjectIcon& icon) const {
    CheckValid();
    if (index < icons_.size()) {
        icon = icons_[index];
    }
}

std::string TProjectInfos::ReadSetting(std::string_view key, std::string_view defaultValue) const {
    // An invalid object has no folder: nothing is read, not even relative to the working folder.
    const auto file =
        valid_ ? findIgnoringCase(path_, kSettingsFile, EntryKind::file) : std::nullopt;
    if (!file) {
        return std::string(defaultValue);
    }
    const IniFile ini = IniFile::load(*file);
    const auto value = ini.find(kSection, key);
    if (!value) {
        return std::string(defaultValue);
    }
    // Games made for the open-source engine may name their code page.
    const auto codePage = ini.find("EasyRPG", "Encoding");
    // The limit counts raw bytes before conversion: a value of 3000 bytes is cut to 2047, and its
    // UTF-8 form may be longer again.
    return legacyTextToUtf8(std::string_view(*value).substr(0, kMaxSettingLength), codePage);
}

} // namespace pelmora
