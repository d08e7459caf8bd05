#include "colour/Ditherers.h"

namespace pelmora {

std::unique_ptr<TDitherEngine> makeDitherEngine(TDitherKind kind, int lineWidth,
                                                TColorLookup& matcher) {
    switch (kind) {
    case dkNone:
        return std::make_unique<TDitherEngine>(lineWidth, matcher);
    case dkFloydSteinberg:
        return std::make_unique<TFloydSteinbergDitherer>(lineWidth, matcher);
    case dkStucki:
        return std::make_unique<TStuckiDitherer>(lineWidth, matcher);
    case dkSierra:
        return std::make_unique<TSierraDitherer>(lineWidth, matcher);
    case dkJarvisJudiceNinke:
        return std::make_unique<TJaJuNiDitherer>(lineWidth, matcher);
    case dkStevensonArce:
        return std::make_unique<TSteveArcheDitherer>(lineWidth, matcher);
    case dkBurkes:
        return std::make_unique<TBurkesDitherer>(lineWidth, matcher);
    }
    return nullptr;
}

} // namespace pelmora
