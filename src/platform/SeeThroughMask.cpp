/*
 * Sets up the mask's cells and answers questions about them as a whole; any non-zero byte counts
 * as see-through here, since row() lets callers write the bytes directly.
 */
#include "platform/SeeThroughMask.h"

#include "platform/Bitmap.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace pelmora {

SeeThroughMask::SeeThroughMask(int width, int height) {
    // Negative sides are refused first, and the product is taken in 64 bits so that it cannot
    // overflow; a zero side passes and leaves no cells.
    if (width < 0 || height < 0 || width > Bitmap::kMaxDimension ||
        height > Bitmap::kMaxDimension ||
        std::int64_t(width) * std::int64_t(height) > Bitmap::kMaxPixels) {
        throw EInvalidGraphicOperation("A see-through mask of that size is not possible");
    }
    width_ = width;
    height_ = height;
    cells_.assign(std::size_t(width) * std::size_t(height), 0);
}

bool SeeThroughMask::any() const {
    return std::any_of(cells_.begin(), cells_.end(), [](std::uint8_t c) { return c != 0; });
}

std::size_t SeeThroughMask::count() const {
    return std::size_t(
        std::count_if(cells_.begin(), cells_.end(), [](std::uint8_t c) { return c != 0; }));
}

std::vector<bool> SeeThroughMask::toFlags() const {
    return std::vector<bool>(cells_.begin(), cells_.end());
}

} // namespace pelmora
