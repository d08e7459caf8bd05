#pragma once

#include "platform/Color.h"
#include "platform/SeeThroughMask.h"

#include <cstdint>

namespace pelmora {

// What the user makes see-through in the transparent-colour chooser.
struct ChooserAnswer {
    enum Kind : std::uint8_t {
        ownTransparency, // what the game shows of the file as it stands: its own see-through
                         // pixels (alpha), or the pixels of its palette entry 0
        noColor,         // no opaque pixel: only the pixels its alpha leaves out, if any
        oneColor,        // every shown pixel of `color`, beside what its alpha leaves out
    };
    Kind kind = ownTransparency;
    Color color = kBlack; // for `oneColor`

    friend bool operator==(const ChooserAnswer&, const ChooserAnswer&) = default;
};

// What the chooser offers for one file: where it starts and what stays see-through.
struct ChooserOffer {
    // What the file shows when the chooser opens, and keeps when the chooser is closed: its
    // own transparency where it has some, else the first palette entry's colour.
    ChooserAnswer start;
    // The pixels its alpha leaves out: at index 0 whatever is chosen (empty: none).
    SeeThroughMask always;
    // The pixels `ownTransparency` leaves out; empty where the file has nothing of its own,
    // and the choice is not offered.
    SeeThroughMask own;
    // A chosen colour takes its nearest palette entry, with every pixel of that entry's
    // colour (sources without alpha kept exactly or reduced to the classic palette);
    // otherwise exactly the shown pixels of that colour go to index 0.
    bool nearest = false;

    bool offersOwn() const { return !own.empty(); }
};

} // namespace pelmora
