// Graphic controls: images (and the image button and shaped form built on them), shapes, bevels and
// paint boxes. They draw on their parent's background like the class library's graphic controls.
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace components {
namespace {

// ---------------------------------------------------------------------------------------------------
// Images

class ImageView : public ComponentView {
public:
    ImageView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent) { watch(this); }

    // The picture shown with Transparent is worked out here once per refresh, so painting does not
    // recompute it.
    void refresh() override
    {
        applyCommon();
        m_picture = storedPicture(component(), "Picture");
        m_image = boolean("Transparent") ? withTransparentColor(m_picture.image) : m_picture.image;
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

    // Keeps the top-left corner and takes the picture's pixel size, capped at 32767 per side. A
    // picture that is not decoded leaves the bounds as they are.
    QRect autoSizedBounds(const QRect& bounds) const override
    {
        if (!m_picture.isDecoded())
            return bounds;
        return QRect(bounds.topLeft(), m_picture.image.size().boundedTo(QSize(32767, 32767)));
    }

protected:
    // The picture the view shows now (an image button changes it with the mouse).
    virtual const StoredPicture& shownPicture() const { return m_picture; }
    // The base view returns the image cached by refresh; the image button recomputes its image for
    // whichever picture it shows.
    virtual QImage shownImage() const { return m_image; }

    // A decoded picture is drawn with the Stretch, Center and Proportional flags. A picture that
    // is stored but cannot be decoded gets the placeholder. An empty picture draws nothing but the
    // design outline.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const StoredPicture& pic = shownPicture();
        if (pic.isDecoded())
            drawPictureIn(p, rect(), shownImage(), boolean("Stretch"), boolean("Center"),
                          boolean("Proportional"));
        else if (!pic.isEmpty())
            paintUndecodable(p, rect());
        if (isDesign())
            drawDesignOutline(p, rect());
    }

    StoredPicture m_picture;
    QImage m_image;
};

// Three pictures: Pic normally, PicUp while the mouse is over it, PicDown while it is pressed; a
// missing one falls back to Pic, then to Picture.
class ImgBtnView : public ImageView {
public:
    using ImageView::ImageView;

    // The base refresh loads Picture, the last fallback, before the three button pictures are
    // read.
    void refresh() override
    {
        ImageView::refresh();
        m_pic = storedPicture(component(), "Pic");
        m_up = storedPicture(component(), "PicUp");
        m_down = storedPicture(component(), "PicDown");
        update();
    }

protected:
    // Example: pressed and inside with PicDown empty but PicUp set shows PicUp. In design mode
    // only Pic or Picture can show.
    const StoredPicture& shownPicture() const override
    {
        if (isRun() && m_pressed && m_inside && !m_down.isEmpty())
            return m_down;
        if (isRun() && m_inside && !m_up.isEmpty())
            return m_up;
        if (!m_pic.isEmpty())
            return m_pic;
        return m_picture;
    }
    // Transparency is applied on every paint here, since the picture shown changes with the mouse.
    QImage shownImage() const override
    {
        const StoredPicture& pic = shownPicture();
        return boolean("Transparent") ? withTransparentColor(pic.image) : pic.image;
    }

    // Leaving keeps the pressed flag, so coming back in before release shows PicDown again.
    void enterEvent(QEnterEvent*) override { setState(m_pressed, true); }
    void leaveEvent(QEvent*) override { setState(m_pressed, false); }
    // Only the left button changes the pressed state; the other buttons leave the picture as it
    // is.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            setState(true, m_inside);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            setState(false, m_inside);
    }

private:
    // Repaints only when the pressed or inside state really changes.
    void setState(bool pressed, bool inside)
    {
        if (pressed == m_pressed && inside == m_inside)
            return;
        m_pressed = pressed;
        m_inside = inside;
        update();
    }

    StoredPicture m_pic, m_up, m_down;
    bool m_pressed = false;
    bool m_inside = false;
};

// The shaped form: its picture is the form's skin, and in run mode the pixels of the picture's
// top-left colour are cut out of the form. With Draggable the form moves with the mouse.
class CoolFormView : public ImageView {
public:
    using ImageView::ImageView;

