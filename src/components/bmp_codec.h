// Windows bitmaps, read and written by our own code: BMP files and the device-independent bitmaps
// (DIBs) inside them and inside icons.
//
// The reader takes every layout that stored pictures carry: OS/2 core and extended headers, the
// Windows info headers up to version 5, 1, 2, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8,
// bit-field masks, bottom-up and top-down rows. It trusts no length: sizes are checked against the
// bytes at hand before any pixel is allocated, and a damaged bitmap gives a null image.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace components::bmp {

// A BMP file: the 14-byte file header ("BM"), then a DIB.
QImage readBmpFile(std::string_view bytes);

// A DIB: info header, optional masks and colour table, pixels. With `iconImage` the header's height
// counts the colour image and the 1-bit transparency mask below it, as icons store them.
QImage readDib(std::string_view bytes, bool iconImage = false);

// A BMP file for the image: 1 bit for two-colour images, 8 bits for images with a colour table, 32 bits
// with an alpha mask (version 4 header) when a pixel is not opaque, else 24 bits.
std::string writeBmpFile(const QImage& image);

// The DIB of an icon image: a 32-bit colour image with alpha, then the 1-bit mask.
std::string writeIconDib(const QImage& image);

} // namespace components::bmp
