#include "cli/OutputOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pelmora;
using namespace std::chrono_literals;

TEST(OutputOrder, ALaterItemForTheSameOutputWaitsForTheEarlierOne) {
    OutputOrder order(3);
    order.classified(0, "a");
    order.classified(1, "b");
    order.classified(2, "a");
    order.waitTurn(1); // another output: no wait
    std::atomic<bool> wrote{false};
    std::thread later([&] {
        order.waitTurn(2);
        wrote = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(wrote);
    order.finished(0);
    later.join();
    EXPECT_TRUE(wrote);
}

TEST(OutputOrder, WaitsUntilEveryEarlierItemHasSaidWhereItWrites) {
    OutputOrder order(3);
    order.classified(2, "x");
    std::atomic<bool> wrote{false};
    std::thread later([&] {
        order.waitTurn(2);
        wrote = true;
    });
    order.classified(0, "y");
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(wrote); // item 1 is still unknown
    order.finished(1);   // it failed before knowing its output
    later.join();
    EXPECT_TRUE(wrote);
}
