#pragma once

namespace pelmora {

// A file's buffers of several MiB cost more in page faults than in work when glibc maps
// each afresh and hands it back when freed. This makes the C library keep one heap for all
// threads that holds on to freed memory, and lets its first part use transparent huge
// pages: about a third off a photograph's import in a fresh process. Call it first thing.
void tuneAllocator();

} // namespace pelmora
