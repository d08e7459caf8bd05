#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace pelmora {

// A group box of radio buttons laid out in columns, answering with the index of the
// checked one, like the radio groups the dialogs were designed with.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // Items fill the columns top to bottom, spread evenly over the group's area.
    RadioGroup(const QString& caption, const QStringList& items, int columns, const QRect& geometry,
               QWidget* parent);

    // -1 when no item is checked.
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    // Item `index` became the checked one, whatever checked it.
    void clicked(int index);

private:
    QButtonGroup* buttons_;
};

} // namespace pelmora
