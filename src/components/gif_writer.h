// GIF encoding for pictures that are kept as GIF images (Qt reads GIF but does not write it).
#pragma once

#include <QImage>
#include <string>

namespace components::gif {

// A single-frame GIF89a file. Pictures of at most 256 colours keep them exactly (one colour fewer
// when a pixel is transparent); others are reduced to a fixed colour cube with error diffusion.
// Pixels with an alpha below one half become the transparent colour.
std::string writeGif(const QImage& image);

} // namespace components::gif
