#include "cli/ProgressBar.h"

#include <string>
#include <unistd.h>

namespace pelmora {

ProgressBar::ProgressBar(std::FILE* stream, std::size_t total)
    : stream_(stream), total_(total), enabled_(isatty(fileno(stream)) == 1 && total > 0) {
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
        std::fprintf(stream_, "\r\033[K");
        std::fflush(stream_);
    }
}

void ProgressBar::draw() {
    if (!enabled_) {
        return;
    }
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = total_ ? done_ * kWidth / total_ : kWidth;
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(stream_, "\r[%s] %zu/%zu", bar.c_str(), done_, total_);
    std::fflush(stream_);
}

} // namespace pelmora
