/*
 * Splits a loop over this thread and helper threads, with one shared atomic count of busy cores
 * limiting how many helpers there are. BusyCore adds to the count unconditionally, while
 * splitOverSpareCores borrows only what the count leaves free, runs the parts, waits for them and
 * then passes on an error.
 */
#include "platform/SpareCores.h"

#include "platform/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace pelmora {

namespace {

std::atomic<unsigned> busyCores{0};
thread_local bool helpersRefused = false;

unsigned machineCores() {
    // hardware_concurrency may return 0 when it cannot tell, so one core is the least.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}

// Up to `wanted` idle cores, counted busy while it lives.
class BorrowedCores {
public:
    explicit BorrowedCores(std::size_t wanted) {
        unsigned now = busyCores.load();
        do {
            const unsigned idle = now < machineCores() ? machineCores() - now : 0;
            count_ = unsigned(std::min<std::size_t>(idle, wanted));
        } while (count_ > 0 && !busyCores.compare_exchange_weak(now, now + count_));
    }
    ~BorrowedCores() { busyCores.fetch_sub(count_); }
    BorrowedCores(const BorrowedCores&) = delete;
    BorrowedCores& operator=(const BorrowedCores&) = delete;

    unsigned count() const { return count_; }

private:
    unsigned count_ = 0;
};

} // namespace

BusyCore::BusyCore() {
    busyCores.fetch_add(1);
}

BusyCore::~BusyCore() {
    busyCores.fetch_sub(1);
}

// The old flag is put back at the end, so these can nest; the flag is per thread, so construct and
// destroy on the same one.
WithoutHelpers::WithoutHelpers() : before_(helpersRefused) {
    helpersRefused = true;
}

WithoutHelpers::~WithoutHelpers() {
    helpersRefused = before_;
}

void splitOverSpareCores(std::size_t count, std::size_t smallestPart,
                         const std::function<void(std::size_t, std::size_t)>& body) {
    // 100 items with a smallest part of 30 allow 3 parts, so at most 2 cores are borrowed; the
    // parts are then 0-33, 33-66 and 66-100. Zero items still give one call, body(0, 0).
    const std::size_t mostParts = count / std::max<std::size_t>(1, smallestPart);
    const BorrowedCores borrowed(mostParts > 1 && !helpersRefused ? mostParts - 1 : 0);
    const std::size_t parts = 1 + borrowed.count();
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](std::size_t part) {
        try {
            body(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            // Each part has its own slot, so the threads need no lock to record a failure.
            errors[part] = std::current_exception();
        }
    };
    {
        std::vector<std::size_t> leftOver;
        std::vector<std::unique_ptr<WorkerThread>> helpers; // joined at the end of this block
        leftOver.reserve(parts); // so that no part is both started and left over
        helpers.reserve(parts);
        for (std::size_t part = 1; part < parts; ++part) {
            try {
                helpers.push_back(std::make_unique<WorkerThread>([&run, part] { run(part); }));
            } catch (const std::exception&) { // no thread to be had: do it here
                leftOver.push_back(part);
            }
        }
        run(0);
        for (std::size_t part : leftOver) {
            run(part);
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace pelmora
