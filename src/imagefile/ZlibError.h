#pragma once

namespace pelmora {

// Turns a zlib result other than Z_OK into the zlib layer's error ("Fehler"), or
// EOutOfMemory when zlib ran out of memory.
void checkZlib(int result);

} // namespace pelmora
