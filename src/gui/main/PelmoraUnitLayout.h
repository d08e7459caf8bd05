#pragma once

#include "catalogue/ImgTypes.h"

#include <QRect>
#include <QString>

namespace pelmora {

// Where the group box of a category sits in the main window, and its component names.
struct GroupPlacement {
    QRect group; // in the client area
    QRect list;  // inside the group
    QString groupName;
    QString listName;
};

GroupPlacement groupPlacement(TImgType t);

} // namespace pelmora
