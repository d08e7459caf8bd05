/*
 * Runs a function on a thread whose stack this class maps and unmaps itself. The constructor maps
 * the stack, protects its lowest page and starts the thread; local guards clean up when a step
 * throws, and the members take over the mapping last. The destructor waits for the body to return,
 * so a body that never ends blocks it.
 */
#include "platform/WorkerThread.h"

#include <cerrno>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace pelmora {

namespace {

// Unmaps a stack unless a thread took it over.
struct StackMapping {
    void* at = MAP_FAILED;
    std::size_t size = 0;
    ~StackMapping() {
        if (at != MAP_FAILED) {
            ::munmap(at, size);
        }
    }
};

// Destroys the attributes on every way out.
struct ThreadAttributes {
    pthread_attr_t attr{};
    ThreadAttributes() { ::pthread_attr_init(&attr); }
    ~ThreadAttributes() { ::pthread_attr_destroy(&attr); }
};

} // namespace

WorkerThread::WorkerThread(std::function<void()> body) : body_(std::move(body)) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    StackMapping stack;
    stack.size = kStackSize + page; // the lowest page guards against an overflow
    stack.at = ::mmap(nullptr, stack.size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack.at == MAP_FAILED) {
        throw std::system_error(errno, std::generic_category(), "worker stack");
    }
    if (::mprotect(stack.at, page, PROT_NONE) != 0) {
        throw std::system_error(errno, std::generic_category(), "worker stack guard");
    }
    ThreadAttributes attributes;
    // pthreads adds no guard area to a stack the caller supplies, hence the page protected above.
    // These calls return their error code instead of setting errno.
    int error = ::pthread_attr_setstack(&attributes.attr, stack.at, stack.size);
    if (error == 0) {
        // The thread uses `this`, so the object must stay in place until the join.
        error = ::pthread_create(&thread_, &attributes.attr, &WorkerThread::start, this);
    }
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "worker thread");
    }
    stack_ = stack.at;
    mapped_ = stack.size;
    stack.at = MAP_FAILED; // the thread's now, unmapped once it is joined
}

// The join must come first: until it returns, the thread may still be running on this stack.
WorkerThread::~WorkerThread() {
    ::pthread_join(thread_, nullptr);
    ::munmap(stack_, mapped_);
}

void* WorkerThread::start(void* self) {
    static_cast<WorkerThread*>(self)->body_();
    return nullptr;
}

} // namespace pelmora
