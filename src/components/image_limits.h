// How large a decoded picture may grow. Stored pictures come from files of unknown origin, so every
// decoder here checks the size a header claims against a fixed ceiling and against what the stored
// bytes can possibly hold before it allocates a single pixel.
#pragma once

#include <QImage>
#include <cstdint>
#include <string_view>

namespace components {

// The ceiling for one decoded picture: 32 Mi pixels (128 MiB as 32-bit pixels); larger pictures are
// not decoded at all.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t(32) * 1024 * 1024;

// Pictures up to this many pixels are always allowed below the ceiling, whatever their byte count
// (a tiny run-length or deflate stream can legitimately describe a plain picture of this size).
inline constexpr std::int64_t kSmallPicturePixels = std::int64_t(1024) * 1024;

// True when `width` x `height` is a sane picture size that `byteCount` stored bytes can describe,
// at most `pixelsPerByte` pixels per stored byte.
bool pictureSizeJustified(std::int64_t width, std::int64_t height, std::int64_t byteCount,
                          std::int64_t pixelsPerByte);

// Decodes an image with Qt's readers (`format` as Qt names it, or null to recognise the content),
// after checking the size the image claims. Null image when the bytes are not an image of that format,
// or claim more pixels than allowed.
QImage readImageBounded(std::string_view bytes, const char* format = nullptr);

} // namespace components
