// The classic frames, captions and pictures.
#include "components/view_paint.h"

#include "components/view_look.h"
#include "vcl/component.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace components {

// Each pass paints a one-pixel ring and moves every side of `r` in by one, stopping early once `r`
// is empty. The top and left strips end one pixel short, so the top-right and bottom-left corners
// take `bottomRight`. For r = (0,0,10×5): the top row is x 0..8, the left column is y 0..3, the
// right column is x 9 at y 0..4, the bottom row is y 4 at x 0..9, and `r` becomes (1,1,8×3).
void drawFrame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width)
{
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
        p.fillRect(QRect(x0, y0, x1 - x0, 1), topLeft);
        p.fillRect(QRect(x0, y0, 1, y1 - y0), topLeft);
        p.fillRect(QRect(x1, y0, 1, y1 - y0 + 1), bottomRight);
        p.fillRect(QRect(x0, y1, x1 - x0 + 1, 1), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

// Two one-pixel rings, so `r` shrinks by two on each side. Sunken puts shadow over highlight
// outside and dark shadow over light inside. Raised puts light over dark shadow outside and
// highlight over shadow inside.
void drawEdge(QPainter& p, QRect& r, bool sunken)
{
    if (sunken) {
        drawFrame3D(p, r, classic::btnShadow(), classic::btnHighlight(), 1);
        drawFrame3D(p, r, classic::darkShadow(), classic::light3d(), 1);
    } else {
        drawFrame3D(p, r, classic::light3d(), classic::darkShadow(), 1);
        drawFrame3D(p, r, classic::btnHighlight(), classic::btnShadow(), 1);
    }
}

// bvNone leaves `r` as it is. Any other name that is not lowered or raised, bvSpace included,
// still takes up `width` pixels as a ring in `face`, so the content is inset the same way.
void drawBevelCut(QPainter& p, QRect& r, std::string_view cut, int width, const QColor& face)
{
    if (cut == "bvNone")
        return;
    width = std::clamp(width, 1, 64);
    if (cut == "bvLowered")
        drawFrame3D(p, r, classic::btnShadow(), classic::btnHighlight(), width);
    else if (cut == "bvRaised")
        drawFrame3D(p, r, classic::btnHighlight(), classic::btnShadow(), width);
    else
        drawFrame3D(p, r, face, face, width);
}

// Width 0 makes a cosmetic one-pixel pen. The rectangle is shrunk by one because a stroked QRect
// reaches one pixel past its right and bottom edges, which would put the outline outside `r`.
void drawDesignOutline(QPainter& p, const QRect& r)
{
    p.save();
    QPen pen(QColor(0, 0, 0), 0, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// Any name not matched, taLeftJustify or unknown, gives left alignment.
int horizontalFlag(std::string_view alignment)
{
    if (alignment == "taRightJustify")
        return Qt::AlignRight;
    if (alignment == "taCenter")
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Any name not matched, tlTop or unknown, gives top alignment.
int verticalFlag(std::string_view layout)
{
    if (layout == "tlCenter")
        return Qt::AlignVCenter;
    if (layout == "tlBottom")
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

void drawCaption(QPainter& p, const QRect& r, const QString& caption, int flags, bool showAccel, bool enabled,
                 const QColor& color)
{
    QString text = caption;
    if (showAccel) {
        flags |= Qt::TextShowMnemonic;
    } else {
        // Without accelerators every '&' is shown; Qt reads "&&" as one, so double them.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    }
    p.save();
    // The embossed look: the text is drawn first in highlight one pixel down and right, then in
    // shadow at its place.
    if (!enabled) {
        p.setPen(classic::btnHighlight());
        p.drawText(r.translated(1, 1), flags, text);
        p.setPen(classic::btnShadow());
    } else {
        p.setPen(color);
    }
    p.drawText(r, flags, text);
    p.restore();
}

// Empty result when the property is missing, is not of a class type, has a role other than Picture
// or Graphic, or holds no non-empty binary value. A Picture role decodes as Picture. A Graphic
// role decodes as Icon only for a type named TIcon, otherwise as Bitmap.
StoredPicture storedPicture(const vcl::Component& c, std::string_view property)
{
    const vcl::PropInfo* prop = c.classInfo().findProperty(property);
    if (!prop || prop->type->kind != vcl::TypeKind::Class)
        return {};
    const vcl::ClassRole role = prop->classRole();
    if (role != vcl::ClassRole::Picture && role != vcl::ClassRole::Graphic)
        return {};
    const vcl::Value& v = c.storedValue(*prop);
    if (v.tag != vcl::ValueTag::Binary || v.text.empty())
        return {};
    GraphicData kind = GraphicData::Picture;
    if (role == vcl::ClassRole::Graphic)
        kind = prop->type->name == "TIcon" ? GraphicData::Icon : GraphicData::Bitmap;
    return decodePicture(v.text, kind);
}

QImage withTransparentColor(const QImage& image)
{
    if (image.isNull() || image.hasAlphaChannel())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The key is the bottom-left pixel with alpha forced opaque. The test below ORs the same bits
    // in, so only RGB is compared, and matches become fully transparent 0.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

void drawPictureIn(QPainter& p, const QRect& r, const QImage& image, bool stretch, bool center,
                   bool proportional)
{
    if (image.isNull() || r.isEmpty())
        return;
    // Default: the image at its own size at the top left. When it is bigger than `r` and not
    // scaled, the clip cuts it. Proportional: a 200×100 image in a 100×100 rect scales to 100×50,
    // and when centred it moves down 25.
    QRect target(r.topLeft(), image.size());
    if (stretch) {
        target = r;
        if (proportional) {
            QSize s = image.size();
            s.scale(r.size(), Qt::KeepAspectRatio);
            target = QRect(r.topLeft(), s);
            if (center)
                target.moveCenter(r.center());
        }
    } else if (proportional && (image.width() > r.width() || image.height() > r.height())) {
        QSize s = image.size();
        s.scale(r.size(), Qt::KeepAspectRatio);
        target = QRect(r.topLeft(), s);
        if (center)
            target.moveCenter(r.center());
    } else if (center) {
        target.moveCenter(r.center());
    }
    p.save();
    p.setClipRect(r);
    // Smoothing is on whenever stretch or proportional is set, even if the picture ends up at its
    // own size.
    p.setRenderHint(QPainter::SmoothPixmapTransform, stretch || proportional);
    p.drawImage(target, image);
    p.restore();
}

void drawBackground(QPainter& p, const QRect& r, const QImage& image, std::string_view mode)
{
    if (image.isNull() || r.isEmpty() || mode == "bmNone")
        return;
    p.save();
    p.setClipRect(r);
    if (mode == "bmStretched") {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, image);
    } else if (mode == "bmCentered") {
        QRect t(QPoint(0, 0), image.size());
        t.moveCenter(r.center());
        p.drawImage(t, image);
    } else {
        // bmTiled and any unknown mode tile from the pixmap's origin, starting at r's top-left
        // corner.
        p.drawTiledPixmap(r, QPixmap::fromImage(image), QPoint(0, 0));
    }
    p.restore();
}

} // namespace components
