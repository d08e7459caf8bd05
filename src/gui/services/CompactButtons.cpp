#include "gui/services/CompactButtons.h"

#include <QAbstractButton>
#include <QProxyStyle>

namespace pelmora {

namespace {

class CompactButtonStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing) {
            return 2;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void compactButtonCaptions(QWidget* owner, const QList<QAbstractButton*>& buttons) {
    // A child made after the buttons, so that it is deleted after them.
    auto* style = new CompactButtonStyle;
    style->setParent(owner);
    for (QAbstractButton* button : buttons) {
        const QFont font = button->font(); // a style of its own would give it the default
        button->setStyle(style);
        button->setFont(font);
    }
}

} // namespace pelmora
