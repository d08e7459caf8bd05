#pragma once

#include <filesystem>
#include <string>

namespace pelmora {

class OpenFolder;

// The user's trash as desktops keep it, after the freedesktop.org trash layout: the home
// trash, $XDG_DATA_HOME/Trash, else ~/.local/share/Trash. Throws EWriteError when there is
// no home folder for it.
std::filesystem::path homeTrashFolder();

// Puts a copy of the entry `name` of `folder` (a file, or a symbolic link as a link) into
// the home trash: files/ holds the copy, with the file's permissions and modification
// time, and info/ its .trashinfo, with the entry's path and the time, so that a file
// manager's "Restore" puts it back. The entry itself stays where it is; the trash may be on
// another file system. Returns the path of the copy. Throws EWriteError saying why when
// the trash cannot take it, and then leaves nothing of it in the trash.
std::string copyToTrash(const OpenFolder& folder, const std::string& name);

} // namespace pelmora
