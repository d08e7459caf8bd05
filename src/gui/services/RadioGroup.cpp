#include "gui/services/RadioGroup.h"

#include "gui/services/CompactButtons.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace pelmora {

namespace {

// Room for the caption above the items and for the frame around them.
constexpr int kTop = 16;
constexpr int kMargin = 8;
constexpr int kSide = 4; // beside the items, so that their captions have the width
constexpr int kItemHeight = 17;

} // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       const QRect& geometry, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setGeometry(geometry);
    // Any change of the checked item counts, not only a mouse click: a screen reader's
    // toggle or setItemIndex() too. Only the newly checked button reports.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            emit clicked(id);
        }
    });
    const int rows = std::max(1, (int(items.size()) + columns - 1) / columns);
    const int cellWidth = (geometry.width() - 2 * kSide) / columns;
    const int cellHeight = (geometry.height() - kTop - kMargin / 2) / rows;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        button->setGeometry(kSide + (i / rows) * cellWidth,
                            kTop + (i % rows) * cellHeight + (cellHeight - kItemHeight) / 2,
                            cellWidth - 2, kItemHeight);
    }
    compactButtonCaptions(this, buttons_->buttons());
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
    }
}

} // namespace pelmora
