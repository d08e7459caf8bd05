#pragma once

#include <cstddef>
#include <functional>
#include <pthread.h>

namespace pelmora {

// A thread on a stack of its own, unmapped when the thread is joined. The C library keeps
// the stacks it made for ended threads for reuse, at their default size (often 8 MiB each),
// so that workers ended to make room under a memory limit would keep holding it; a worker
// needs far less.
class WorkerThread {
public:
    static constexpr std::size_t kStackSize = std::size_t(2) << 20;

    // Runs `body` on the new thread. Throws std::system_error where no thread or stack can
    // be had (a process or memory limit).
    explicit WorkerThread(std::function<void()> body);
    ~WorkerThread(); // joins
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

private:
    static void* start(void* self);

    std::function<void()> body_;
    void* stack_ = nullptr;
    std::size_t mapped_ = 0;
    pthread_t thread_{};
};

} // namespace pelmora