    // Run mode only: the outline comes from a mask keyed on the colour of pixel (0,0). Design mode
    // and undecoded pictures give an empty region.
    QRegion shapeOutline() const override
    {
        if (!isRun() || !m_picture.isDecoded())
            return {};
        const QImage& img = m_picture.image;
        const QImage mask = img.createMaskFromColor(img.pixel(0, 0), Qt::MaskInColor);
        QRegion region(QBitmap::fromImage(mask));
        if (boolean("Stretch") && !img.size().isEmpty()) {
            // A stretched skin cuts the stretched outline.
            const QImage scaled = mask.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            region = QRegion(QBitmap::fromImage(scaled));
        }
        // Clipped to the view; an empty result leaves the form rectangular.
        return region & QRegion(rect());
    }

protected:
    // Global positions are kept because the window moves under the mouse, which would shift
    // widget-local coordinates.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (isRun() && e->button() == Qt::LeftButton && boolean("Draggable")) {
            m_dragFrom = e->globalPosition().toPoint();
            m_windowFrom = window()->pos();
            m_dragging = true;
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // New window position = window position at press + mouse movement since the press.
        if (m_dragging)
            window()->move(m_windowFrom + e->globalPosition().toPoint() - m_dragFrom);
    }
    // Any button release ends a drag.
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }

private:
    bool m_dragging = false;
    QPoint m_dragFrom, m_windowFrom;
};

// ---------------------------------------------------------------------------------------------------
// Shapes

Qt::BrushStyle brushStyle(const std::string& s)
{
    // Names not listed here, including unknown ones, give a solid brush.
    if (s == "bsClear")
        return Qt::NoBrush;
    if (s == "bsHorizontal")
        return Qt::HorPattern;
    if (s == "bsVertical")
        return Qt::VerPattern;
    if (s == "bsFDiagonal")
        return Qt::BDiagPattern; // the class library's forward diagonal runs down to the right
    if (s == "bsBDiagonal")
        return Qt::FDiagPattern;
    if (s == "bsCross")
        return Qt::CrossPattern;
    if (s == "bsDiagCross")
        return Qt::DiagCrossPattern;
    return Qt::SolidPattern;
}

// Names not listed here give a solid line.
Qt::PenStyle penStyle(const std::string& s)
{
    if (s == "psDash")
        return Qt::DashLine;
    if (s == "psDot")
        return Qt::DotLine;
    if (s == "psDashDot")
        return Qt::DashDotLine;
    if (s == "psDashDotDot")
        return Qt::DashDotDotLine;
    if (s == "psClear")
        return Qt::NoPen;
    return Qt::SolidLine;
}

class ShapeView : public ComponentView {
public:
    ShapeView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent) { watch(this); }

    void refresh() override
    {
        applyCommon(QString::fromStdString(ident("Shape")));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Pen width in model units is clamped to 0..1000 and scaled, and any nonzero width stays
        // at least 1 pixel. Example: width 3 at scale 0.5 gives lround(1.5) = 2.
        const std::int64_t penWidthModel = std::clamp<std::int64_t>(integer("Pen.Width"), 0, 1000);
        const int pw =
            penWidthModel == 0 ? 0 : std::max(1, static_cast<int>(std::lround(penWidthModel * scale())));
        const std::string penKind = ident("Pen.Style");
        QPen pen(toQColor(integer("Pen.Color")), pw, penStyle(penKind));
        pen.setJoinStyle(Qt::MiterJoin);
        // Width 0 means no outline at all, whatever the pen style says.
        if (pw == 0)
            pen = QPen(Qt::NoPen);
        p.setPen(pen);
        p.setBrush(
            QBrush(toQColor(integer("Brush.Color"), classic::window()), brushStyle(ident("Brush.Style"))));
        // Inside the pen, as the class library places the outline.
        double x = pw / 2.0, y = x;
        // The rectangle is inset by half the pen on each side so the stroke stays inside the view.
        // Example: 50x30 with pw 4 gives x = y = 2 and 46x26.
        double w = width() - pw, h = height() - pw;
        if (pw == 0)
            w = width(), h = height(), x = y = 0;
        const std::string shape = ident("Shape");
        // The square kinds use the shorter side and centre it. Example: 46x26 gives s = 26 and
        // moves x right by 10.
        const double s = std::min(w, h);
        if (shape == "stSquare" || shape == "stRoundSquare" || shape == "stCircle") {
            x += (w - s) / 2;
            y += (h - s) / 2;
            w = h = s;
        }
        const QRectF r(x, y, std::max(0.0, w), std::max(0.0, h));
        // The corner radius is s/8 for both rounded kinds. Example: s = 26 gives a radius of 3.25.
        if (shape == "stRoundRect" || shape == "stRoundSquare") {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawRoundedRect(r, s / 8, s / 8);
        } else if (shape == "stEllipse" || shape == "stCircle") {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(r);
        } else {
            // Rectangles, squares and unknown shape names are drawn as plain rectangles without
            // antialiasing.
            p.drawRect(r);
        }
    }
};

