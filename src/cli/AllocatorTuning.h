#pragma once

namespace pelmora {

// A file's short-lived buffers of several MiB cost more in page faults than in work when
// glibc hands each back to the system and maps it again page by page. This starts the
// program once more with a heap that keeps its memory and uses transparent huge pages
// (about 40 % off a photograph's import), unless the user has chosen the allocator's
// settings or the program cannot be started again; then it returns and the run goes on
// as it is.
void restartWithTunedAllocator(char* argv[]);

} // namespace pelmora
