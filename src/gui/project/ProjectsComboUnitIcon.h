#pragma once

#include "platform/PeIconImage.h"

#include <QImage>
#include <QPixmap>

#include <optional>

namespace pelmora {

// Decodes one image of a program file's icon group (DIB with its mask, or PNG); a null
// image when it cannot be decoded.
QImage projectIconImage(const PeIconImage& icon);

// A pixmap of `side` x `side` pixels for an image list: the icon scaled to fit, or a fully
// transparent one when there is no icon.
QPixmap iconListPixmap(const std::optional<PeIconImage>& icon, int side);

} // namespace pelmora
