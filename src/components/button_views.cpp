// Buttons with a glyph: the bitmap button (a windowed button that takes the focus) and the speed
// button (a graphic control that can stay down in a group). Both place glyph and caption as the class
// library does: Layout says on which side the glyph is, Margin is the gap to the edge (-1 centres
// the pair), Spacing the gap between glyph and caption (-1 spreads them evenly); a glyph strip of
// NumGlyphs pictures gives the up, disabled, clicked and down looks, and its bottom-left colour is
// transparent. A bitmap button of a standard Kind without a glyph of its own shows the kind's picture.
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <functional>

namespace components {
namespace {

// The numeric values are picture indexes in a glyph strip: GlyphSource::state copies picture i
// from x = i * width, so the order of the four states must match the order of pictures in a strip.
enum class GlyphState { Up = 0, Disabled = 1, Clicked = 2, Down = 3 };

// A picture of a standard button kind, drawn at 18 x 18.
QImage kindGlyph(const std::string& kind)
{
    // An empty or custom kind gives a null image, so the button lays out its caption alone.
    if (kind.empty() || kind == "bkCustom")
        return {};
    // The transparent fill means only the strokes show over the button face.
    QImage img(18, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps and joins keep the thick strokes' ends and corners from looking clipped at this
    // small size.
    auto pen = [&](const QColor& c, double w) {
        QPen pn(c, w);
        pn.setCapStyle(Qt::RoundCap);
        pn.setJoinStyle(Qt::RoundJoin);
        p.setPen(pn);
    };
    const QColor green(0, 128, 0), red(192, 0, 0), blue(0, 0, 160);
    if (kind == "bkOK" || kind == "bkYes" || kind == "bkAll") {
        pen(green, 2.6);
        p.drawPolyline(QPolygonF({QPointF(3, 9.5), QPointF(7, 13.5), QPointF(15, 4.5)}));
        // The all kind adds a second, thinner and darker tick beside the first one.
        if (kind == "bkAll") {
            pen(green.darker(130), 1.6);
            p.drawPolyline(QPolygonF({QPointF(1.5, 12), QPointF(4, 15), QPointF(8, 10)}));
        }
    } else if (kind == "bkCancel" || kind == "bkAbort") {
        pen(red, 2.6);
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
        if (kind == "bkAbort") {
            pen(red, 1.2);
            p.drawEllipse(QRectF(1, 1, 16, 16));
        }
    } else if (kind == "bkNo") {
        pen(red, 2.2);
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.drawLine(QPointF(5, 13), QPointF(13, 5));
    } else if (kind == "bkHelp") {
        QFont f;
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
    } else if (kind == "bkClose") {
        p.setPen(QPen(QColor(96, 64, 0), 1));
        p.setBrush(QColor(160, 110, 40));
        p.drawRect(QRectF(3.5, 2.5, 8, 13));
        p.setBrush(QColor(255, 220, 0));
        p.drawEllipse(QRectF(9, 8.5, 2, 2));
        pen(QColor(0, 0, 128), 1.8);
        p.drawLine(QPointF(12, 9), QPointF(17, 9));
        p.drawLine(QPointF(14.5, 6.5), QPointF(17, 9));
        p.drawLine(QPointF(14.5, 11.5), QPointF(17, 9));
    } else if (kind == "bkRetry") {
        pen(green, 2.2);
        // Qt counts arc angles in sixteenths of a degree: this arc starts at 30° and sweeps 280°,
        // leaving an 80° gap at the upper right where the arrowhead polygon below is filled.
        p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 280 * 16);
        p.setBrush(green);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(15.5, 2), QPointF(16, 8), QPointF(10.5, 6)}));
    } else if (kind == "bkIgnore") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 96, 160));
        p.drawEllipse(QRectF(7, 1.5, 4, 4));
        pen(QColor(0, 96, 160), 2.2);
        p.drawLine(QPointF(9, 6), QPointF(9, 11));
        p.drawLine(QPointF(9, 11), QPointF(5, 16));
        p.drawLine(QPointF(9, 11), QPointF(13, 16));
        p.drawLine(QPointF(4, 8), QPointF(14, 8));
    }
    // A kind not matched above still returns this transparent 18 x 18 image, not a null one, so it
    // takes up glyph room in the layout.
    return img;
}

