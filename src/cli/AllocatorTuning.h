#pragma once

#include <cstddef>

namespace pelmora {

// Called once, before any worker thread starts.
//
// All threads share one heap. A heap of a thread's own reserves 64 MiB of address space;
// under an address-space limit (`ulimit -v`) that reservation fails, and the C library then
// tries again at every allocation of that thread, mapping each block on its own: a run
// became ten times slower. The workers allocate few, large blocks, so one heap costs no
// time without a limit either.
//
// In a fresh process every buffer of a file is new memory, and its page faults cost more
// than the work on it. For a run of a few files the heap also holds on to freed memory and
// its first part may use transparent huge pages: about a fifth off a photograph's import. A
// longer run reuses its buffers anyway, and keeps the defaults, whose peak memory stays
// lower; so does a run under an address-space limit, which the padding would eat into.
void tuneAllocator(std::size_t files);

} // namespace pelmora
