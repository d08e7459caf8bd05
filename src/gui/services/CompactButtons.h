#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace pelmora {

// The dialogs' check boxes and radio buttons were placed for less room between the box or
// circle and the caption than this platform's style gives. This narrows that gap for
// `buttons` so that every caption fits its area whole; `owner` keeps the style and
// outlives the buttons, and the buttons keep their font.
void compactButtonCaptions(QWidget* owner, const QList<QAbstractButton*>& buttons);

} // namespace pelmora