// The grey, embossed look of a glyph on a disabled button (when the strip has no picture for it).
QImage disabledGlyph(const QImage& glyph)
{
    // The output is one pixel wider and taller because the highlight copy is drawn one pixel down
    // and right of the shadow copy.
    QImage out(glyph.size() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Converted to straight ARGB32 so that qAlpha and qGray read unpremultiplied colour values
    // from each pixel.
    QImage mask = glyph.convertToFormat(QImage::Format_ARGB32);
    QImage light(mask.size(), QImage::Format_ARGB32);
    QImage dark(mask.size(), QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* l = reinterpret_cast<QRgb*>(light.scanLine(y));
        auto* d = reinterpret_cast<QRgb*>(dark.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // Dark pixels of the glyph make the embossed shape, as the class library does.
            const bool on = qAlpha(src[x]) > 128 && qGray(src[x]) < 192;
            l[x] = on ? classic::btnHighlight().rgba() : 0;
            d[x] = on ? classic::btnShadow().rgba() : 0;
        }
    }
    QPainter p(&out);
    // The highlight goes first and the shadow is painted over it, so the highlight shows only
    // along the bottom-right edge of the shape; swapping the two calls would hide the shadow
    // instead.
    p.drawImage(1, 1, light);
    p.drawImage(0, 0, dark);
    return out;
}

// One glyph picture holding `count` pictures of equal width side by side; `count` stays between 1
// and 4 as glyphOf sets it.
struct GlyphSource {
    QImage strip; // the whole glyph picture, transparency applied
    int count = 1;

    bool isNull() const { return strip.isNull(); }
    QImage state(GlyphState s) const
    {
        if (strip.isNull())
            return {};
        // The max guards the division. Example: a strip 64 wide with count 4 gives w = 16, and
        // Clicked (index 2) copies x 32 to 47.
        const int w = strip.width() / std::max(1, count);
        const int i = static_cast<int>(s);
        // A state beyond the strip, such as Down on a two-picture strip, falls back to the first
        // picture.
        if (i < count && w > 0)
            return strip.copy(i * w, 0, w, strip.height());
        const QImage up = strip.copy(0, 0, std::max(1, w), strip.height());
        // Only Disabled is derived from the first picture; the Clicked and Down fallbacks reuse it
        // unchanged.
        if (s == GlyphState::Disabled)
            return disabledGlyph(up);
        return up;
    }
};

GlyphSource glyphOf(const vcl::Component& c)
{
    GlyphSource g;
    const StoredPicture pic = storedPicture(c, "Glyph");
    // A decoded stored glyph takes precedence over the kind picture.
    if (pic.isDecoded()) {
        g.strip = withTransparentColor(pic.image);
        // NumGlyphs is clamped to the four states: 0 becomes 1 and 7 becomes 4.
        g.count = static_cast<int>(std::clamp<std::int64_t>(c.integer("NumGlyphs"), 1, 4));
        // A strip narrower than `count` pixels would give pictures of width 0, so it is used as
        // one picture instead.
        if (g.strip.width() < g.count)
            g.count = 1;
        return g;
    }
    // A class without a Kind property keeps a null strip and draws no glyph.
    if (c.classInfo().findProperty("Kind"))
        g.strip = kindGlyph(c.text("Kind"));
    return g;
}

// Places glyph and caption inside `client` (pixels) and draws them.
void drawGlyphAndCaption(QPainter& p, const QRect& client, const QImage& glyph, const QString& caption,
                         const vcl::Component& c, double scale, const QFont& font, const QColor& color,
                         bool enabled)
{
    p.setFont(font);
    const QFontMetrics fm(font);
    // The caption is measured without accelerator markers, while drawCaption below is given the
    // raw caption.
    const QString shown = stripAccelerators(caption);
    const QSize textSize = shown.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(shown), fm.height());
    const QSize glyphSize = glyph.isNull() ? QSize(0, 0) : glyph.size();
    const std::string layout = c.text("Layout");
    // Vertical layouts do all gap arithmetic on heights, the others on widths.
    const bool vertical = layout == "blGlyphTop" || layout == "blGlyphBottom";
    const int clientExtent = vertical ? client.height() : client.width();
    const int glyphExtent = vertical ? glyphSize.height() : glyphSize.width();
    const int textExtent = vertical ? textSize.height() : textSize.width();
    // Every negative value becomes -1, meaning automatic, and the upper bound keeps the pixel
    // arithmetic within int.
    int margin = static_cast<int>(std::clamp<std::int64_t>(c.integer("Margin"), -1, 10000));
    int spacing = static_cast<int>(std::clamp<std::int64_t>(c.integer("Spacing"), -1, 10000));
    // Only real gaps are scaled, so the -1 marker survives.
    if (margin >= 0)
        margin = static_cast<int>(margin * scale);
    if (spacing >= 0)
        spacing = static_cast<int>(spacing * scale);
    // With only a glyph or only a caption there is nothing to space apart.
    if (glyphExtent == 0 || textExtent == 0)
        spacing = 0;
    if (margin == -1) {
        // Both automatic: three equal gaps. Example: a client 75 wide, glyph 18 and caption 30
        // give spacing = (75 - 48) / 3 = 9 and margin 9, leaving 9 at the far side.
        if (spacing == -1) {
            const int total = glyphExtent + textExtent;
            spacing = (clientExtent - total) / 3;
            margin = spacing;
        } else {
            const int total = glyphExtent + spacing + textExtent;
            // The pair is centred, with the +1 rounding up. Example: 75 - (18 + 4 + 30) = 23, so
            // margin = 24 / 2 = 12.
            margin = (clientExtent - total + 1) / 2;
        }
    } else if (spacing == -1) {
        // The caption is centred in the room after the glyph. Example: margin 4, glyph 18 and
        // client 75 leave 53; with caption 30 that gives spacing (53 - 30) / 2 = 11.
        const int total = clientExtent - (margin + glyphExtent);
        spacing = (total - textExtent) / 2;
    }
    QPoint glyphPos, textPos;
    // Positions across the layout axis are centred, rounding up.
    const int gx = (client.width() - glyphSize.width() + 1) / 2;
    const int gy = (client.height() - glyphSize.height() + 1) / 2;
    const int tx = (client.width() - textSize.width() + 1) / 2;
    const int ty = (client.height() - textSize.height() + 1) / 2;
    if (layout == "blGlyphRight") {
        glyphPos = QPoint(client.width() - margin - glyphSize.width(), gy);
        textPos = QPoint(glyphPos.x() - spacing - textSize.width(), ty);
    } else if (layout == "blGlyphTop") {
        glyphPos = QPoint(gx, margin);
        textPos = QPoint(tx, glyphPos.y() + glyphSize.height() + spacing);
    } else if (layout == "blGlyphBottom") {
        glyphPos = QPoint(gx, client.height() - margin - glyphSize.height());
        textPos = QPoint(tx, glyphPos.y() - spacing - textSize.height());
    } else {
        // Any Layout value not matched above, such as blGlyphLeft, puts the glyph at the left
        // margin.
        glyphPos = QPoint(margin, gy);
        textPos = QPoint(glyphPos.x() + glyphSize.width() + spacing, ty);
    }
    if (!glyph.isNull())
        p.drawImage(client.topLeft() + glyphPos, glyph);
    if (!shown.isEmpty())
        drawCaption(p, QRect(client.topLeft() + textPos, textSize + QSize(2, 0)), caption,
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, true, enabled, color);
}

