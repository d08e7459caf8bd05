#pragma once

#include <cstddef>

namespace pelmora {

// In a fresh process every buffer of a file is new memory, and its page faults cost more
// than the work on it. For a run of a few files this makes the C library keep one heap for
// all threads that holds on to freed memory and lets its first part use transparent huge
// pages: about a fifth off a photograph's import. A longer run reuses its buffers anyway,
// and keeps the defaults, whose peak memory stays lower.
void tuneAllocatorForShortRun(std::size_t files);

} // namespace pelmora
