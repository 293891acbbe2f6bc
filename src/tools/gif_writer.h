// A GIF encoder for Change Format: Qt reads GIF files but has no writer for them. One frame, no
// transparency, at most 256 colours (Qt's palette reduction with error diffusion), LZW-compressed.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tools {

// The GIF file of an image; empty for a null image.
QByteArray encodeGif(const QImage& image);

} // namespace tools