// ---------------------------------------------------------------------------------------------------
// Bitmap buttons: Qt's button (focus, keyboard, screen readers) with the face drawn here.

class GlyphPushButton : public QPushButton {
public:
    explicit GlyphPushButton(QWidget* parent) : QPushButton(parent) {}
    // Set by the owning view and called with the painter, the content rectangle and whether the
    // button looks pressed; when unset, only the bare face is drawn.
    std::function<void(QPainter&, const QRect&, bool)> paintContent;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter sp(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // With text and icon cleared, the style draws only the face and frame, leaving glyph and
        // caption to paintContent.
        opt.text.clear();
        opt.icon = QIcon();
        sp.drawControl(QStyle::CE_PushButton, opt);
        QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        // A checked button counts as pressed, and its content shifts by one pixel as on a sunk
        // face.
        const bool pressed = isDown() || isChecked();
        if (pressed)
            content.translate(1, 1);
        if (paintContent)
            paintContent(sp, content, pressed);
    }
};

class BitBtnView : public ComponentView {
public:
    BitBtnView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        m_button = new GlyphPushButton(this);
        // Default status then comes only from the Default property set in refresh.
        m_button->setAutoDefault(false);
        m_button->paintContent = [this](QPainter& p, const QRect& r, bool pressed) {
            // A disabled button shows its disabled picture even while held; this view never uses
            // the Down picture.
            const GlyphState s = !isEnabled() ? GlyphState::Disabled
                                 : pressed    ? GlyphState::Clicked
                                              : GlyphState::Up;
            drawGlyphAndCaption(p, r, m_glyph.state(s), text("Caption"), component(), scale(), viewFont(),
                                fontColor(), isEnabled());
        };
        // In run mode both the view and the inner button feed the base view's event filter; in
        // design mode the inner button ignores the mouse and takes no focus.
        watch(this);
        watch(m_button);
        // With this set, the filter does not report Click on mouse release; the clicked signal
        // below reports it, which also covers keyboard presses.
        setReportsOwnClick(true);
        QObject::connect(m_button, &QPushButton::clicked, this, [this] { report(ViewEvent::Click); });
    }

    void refresh() override
    {
        applyCommon(stripAccelerators(text("Caption")));
        m_glyph = glyphOf(component());
        m_button->setAccessibleName(stripAccelerators(text("Caption")));
        // The caption's accelerator works as on any button; the text itself is drawn by the view.
        m_button->setShortcut(isRun() ? QKeySequence::mnemonic(text("Caption")) : QKeySequence());
        m_button->setDefault(boolean("Default"));
        // The inner button takes its palette and font from the component, with the window colour
        // as base.
        styleInner(m_button, classic::window(), fontColor());
        m_button->update();
    }

