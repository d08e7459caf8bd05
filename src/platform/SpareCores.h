#pragma once

#include <cstddef>
#include <functional>

namespace pelmora {

// Counts the threads doing heavy work, so that a long loop can lend a hand from cores the
// others leave idle (a run of one file, the last file of a batch) without crowding a
// machine whose cores are all at work.
class BusyCore {
public:
    BusyCore();
    ~BusyCore();
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;
};

// While it lives, the calling thread lends no work to idle cores: for work retried with the
// least memory it can take, as each helper has a stack and working data of its own.
class WithoutHelpers {
public:
    WithoutHelpers();
    ~WithoutHelpers();
    WithoutHelpers(const WithoutHelpers&) = delete;
    WithoutHelpers& operator=(const WithoutHelpers&) = delete;

private:
    bool before_;
};

// Calls body(begin, end) on parts of [0, count) that together cover it once: on this thread,
// and, unless WithoutHelpers holds it, on one more thread for each core that no BusyCore holds as
// long as every part keeps at least `smallestPart` items. A body that writes only its own part's
// results gives the same results however the range is split. Returns when every part is done, then
// rethrows what the first part to fail threw. The calling thread should hold a BusyCore, or its own
// core counts as idle.
void splitOverSpareCores(std::size_t count, std::size_t smallestPart,
                         const std::function<void(std::size_t, std::size_t)>& body);

} // namespace pelmora
