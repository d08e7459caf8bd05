#pragma once

#include "platform/Color.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Which colour an import makes transparent (palette entry 0). Under every kind, what a
// source with alpha leaves see-through stays so.
struct TransparentChoice {
    enum Kind {
        choose,     // the user picks it in the chooser, which starts from what fromSource
                    // gives a source with a transparency of its own, else from firstEntry's
                    // colour; a confirmed choice is flagged as transparent
        fromSource, // what the source leaves out: its alpha, else its palette entry 0
        firstEntry, // the source's key colour, else black (the classic palette's entry 0)
        topLeft,    // the colour of the source's top-left pixel, unless it is see-through
        given,      // `color`, flagged as transparent as when the chooser is confirmed
    };
    Kind kind = firstEntry;
    Color color = kBlack;
};

// Whether `kind` is one of the kinds above; a new kind goes before `given` or moves the end.
constexpr bool isTransparentChoiceKind(TransparentChoice::Kind kind) {
    return kind >= TransparentChoice::choose && kind <= TransparentChoice::given;
}

// One row per kind, in the import dialog's order. Adding a kind is an enumerator, its rule
// and one row.
struct TransparentChoiceInfo {
    TransparentChoice::Kind kind;
    const char* name;    // the command line's; none for the chooser, which needs the window
    const char* caption; // the import dialog's item; none for kinds only the command line has
    const char* help;    // the command line's help
    const char* found;   // how entry 0's colour is found, as the preview says it
};
inline constexpr std::array<TransparentChoiceInfo, 5> kTransparentChoices = {{
    {TransparentChoice::choose, nullptr, "Choose transparent color during conversion", nullptr,
     "what the chooser starts from"},
    {TransparentChoice::firstEntry, "first-entry", "Save first palette entry as transparent color",
     "the window's \"Save first palette entry as transparent color\": the PNG key colour, "
     "else black",
     "the first palette entry"},
    {TransparentChoice::fromSource, "source", "Keep the image's own transparency",
     "what the source itself leaves out (see below)", "the image's own transparency"},
    {TransparentChoice::topLeft, "top-left", nullptr,
     "the colour of the top-left pixel, unless it is see-through", "the top-left pixel"},
    {TransparentChoice::given, "#RRGGBB", nullptr,
     "that colour, which a PNG output also records as transparent", "the given colour"},
}};

// The row of `kind`; the first row for a kind without one.
const TransparentChoiceInfo& transparentChoiceInfo(TransparentChoice::Kind kind);

// The rows that the import dialog shows, in its order.
std::vector<TransparentChoiceInfo> dialogTransparentChoices();

// A name of kTransparentChoices or a colour as "#RRGGBB" (any letter case); nothing otherwise.
std::optional<TransparentChoice> transparentChoiceFromName(const std::string& name);

// "first-entry, source, top-left or #RRGGBB".
std::string transparentChoiceNames();

// "#RRGGBB".
std::string colorName(Color color);

} // namespace pelmora
