// Icon files (ICO, and cursors of the same layout): a directory of images, each a DIB with its
// transparency mask or a PNG stream.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace components::ico {

// The image that a form shows for the icon: the one nearest to 32x32, with the most colours; when it
// cannot be decoded, the next best. Null when none can.
QImage readIcon(std::string_view bytes);

// An icon file with one 32-bit image (pictures larger than 256x256 are scaled down to fit).
std::string writeIcon(const QImage& image);

} // namespace components::ico
