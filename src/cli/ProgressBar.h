#pragma once

#include <cstddef>
#include <cstdio>

namespace pelmora {

// A one-line progress bar redrawn in place; silent unless it is `wanted` and the stream is
// a terminal that takes control sequences (TERM set, and not "dumb").
// Not thread-safe: the caller serialises it with its other output.
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, std::size_t total, bool wanted = true);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void step();
    // Clears the bar so that a message can be printed on a clean line.
    void clear();

private:
    void draw();

    std::FILE* stream_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool enabled_;
};

} // namespace pelmora
