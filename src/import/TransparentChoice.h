#pragma once

#include "platform/Color.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// Which colour an import makes transparent (palette entry 0).
struct TransparentChoice {
    enum Kind {
        choose,     // the user picks it in the chooser, which starts from firstEntry's
                    // colour; a confirmed choice is flagged as transparent
        fromSource, // the source's palette entry 0 (a GIF's transparent index), else its
                    // key colour, else the reduced palette's entry 0
        firstEntry, // the source's key colour, else the reduced palette's entry 0 (black)
        topLeft,    // the colour of the source's top-left pixel
        given,      // `color`, flagged as transparent as when the chooser is confirmed
    };
    Kind kind = firstEntry;
    Color color = kBlack;
};

// Whether `kind` is one of the kinds above; a new kind goes before `given` or moves the end.
constexpr bool isTransparentChoiceKind(TransparentChoice::Kind kind) {
    return kind >= TransparentChoice::choose && kind <= TransparentChoice::given;
}

// The command line's names of the kinds without a colour; the chooser has none.
inline constexpr std::pair<TransparentChoice::Kind, const char*> kTransparentChoiceNames[] = {
    {TransparentChoice::fromSource, "source"},
    {TransparentChoice::firstEntry, "first-entry"},
    {TransparentChoice::topLeft, "top-left"},
};

// A name of kTransparentChoiceNames or "#RRGGBB" (any letter case); nothing otherwise.
std::optional<TransparentChoice> transparentChoiceFromName(const std::string& name);

// "source, first-entry, top-left or #RRGGBB".
std::string transparentChoiceNames();

// "#RRGGBB".
std::string colorName(Color color);

} // namespace pelmora
