/*
 * Hands out item numbers in rising order to worker threads, while the caller awaits each item and
 * then releases it. The counters, flags and errors are shared under mutex_, and changed_ wakes
 * workers and caller alike. Without the releases the workers stop once the window is full, and a
 * later await would never return.
 */
#include "import/OrderedPipeline.h"

#include "platform/SpareCores.h"

#include <algorithm>
#include <exception>

namespace pelmora {

OrderedPipeline::OrderedPipeline(std::size_t count, unsigned threads, std::size_t window,
                                 Prepare prepare)
    : count_(count), window_(std::max<std::size_t>(1, window)), prepare_(std::move(prepare)),
      done_(count, false), errors_(count), allowed_(std::max(1u, threads)) {
    const std::size_t workers = std::min<std::size_t>(std::max(1u, threads), count);
    threads_.reserve(workers);
    for (std::size_t t = 0; t < workers; ++t) {
        try {
            threads_.push_back(std::make_unique<WorkerThread>([this, t] { work(t); }));
        } catch (const std::exception&) { // system_error, or bad_alloc for its state
            // A process or memory limit: go on with the workers that did start, or with
            // none, the caller then preparing each item itself.
            break;
        }
    }
}

OrderedPipeline::~OrderedPipeline() {
    {
        // Set under the lock, so that a worker about to sleep cannot miss the change and leave the
        // join waiting forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    threads_.clear(); // joins
}

void OrderedPipeline::work(std::size_t index) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ends = [&] { return stopping_ || index >= allowed_ || next_ >= count_; };
        // With a window of 4 and released_ at 2, items up to 5 may start; item 6 waits for the
        // next release.
        changed_.wait(lock, [&] { return ends() || next_ < released_ + window_; });
        if (ends()) {
            return;
        }
        const std::size_t i = next_++;
        lock.unlock();
        std::exception_ptr error;
        try {
            const BusyCore busy;
            prepare_(i);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        errors_[i] = error;
        // Needs the lock even though each item has its own flag: vector<bool> packs neighbouring
        // flags into shared memory.
        done_[i] = true;
        changed_.notify_all();
    }
}

void OrderedPipeline::await(std::size_t i, const std::function<void()>& keepAlive) {
    if (threads_.empty()) {
        const BusyCore busy;
        prepare_(i);
        return;
    }
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, kKeepAliveInterval, [&] { return bool(done_[i]); })) {
        if (keepAlive) {
            // Unlocked during the hook, so that workers can go on taking items and storing
            // results.
            lock.unlock();
            keepAlive();
            lock.lock();
        }
    }
    if (errors_[i]) {
        std::rethrow_exception(errors_[i]);
    }
}

void OrderedPipeline::release(std::size_t i) {
    {
        std::lock_guard lock(mutex_);
        // The maximum keeps the window from moving back if an earlier item is released late.
        released_ = std::max(released_, i + 1);
    }
    changed_.notify_all();
}

void OrderedPipeline::limitWorkers(std::size_t workers) {
    {
        std::lock_guard lock(mutex_);
        allowed_ = std::max<std::size_t>(1, std::min(workers, allowed_));
    }
    changed_.notify_all();
    // Workers are numbered by their position in threads_, so the last ones are exactly those whose
    // index is no longer below allowed_.
    while (threads_.size() > allowed_) {
        threads_.pop_back(); // joins, once its item is done
    }
}

unsigned defaultWorkerCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace pelmora
