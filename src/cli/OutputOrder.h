#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

// Lets parallel workers write their outputs as a serial run would: item i may write to an
// output only after every earlier item is known to write elsewhere or has finished, so
// where two items share an output the later one wins. Items are taken in increasing order,
// and a worker only ever waits for lower items, so the lowest unfinished item never waits.
class OutputOrder {
public:
    explicit OutputOrder(std::size_t count);

    // Item i will write to `key` (keys compare exactly), or writes nothing.
    void classified(std::size_t i, std::optional<std::string> key);
    // Blocks until item i, classified with a key, may write to it.
    void waitTurn(std::size_t i);
    // Item i is done, written or not.
    void finished(std::size_t i);

    // Called with the lock held each time a waitTurn(i) is about to block, so that tests can
    // see a wait happen instead of guessing from elapsed time. Set it before any waiting.
    void setWaitObserver(std::function<void(std::size_t i)> observer);

private:
    void markClassified(std::size_t i);
    bool mayWrite(std::size_t i) const;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> classified_;
    std::vector<std::optional<std::string>> keys_;
    std::map<std::string, std::set<std::size_t>> unfinishedByKey_;
    std::size_t firstUnclassified_ = 0;
    std::function<void(std::size_t)> waitObserver_;
};

} // namespace pelmora
