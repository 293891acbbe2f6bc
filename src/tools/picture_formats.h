// What the picture editor knows about the kinds of stored pictures: their names, the extension a
// save uses, which kinds Change Format and the effects accept, loading a picture file into a stored
// value, the file bytes a save writes, and the conversions of Change Format (BMP, JPG, GIF, PNG).
//
// Stored values are read and made with the stored-picture module (components/picture_data.h). A file
// in a format that the stored value can carry as it is (a JPEG, GIF, PNG or icon file) keeps its
// bytes, so loading a photo does not compress it a second time; the result is always checked by
// decoding it again, and anything that does not decode is stored as a bitmap of its image instead.
#pragma once

#include "components/picture_data.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace tools {

enum class PictureKind { None, Bitmap, Jpeg, Icon, Gif, Metafile, Targa, Png, Other };

PictureKind kindOf(const components::StoredPicture& picture);
// "Bitmap", "JPEG Image" …: the line under the picture.
QString kindName(PictureKind kind);
// "bmp", "jpg", "ico", "gif", "emf", "tga", "png"; empty for other kinds.
QString defaultExtension(PictureKind kind);
// Change Format and the special effects refuse no picture, icons, metafiles and Targa images.
bool canConvert(PictureKind kind);

// A picture file's bytes as the stored value of a property of the given kind. Nothing when the
// bytes are no picture the decoder reads.
std::optional<components::StoredPicture> pictureFromFile(const QByteArray& bytes,
                                                         components::GraphicData data);
// An image as the stored value of a property of the given kind; for a Picture, in the graphic class
// given (a bitmap when empty).
components::StoredPicture pictureFromImage(const QImage& image, components::GraphicData data,
                                           const QString& graphicClass = {});

// The bytes a save writes for the picture: its own file data when it carries one, else the image
// written in the format of its kind (BMP for kinds without a writer). Empty when there is no picture.
QByteArray fileBytes(const components::StoredPicture& picture, components::GraphicData data);

// The targets of Change Format, in the order of its list.
enum class ImageFormat { Bmp, Jpg, Gif, Png };
QString formatCaption(ImageFormat format); // "BMP", "JPG", "GIF", "PNG"

// Converts an image (taken as a 24-bit bitmap first) to the format: the result is the Picture value
// in the format's graphic class, with the image as that value decodes (JPEG "with the encoder's
// defaults", GIF with at most 256 colours).
components::StoredPicture convertPicture(const QImage& image, ImageFormat format);

} // namespace tools
