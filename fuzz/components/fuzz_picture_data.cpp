// Feeds arbitrary bytes to the stored-picture decoder, as a picture, bitmap or icon value (the first
// byte chooses). Whatever decodes must survive a trip through a bitmap value unchanged.
#include "components/picture_data.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto kind = static_cast<components::GraphicData>(data[0] % 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const components::StoredPicture picture = components::decodePicture(bytes, kind);
    if (picture.bytes != bytes)
        __builtin_trap();
    if (!picture.isDecoded() || picture.image.width() * picture.image.height() > 256 * 256)
        return 0;
    const std::string stored = components::encodePicture(picture.image, components::GraphicData::Bitmap);
    const components::StoredPicture back = components::decodePicture(stored, components::GraphicData::Bitmap);
    if (back.image.convertToFormat(QImage::Format_ARGB32) !=
        picture.image.convertToFormat(QImage::Format_ARGB32))
        __builtin_trap();
    return 0;
}
