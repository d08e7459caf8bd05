#pragma once

#include <QPixmap>

namespace pelmora {

// The program's 128 x 128 logo, drawn at run time so no image file must be found: the
// picture of the installed icon (data/*.svg), also the windows' icon.
QPixmap programLogo();

} // namespace pelmora
