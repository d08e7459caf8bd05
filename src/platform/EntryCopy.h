#pragma once

#include <string>

namespace pelmora {

class OpenFolder;

// Copies the entry `name` of `from` into `to` as `as`: a file with its bytes, permissions
// and modification time, a symbolic link as a link to the same place. The copy is made under
// a temporary name and renamed once whole and on disk, so nobody sees half a copy; `as` is
// replaced. Throws EWriteError saying why, with nothing left behind in `to`.
void copyEntry(const OpenFolder& from, const std::string& name, const OpenFolder& to,
               const std::string& as);

} // namespace pelmora
