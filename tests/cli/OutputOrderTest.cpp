#include "cli/OutputOrder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace pelmora;

namespace {

// What a worker thread did: how often its waitTurn blocked, and whether it got past it.
// The test thread waits for either, so a waitTurn that never blocks shows as a write
// before the test lets it, whatever the threads' timing.
class Worker {
public:
    Worker(OutputOrder& order, std::size_t item) {
        order.setWaitObserver([this](std::size_t) { record([this] { ++waits_; }); });
        thread_ = std::thread([this, &order, item] {
            order.waitTurn(item);
            record([this] { wrote_ = true; });
        });
    }
    ~Worker() { join(); }

    // Blocks until the worker has waited more than `seenWaits` times or has written.
    void awaitWaitOrWrite(int seenWaits) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waits_ > seenWaits || wrote_; });
    }
    int waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    bool wrote() {
        std::lock_guard lock(mutex_);
        return wrote_;
    }
    void join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    template <class Change> void record(Change change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int waits_ = 0;
    bool wrote_ = false;
    std::thread thread_;
};

} // namespace

TEST(OutputOrder, ALaterItemForTheSameOutputWaitsForTheEarlierOne) {
    OutputOrder order(3);
    order.classified(0, "a");
    order.classified(1, "b");
    order.classified(2, "a");
    order.waitTurn(1); // another output: no wait
    Worker later(order, 2);
    later.awaitWaitOrWrite(0);
    EXPECT_FALSE(later.wrote());
    EXPECT_GE(later.waits(), 1);
    order.finished(0);
    later.join();
    EXPECT_TRUE(later.wrote());
}

TEST(OutputOrder, WaitsUntilEveryEarlierItemHasSaidWhereItWrites) {
    OutputOrder order(3);
    order.classified(2, "x");
    Worker later(order, 2);
    later.awaitWaitOrWrite(0);
    const int waitsBefore = later.waits();
    order.classified(0, "y");
    // Woken by the news about item 0, it must go back to waiting.
    later.awaitWaitOrWrite(waitsBefore);
    EXPECT_FALSE(later.wrote()); // item 1 is still unknown
    order.finished(1);           // it failed before knowing its output
    later.join();
    EXPECT_TRUE(later.wrote());
}
