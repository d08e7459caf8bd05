/*
 * Drives the pipeline with small counting jobs to check its three promises: a bounded number of
 * items in hand, delivery in order, and errors passed to the caller. The caller awaits and then
 * releases each index in turn while worker threads prepare the items ahead.
 */
#include "import/OrderedPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace pelmora;

TEST(OrderedPipeline, HoldsAtMostItsWindowAndHandsItemsOverInOrder) {
    constexpr std::size_t kCount = 60;
    // With four workers, these windows lie both below and above the number of threads.
    for (std::size_t window : {1u, 3u, 8u}) {
        std::atomic<int> held{0};
        std::atomic<int> most{0};
        std::vector<std::atomic<int>> prepared(kCount);
        OrderedPipeline pipeline(kCount, 4, window, [&](std::size_t i) {
            const int now = ++held;
            // Raises the maximum without a lock: a failed exchange loads the newer value into
            // seen, and the loop ends once now is no longer greater.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            ++prepared[i];
        });
        const std::thread::id caller = std::this_thread::get_id();
        for (std::size_t i = 0; i < kCount; ++i) {
            pipeline.await(i, [&] { EXPECT_EQ(std::this_thread::get_id(), caller); });
            EXPECT_EQ(prepared[i], 1);
            // Counted down before the release, which may let a worker start the next item at once;
            // the other order could count one more than the window.
            --held;
            pipeline.release(i);
        }
        EXPECT_LE(most, int(window));
        EXPECT_GE(most, 1);
    }
}

TEST(OrderedPipeline, AFailureReachesTheCallerAndLaterItemsStayUnprepared) {
    constexpr std::size_t kWindow = 2;
    std::vector<std::atomic<bool>> prepared(20);
    {
        OrderedPipeline pipeline(prepared.size(), 3, kWindow, [&](std::size_t i) {
            prepared[i] = true;
            if (i == 5) {
                throw std::runtime_error("item 5 failed");
            }
        });
        for (std::size_t i = 0; i < 5; ++i) {
            pipeline.await(i, {});
            pipeline.release(i);
        }
        try {
            pipeline.await(5, {});
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 5 failed");
        }
    }
    // Item 5 is never released, so only 5 and 6 may have started; 7 is the first that must not
    // have.
    for (std::size_t i = 5 + kWindow; i < prepared.size(); ++i) {
        EXPECT_FALSE(prepared[i]) << i;
    }
}

// Limited to one worker, the pipeline goes on with one thread: every item is still
// prepared once and handed over in order, and the items started after the limit all run
// on the same thread.
TEST(OrderedPipeline, LimitedToOneWorkerItGoesOnWithOneThread) {
    constexpr std::size_t kCount = 40, kWindow = 2, kLimitAt = 10;
    std::vector<std::thread::id> preparedOn(kCount);
    std::vector<std::atomic<int>> prepared(kCount);
    OrderedPipeline pipeline(kCount, 4, kWindow, [&](std::size_t i) {
        preparedOn[i] = std::this_thread::get_id();
        ++prepared[i];
    });
    for (std::size_t i = 0; i < kCount; ++i) {
        pipeline.await(i, {});
        ASSERT_EQ(prepared[i], 1) << i;
        if (i == kLimitAt) {
            // Set before item 10 is released, while at most items 10 and 11 can have started.
            pipeline.limitWorkers(1);
        }
        pipeline.release(i);
    }
    // Nothing beyond the window can have started before the limit.
    const std::thread::id worker = preparedOn[kLimitAt + kWindow + 1];
    for (std::size_t i = kLimitAt + kWindow + 1; i < kCount; ++i) {
        EXPECT_EQ(preparedOn[i], worker) << i;
    }
    EXPECT_NE(worker, std::this_thread::get_id());
}
