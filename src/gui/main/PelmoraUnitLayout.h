#pragma once

#include "catalogue/ImgTypes.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace pelmora {

// The height of one entry of a list box.
inline constexpr int kListItemHeight = 13;

// The component names of a category's group box and list box.
struct GroupNames {
    QString group;
    QString list;
};

GroupNames groupNames(TImgType t);

// Where the main window's controls sit in a client area of a given size. The categories
// share four columns of three; the five 2003 categories fill a fifth column, which waits
// hidden at the right edge until the window widens for it. The 2003 box keeps to the bottom
// left, the two buttons to the bottom right.
struct MainWindowLayout {
    std::array<QRect, kImgTypeCount> groups; // in the client area, indexed by category
    std::array<QRect, kImgTypeCount> lists;  // inside their groups
    QRect maker2003Box;
    QRect addButton;
    QRect performButton;
};

MainWindowLayout mainWindowLayout(QSize client, bool fifthColumn);

// The smallest client area in which every list still shows two entries and a few letters.
QSize minimumClientSize(bool fifthColumn);

} // namespace pelmora
