/*
 * Turns a name or a decimal index into a dither kind, relying on a compile-time check that each
 * table row sits at its enumerator's value.
 */
#include "colour/DitherKinds.h"

#include "platform/Text.h"

#include <charconv>

namespace pelmora {

namespace {

constexpr bool rowsInKindOrder() {
    for (std::size_t i = 0; i < kDitherKinds.size(); ++i) {
        if (std::size_t(kDitherKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInKindOrder());

} // namespace

std::optional<TDitherKind> ditherKindFromName(std::string_view name) {
    unsigned index = 0;
    const char* end = name.data() + name.size();
    if (const auto [ptr, ec] = std::from_chars(name.data(), end, index);
        !name.empty() && ec == std::errc() && ptr == end) {
        // Text that is wholly a number is settled here and never tried as a name: "6" gives
        // dkBurkes, "7" gives none.
        return index < kDitherKinds.size() ? std::optional(TDitherKind(index)) : std::nullopt;
    }
    for (const DitherKindInfo& info : kDitherKinds) {
        if (equalsIgnoreCase(name, info.name)) {
            return info.kind;
        }
    }
    return std::nullopt;
}

} // namespace pelmora
