/*
 * Checks how work is split over cores that are free at the moment. A BusyCore marks one core as
 * taken while it lives, and splitOverSpareCores() borrows from what is left, runs the parts and
 * returns when they have ended. split() records which thread ran each part and how often each item
 * was visited, and the tests judge by that record.
 */
#include "platform/SpareCores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pelmora;

namespace {

unsigned machineCores() {
    // The standard lets hardware_concurrency() return 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

// One visit count per item, and one thread id per part that ran.
struct Parts {
    std::vector<int> visits;
    std::vector<std::thread::id> threads;
};

Parts split(std::size_t count, std::size_t smallestPart) {
    Parts parts;
    parts.visits.assign(count, 0);
    std::mutex mutex;
    splitOverSpareCores(count, smallestPart, [&](std::size_t from, std::size_t to) {
        // Parts run at the same time and share the vectors, so the whole recording is done under
        // the lock.
        const std::lock_guard lock(mutex);
        parts.threads.push_back(std::this_thread::get_id());
        for (std::size_t i = from; i < to; ++i) {
            ++parts.visits[i];
        }
    });
    return parts;
}

} // namespace

TEST(SpareCores, EveryItemIsDoneOnceOnAsManyThreadsAsAreWorthIt) {
    const BusyCore caller;
    struct Case {
        std::size_t count, smallestPart, mostParts;
    };
    // Seven items in parts of at least 4 give 7 / 4 = 1 part, eight give 2. These are upper
    // bounds, as fewer cores may be free.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {7, 4, 1}, {8, 4, 2}, {1000, 1, machineCores()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, parts of " << c.smallestPart);
        const Parts parts = split(c.count, c.smallestPart);
        EXPECT_EQ(parts.visits, std::vector<int>(c.count, 1));
        EXPECT_LE(parts.threads.size(), std::min<std::size_t>(c.mostParts, machineCores()));
    }
}

TEST(SpareCores, WithEveryCoreBusyOrWithoutHelpersTheCallerDoesItAll) {
    const auto expectAllHere = [](const char* when) {
        const Parts parts = split(1000, 1);
        EXPECT_EQ(parts.threads, std::vector<std::thread::id>{std::this_thread::get_id()}) << when;
        EXPECT_EQ(parts.visits, std::vector<int>(1000, 1)) << when;
    };
    {
        const WithoutHelpers alone;
        expectAllHere("without helpers");
    }
    std::vector<std::unique_ptr<BusyCore>> busy;
    // One BusyCore per core leaves nothing to borrow; the vector keeps them alive until the check
    // is done.
    for (unsigned i = 0; i < machineCores(); ++i) {
        busy.push_back(std::make_unique<BusyCore>());
    }
    expectAllHere("every core busy");
}

// A part that throws does not stop the others; its error comes back to the caller once
// all have ended, and the borrowed cores are given back.
TEST(SpareCores, APartsErrorIsRethrownAfterEveryPartEnds) {
    const BusyCore caller;
    std::atomic<std::size_t> done = 0, failedPart = 0;
    const auto failFirst = [&](std::size_t from, std::size_t to) {
        if (from == 0) {
            // The failing part starts at 0, so `to` is its length. Added to the items the others
            // finished it must give 1000, which shows that no part was abandoned.
            failedPart = to;
            throw std::runtime_error("part failed");
        }
        done += to - from;
    };
    EXPECT_THROW(splitOverSpareCores(1000, 1, failFirst), std::runtime_error);
    EXPECT_EQ(done + failedPart, 1000u);
    EXPECT_EQ(split(1000, 1).threads.size(), machineCores()) << "every core given back";
}
