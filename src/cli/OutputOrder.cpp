/*
 * Tracks which items have named their output and, for each key, the items not yet finished with
 * it, all under one mutex. A worker calls classified, then waitTurn if it gave a key, and finished
 * at the end; without that last call, later items with the same key would wait forever.
 */
#include "cli/OutputOrder.h"

namespace pelmora {

OutputOrder::OutputOrder(std::size_t count) : classified_(count, false), keys_(count) {}

void OutputOrder::markClassified(std::size_t i) {
    classified_[i] = true;
    // With items 0 and 2 marked the position is 1; marking item 1 moves it to 3.
    while (firstUnclassified_ < classified_.size() && classified_[firstUnclassified_]) {
        ++firstUnclassified_;
    }
}

void OutputOrder::classified(std::size_t i, std::optional<std::string> key) {
    {
        std::lock_guard lock(mutex_);
        if (key) {
            unfinishedByKey_[*key].insert(i);
        }
        keys_[i] = std::move(key);
        markClassified(i);
    }
    changed_.notify_all();
}

void OutputOrder::finished(std::size_t i) {
    {
        std::lock_guard lock(mutex_);
        if (keys_[i]) {
            auto entry = unfinishedByKey_.find(*keys_[i]);
            entry->second.erase(i);
            if (entry->second.empty()) {
                unfinishedByKey_.erase(entry);
            }
        }
        // An item that ends without being classified must still be marked, or it would hold back
        // all later ones.
        if (!classified_[i]) {
            markClassified(i);
        }
    }
    changed_.notify_all();
}

void OutputOrder::setWaitObserver(std::function<void(std::size_t)> observer) {
    std::lock_guard lock(mutex_);
    waitObserver_ = std::move(observer);
}

// Needs the lock held and an item that has a key and is not finished.
bool OutputOrder::mayWrite(std::size_t i) const {
    // Every earlier item must have said where it writes, and none of those still unfinished
    // may write to the same place.
    return firstUnclassified_ >= i && *unfinishedByKey_.at(*keys_[i]).begin() == i;
}

void OutputOrder::waitTurn(std::size_t i) {
    std::unique_lock lock(mutex_);
    while (!mayWrite(i)) {
        if (waitObserver_) {
            waitObserver_(i);
        }
        changed_.wait(lock);
    }
}

} // namespace pelmora
