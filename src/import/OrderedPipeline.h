#pragma once

#include "platform/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pelmora {

// Prepares items 0 .. count-1 on worker threads while the calling thread takes them in
// list order. Workers stay at most `window` items ahead of the last item taken, so only
// that many results are held at once. Leaving scope stops the workers after the items
// they are working on; items not yet started are never prepared. Where no worker can be
// started, `await` prepares the item on the calling thread.
class OrderedPipeline {
public:
    using Prepare = std::function<void(std::size_t)>;

    OrderedPipeline(std::size_t count, unsigned threads, std::size_t window, Prepare prepare);
    ~OrderedPipeline();
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Waits until item i is prepared, calling `keepAlive` now and then meanwhile, and
    // rethrows what its preparation threw (or prepares it here, without workers). Items are awaited
    // in increasing order.
    void await(std::size_t i, const std::function<void()>& keepAlive);
    // The caller is done with item i, so a worker may start one more.
    void release(std::size_t i);
    // Lets at most `workers` (at least one) of the worker threads go on; the others end after
    // the item in hand and are joined, so that what they hold, their stacks first, is free.
    void limitWorkers(std::size_t workers);

    // How often `await` calls its keep-alive hook while it waits.
    static constexpr std::chrono::milliseconds kKeepAliveInterval{25};

private:
    void work(std::size_t index);

    std::size_t count_;
    std::size_t window_;
    Prepare prepare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> done_;
    std::vector<std::exception_ptr> errors_;
    std::size_t next_ = 0;     // the next item a worker takes
    std::size_t released_ = 0; // items the caller is done with
    std::size_t allowed_;      // workers with a lower index go on
    bool stopping_ = false;
    std::vector<std::unique_ptr<WorkerThread>> threads_; // last, so they go first
};

// Worker threads to use: one per core, at least one.
unsigned defaultWorkerCount();

} // namespace pelmora
