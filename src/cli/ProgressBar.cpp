/*
 * Draws a text bar over itself on one terminal line, once at construction and again after each
 * step, and erases it on destruction. If the stream is unsuitable, nothing is written, though
 * steps are still counted.
 */
#include "cli/ProgressBar.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace pelmora {

namespace {

// A terminal that takes "\r\033[K": not a dumb one, nor one that does not say what it is.
bool drawsInPlace(std::FILE* stream) {
    const char* term = std::getenv("TERM");
    return isatty(fileno(stream)) == 1 && term != nullptr && *term != '\0' &&
           std::string_view(term) != "dumb";
}

} // namespace

ProgressBar::ProgressBar(std::FILE* stream, std::size_t total, bool wanted)
    : stream_(stream), total_(total), enabled_(wanted && total > 0 && drawsInPlace(stream)) {
    draw();
}

ProgressBar::~ProgressBar() {
    clear();
}

void ProgressBar::step() {
    ++done_;
    draw();
}

void ProgressBar::clear() {
    if (enabled_) {
        // The return goes to the start of the line and the escape sequence erases the rest.
        std::fprintf(stream_, "\r\033[K");
        std::fflush(stream_);
    }
}

void ProgressBar::draw() {
    if (!enabled_) {
        return;
    }
    constexpr std::size_t kWidth = 40;
    // Multiplying first keeps the fraction: 3 of 7 gives 120 / 7 = 17 marks. done_ must not pass
    // total_, or kWidth - filled would wrap around.
    const std::size_t filled = total_ ? done_ * kWidth / total_ : kWidth;
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(stream_, "\r[%s] %zu/%zu", bar.c_str(), done_, total_);
    std::fflush(stream_);
}

} // namespace pelmora
