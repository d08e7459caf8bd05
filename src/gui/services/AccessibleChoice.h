#pragma once

class QComboBox;

namespace pelmora {

// Assistive technology picks a combo box's item by selecting it in the item list, which
// the combo box itself takes only on a click or Enter. A selection away from the list's
// cursor can only come from there (hovering and the arrow keys move both), so it is taken
// as the box's choice at once.
void takeAccessibleChoices(QComboBox& box);

} // namespace pelmora