// ---------------------------------------------------------------------------------------------------
// Bevels

class BevelView : public ComponentView {
public:
    BevelView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent) { watch(this); }

    void refresh() override
    {
        applyCommon();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Separator; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Any style other than bsRaised draws shadow on the top and left and highlight on the
        // bottom and right; bsRaised swaps them.
        QColor c1 = classic::btnShadow(), c2 = classic::btnHighlight();
        if (ident("Style") == "bsRaised")
            std::swap(c1, c2);
        const int w = width(), h = height();
        auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
            p.setPen(c);
            p.drawLine(x1, y1, x2, y2);
        };
        // Colour a takes the left and top edges, colour b the right and bottom edges.
        auto bevelRect = [&](const QRect& r, const QColor& a, const QColor& b) {
            line(a, r.left(), r.bottom(), r.left(), r.top());
            line(a, r.left(), r.top(), r.right(), r.top());
            line(b, r.right(), r.top(), r.right(), r.bottom());
            line(b, r.right(), r.bottom(), r.left(), r.bottom());
        };
        const std::string shape = ident("Shape");
        if (shape == "bsBox") {
            bevelRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), c1, c2);
        } else if (shape == "bsFrame") {
            // Two outlines offset by one pixel. The second, in c1, is drawn last, so it wins where
            // they overlap.
            bevelRect(QRect(QPoint(1, 1), QPoint(w - 1, h - 1)), c2, c2);
            bevelRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)), c1, c1);
        } else if (shape == "bsTopLine") {
            // Each line style is two one-pixel lines side by side: c1 first, then c2 next to it.
            line(c1, 0, 0, w - 1, 0);
            line(c2, 0, 1, w - 1, 1);
        } else if (shape == "bsBottomLine") {
            line(c1, 0, h - 2, w - 1, h - 2);
            line(c2, 0, h - 1, w - 1, h - 1);
        } else if (shape == "bsLeftLine") {
            line(c1, 0, 0, 0, h - 1);
            line(c2, 1, 0, 1, h - 1);
        } else if (shape == "bsRightLine") {
            line(c1, w - 2, 0, w - 2, h - 1);
            line(c2, w - 1, 0, w - 1, h - 1);
        } else if (isDesign()) {
            drawDesignOutline(p, rect()); // a spacer is seen only while designing
        }
    }
};

class PaintBoxView : public ComponentView {
public:
    PaintBoxView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
    }

    void refresh() override
    {
        applyCommon();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Canvas; }

protected:
    // What a paint box shows is drawn by the script's OnPaint handler, which the runtime runs.
    void paintEvent(QPaintEvent*) override
    {
        // In run mode nothing is drawn here, so the parent's background shows until the handler
        // draws.
        if (!isDesign())
            return;
        QPainter p(this);
        drawDesignOutline(p, rect());
    }
};

} // namespace

// The view classes are local to this file. These functions create each kind of view for a
// component, with its form view and parent widget.
ComponentView* makeImageView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ImageView(c, f, p);
}
ComponentView* makeImgBtnView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ImgBtnView(c, f, p);
}
ComponentView* makeCoolFormView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new CoolFormView(c, f, p);
}
ComponentView* makeShapeView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ShapeView(c, f, p);
}
ComponentView* makeBevelView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new BevelView(c, f, p);
}
ComponentView* makePaintBoxView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new PaintBoxView(c, f, p);
}

} // namespace components