protected:
    void layoutInside() override { m_button->setGeometry(rect()); }

private:
    GlyphPushButton* m_button;
    GlyphSource m_glyph;
};

// ---------------------------------------------------------------------------------------------------
// Speed buttons: drawn in the classic way; in a group (GroupIndex > 0) one of them stays down.

class SpeedButtonView : public ComponentView {
public:
    SpeedButtonView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        // Only the view itself is watched, since it has no inner widgets.
        watch(this);
    }

    void refresh() override
    {
        applyCommon(stripAccelerators(text("Caption")));
        m_glyph = glyphOf(component());
        update();
    }

    // The view is painted by hand, so the Button role is what screen readers get for it.
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Down only counts in a group: a button with GroupIndex 0 and Down true is drawn up.
        const bool down = boolean("Down") && integer("GroupIndex") != 0;
        // The pressed look holds only while the left button is held and the mouse is inside, so
        // dragging out pops the button up.
        const bool pressed = m_pressed && m_inside;
        const bool flat = boolean("Flat");
        QRect r = rect();
        // The background is skipped only when the button is both transparent and flat.
        if (!boolean("Transparent") || !flat)
            p.fillRect(r, down && !pressed ? QColor(0xE8, 0xE6, 0xE2) : classic::btnFace());
        // Flat buttons get a thin frame when sunk or hovered in run mode and a design outline
        // otherwise; raised buttons always get the full edge.
        if (pressed || down) {
            if (flat)
                drawFrame3D(p, r, classic::btnShadow(), classic::btnHighlight(), 1);
            else
                drawEdge(p, r, true);
        } else if (!flat) {
            drawEdge(p, r, false);
        } else if (m_inside && isRun()) {
            drawFrame3D(p, r, classic::btnHighlight(), classic::btnShadow(), 1);
        } else if (isDesign()) {
            drawDesignOutline(p, rect());
        }
        if (pressed || down)
            r.translate(1, 1);
        // The Down picture is used only when down and not being pressed.
        const GlyphState s = !isEnabled() ? GlyphState::Disabled
                             : pressed    ? GlyphState::Clicked
                             : down       ? GlyphState::Down
                                          : GlyphState::Up;
        drawGlyphAndCaption(p, r, m_glyph.state(s), text("Caption"), component(), scale(), viewFont(),
                            fontColor(), isEnabled());
    }

    void enterEvent(QEnterEvent*) override
    {
        m_inside = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_inside = false;
        update();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button in run mode starts a press; design mode ignores presses.
        if (isRun() && e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_inside = true;
            update();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // watch turns on mouse tracking, so moves arrive without a press; they matter here only
        // while pressed.
        if (m_pressed) {
            const bool inside = rect().contains(e->position().toPoint());
            if (inside != m_inside) {
                m_inside = inside;
                update();
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_pressed || e->button() != Qt::LeftButton)
            return;
        m_pressed = false;
        // Releasing outside the button gives no click, and the button just comes up.
        if (rect().contains(e->position().toPoint()))
            clicked();
        update();
    }

private:
    // Toggles Down within the button's group; outside a group (GroupIndex 0) a click changes
    // nothing here.
    void clicked()
    {
        const std::int64_t group = integer("GroupIndex");
        if (group != 0) {
            const bool down = boolean("Down");
            // Without AllowAllUp, clicking the button that is down leaves it down, so one button
            // of the group always stays down.
            if (down && boolean("AllowAllUp")) {
                writeBoolean("Down", false);
            } else if (!down) {
                // The other buttons of the group come up.
                if (vcl::Component* parent = component().parent())
                    for (vcl::Component* sibling : parent->controls())
                        if (sibling != &component() && sibling->classInfo().inheritsFrom("TSpeedButton") &&
                            sibling->integer("GroupIndex") == group && sibling->boolean("Down"))
                            sibling->setBoolean("Down", false);
                // Written after the siblings come up, so at most one button of the group ends up
                // down.
                writeBoolean("Down", true);
            }
        }
        // The Click report itself comes from the mouse release (the base view's event filter).
    }

    // Set only between a left press in run mode and its release.
    bool m_pressed = false;
    bool m_inside = false;
    GlyphSource m_glyph;
};

} // namespace

ComponentView* makeBitBtnView(vcl::Component& c, FormView& f, QWidget* p)
{
    // The new view is a child of `p` and is owned by it, as for any QWidget.
    return new BitBtnView(c, f, p);
}
ComponentView* makeSpeedButtonView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new SpeedButtonView(c, f, p);
}

} // namespace components
