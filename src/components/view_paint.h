// Drawing helpers shared by the custom-painted views: the classic 3D frames, captions with accelerator
// marks, text flags from the class library's alignment properties, and pictures from stored values.
#pragma once

#include "components/picture_data.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <string_view>

class QPainter;

namespace vcl {
class Component;
}

namespace components {

// A one-pixel-per-step frame: top and left edges in `topLeft`, bottom and right in `bottomRight`,
// `width` pixels thick; shrinks `r` to what is inside.
void drawFrame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width);
// The sunken (or raised) two-pixel edge of a windowed control with Ctl3D; shrinks `r`.
void drawEdge(QPainter& p, QRect& r, bool sunken);
// A bevel of a panel: bvLowered, bvRaised, bvSpace or bvNone, `width` pixels; shrinks `r`.
void drawBevelCut(QPainter& p, QRect& r, std::string_view cut, int width, const QColor& face);
// A dashed outline, as design mode marks controls that would otherwise not be seen.
void drawDesignOutline(QPainter& p, const QRect& r);

// Qt alignment flags for TAlignment ("taLeftJustify" ...) and TTextLayout ("tlTop" ...).
int horizontalFlag(std::string_view alignment);
int verticalFlag(std::string_view layout);

// Draws a caption as the class library does: `flags` from the helpers above plus Qt::TextWordWrap;
// accelerator marks honoured when `showAccel`; a disabled control's text embossed in grey.
void drawCaption(QPainter& p, const QRect& r, const QString& caption, int flags, bool showAccel, bool enabled,
                 const QColor& color);

// A stored picture property of `c` ("Picture", "Glyph", "Background" ...) decoded, or an empty
// StoredPicture when the component has no such value.
StoredPicture storedPicture(const vcl::Component& c, std::string_view property);

// The picture of a bitmap with the class library's transparency: the colour of the bottom-left pixel
// becomes transparent (images with an alpha channel keep theirs).
QImage withTransparentColor(const QImage& image);
// Draws `image` into `r` as a TImage does: stretched (keeping the aspect ratio when `proportional`),
// centred, or at the top left, clipped.
void drawPictureIn(QPainter& p, const QRect& r, const QImage& image, bool stretch, bool center,
                   bool proportional);
// Fills `r` with a background picture in one of the TBackgroundMode ways ("bmTiled" ...).
void drawBackground(QPainter& p, const QRect& r, const QImage& image, std::string_view mode);

} // namespace components
