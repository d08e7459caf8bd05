#include "colour/Ditherers.h"

#include <array>

namespace pelmora {

namespace {

template <class Engine>
std::unique_ptr<TDitherEngine> makeEngine(int lineWidth, TColorLookup& matcher) {
    return std::make_unique<Engine>(lineWidth, matcher);
}

// In TDitherKind order.
constexpr std::array kEngineFactories{
    &makeEngine<TDitherEngine>,   &makeEngine<TFloydSteinbergDitherer>,
    &makeEngine<TStuckiDitherer>, &makeEngine<TSierraDitherer>,
    &makeEngine<TJaJuNiDitherer>, &makeEngine<TSteveArcheDitherer>,
    &makeEngine<TBurkesDitherer>,
};
static_assert(kEngineFactories.size() == kDitherKindCount);

} // namespace

std::unique_ptr<TDitherEngine> makeDitherEngine(TDitherKind kind, int lineWidth,
                                                TColorLookup& matcher) {
    if (kind >= kEngineFactories.size()) {
        return nullptr;
    }
    return kEngineFactories[kind](lineWidth, matcher);
}

} // namespace pelmora
