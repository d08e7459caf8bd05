#pragma once

#include <condition_variable>
#include <cstddef>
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

private:
    void markClassified(std::size_t i);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> classified_;
    std::vector<std::optional<std::string>> keys_;
    std::map<std::string, std::set<std::size_t>> unfinishedByKey_;
    std::size_t firstUnclassified_ = 0;
};

} // namespace pelmora
