#include "colour/Ditherers.h"

#include <array>
#include <utility>

namespace pelmora {

namespace {

// The classic palette's engine for row I of the dither kinds: the plain match where the row
// has no kernel, Floyd-Steinberg in its running-carry form (the same weights, bookkeeping
// whose bytes are kept), any other kernel through the table-driven engine.
template <std::size_t I>
std::unique_ptr<TDitherEngine> makeEngine(int lineWidth, TColorLookup& matcher) {
    // Decided by values, not addresses: a sanitizer build takes no address comparison as
    // constant.
    constexpr const DitherKindInfo& row = kDitherKinds[I];
    if constexpr (row.kernel.tapCount == 0) {
        return std::make_unique<TDitherEngine>(lineWidth, matcher);
    } else if constexpr (row.kind == dkFloydSteinberg) {
        return std::make_unique<TFloydSteinbergDitherer>(lineWidth, matcher);
    } else {
        return std::make_unique<TKernelDitherer<row.kernel>>(lineWidth, matcher);
    }
}

template <std::size_t... I> constexpr auto engineFactories(std::index_sequence<I...>) {
    return std::array{&makeEngine<I>...};
}

// In TDitherKind order, one for each row.
constexpr auto kEngineFactories = engineFactories(std::make_index_sequence<kDitherKinds.size()>());

} // namespace

std::unique_ptr<TDitherEngine> makeDitherEngine(TDitherKind kind, int lineWidth,
                                                TColorLookup& matcher) {
    if (kind >= kEngineFactories.size()) {
        return nullptr;
    }
    return kEngineFactories[kind](lineWidth, matcher);
}

} // namespace pelmora
