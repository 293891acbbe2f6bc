// The pack components: gradient, text animator, text fader, marquee, scrolling credits and picture
// show. While designing, the animated ones show their first frame; while the form runs they animate
// on their own timers when Active (Animate for the credits), repainting only themselves.
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace components {
namespace {

// Holds a delay between 10 ms and 60 s before narrowing it to int, so 0 becomes 10 and 100000
// becomes 60000.
int clampDelay(std::int64_t ms)
{
    return static_cast<int>(std::clamp<std::int64_t>(ms, 10, 60000));
}

// Interpolates each RGB channel linearly. The result carries no alpha from a or b, and a t outside
// 0..1 gives the nearer end colour.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A view with a run-mode timer that runs while the component says it should.
class AnimatedView : public ComponentView {
public:
    // The timer belongs to the widget and is not started here; refresh decides through runTimer.
    // Each timeout advances the animation with step and then schedules a repaint.
    AnimatedView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] {
            step();
            update();
        });
    }

protected:
    // Starts or stops the timer (never in design mode).
    void runTimer(bool on, int intervalMs)
    {
        // Outside run mode, a request to start is treated as a request to stop.
        if (!isRun())
            on = false;
        if (on) {
            // The timer is restarted only when it is stopped or its interval differs, so repeated
            // refreshes with the same delay do not reset the countdown of a running timer.
            if (!m_timer->isActive() || m_timer->interval() != intervalMs)
                m_timer->start(intervalMs);
        } else if (m_timer->isActive()) {
            m_timer->stop();
        }
    }
    // Called on each timeout before the repaint; subclasses advance their animation state here.
    virtual void step() = 0;

    // Subclasses may restart this timer with other intervals between ticks, as the text fader does
    // for its hold.
    QTimer* m_timer;
};

// ---------------------------------------------------------------------------------------------------
// Gradients. Each style is a function from a point to a position between ColorBegin (0) and ColorEnd
// (1): linear ones run left to right or top to bottom, reflected ones from both edges to the middle,
// diagonal ones from the named corner (LF top-left, LB bottom-left, RF top-right, RB bottom-right) to
// the opposite one, radial ones from their centre point (the middle, an edge's middle or a corner) to
// the farthest corner, arrows from their tip, the diamond from the middle to the corners and the
// butterfly from the diagonals to the middles of the edges. Reverse swaps the colours, Shift moves
// the midpoint, Rotation turns the linear styles.

double gradientPosition(const std::string& style, double u, double v, double aspect, double rotation)
{
    // Horizontal distance is scaled by the aspect ratio so the rings stay round on a non-square
    // view. It is then divided by the distance to the farthest corner, giving 0 at the centre and
    // 1 at that corner. For gsRadialC on a square view, far is about 0.707, so an edge middle
    // gives about 0.707.
    auto radial = [&](double cx, double cy) {
        auto dist = [&](double x, double y) { return std::hypot((x - cx) * aspect, y - cy); };
        const double far = std::max({dist(0, 0), dist(1, 0), dist(0, 1), dist(1, 1)});
        return far > 0 ? dist(u, v) / far : 0.0;
    };
    if (style == "gsLinearV")
        return v;
    // Zero at both edges and one in the middle, so u = 0.25 gives 0.5.
    if (style == "gsReflectedH")
        return 1 - std::abs(2 * u - 1);
    if (style == "gsReflectedV")
        return 1 - std::abs(2 * v - 1);
    // For gsDiagonalLF, the top-left corner (u = v = 0) gives 0 and the bottom-right corner gives
    // 1.
    if (style == "gsDiagonalLF")
        return (u + v) / 2;
    if (style == "gsDiagonalLB")
        return (u + 1 - v) / 2;
    if (style == "gsDiagonalRF")
        return (1 - u + v) / 2;
    if (style == "gsDiagonalRB")
        return (2 - u - v) / 2;
    if (style == "gsRadialC")
        return radial(0.5, 0.5);
    if (style == "gsRadialT")
        return radial(0.5, 0);
    if (style == "gsRadialB")
        return radial(0.5, 1);
    if (style == "gsRadialL")
        return radial(0, 0.5);
    if (style == "gsRadialR")
        return radial(1, 0.5);
    if (style == "gsRadialTL")
        return radial(0, 0);
    if (style == "gsRadialTR")
        return radial(1, 0);
    if (style == "gsRadialBL")
        return radial(0, 1);
    if (style == "gsRadialBR")
        return radial(1, 1);
    // For gsArrowL, the tip at the left middle (u = 0, v = 0.5) gives 0, and each left corner
    // gives 0.5.
    if (style == "gsArrowL")
        return (u + std::abs(2 * v - 1)) / 2;
    if (style == "gsArrowR")
        return (1 - u + std::abs(2 * v - 1)) / 2;
    if (style == "gsArrowU")
        return (v + std::abs(2 * u - 1)) / 2;
    if (style == "gsArrowD")
        return (1 - v + std::abs(2 * u - 1)) / 2;
    // Zero in the middle, 0.5 at each edge middle, 1 at the corners.
    if (style == "gsDiamond")
        return (std::abs(2 * u - 1) + std::abs(2 * v - 1)) / 2;
    // Zero along both diagonals, where the two distances from the middle are equal, and 1 at the
    // edge middles.
    if (style == "gsButterfly")
        return std::abs(std::abs(2 * u - 1) - std::abs(2 * v - 1));
    // Linear horizontal (and the custom style), turned by Rotation around the middle.
    if (rotation == 0)
        return u;
    // Converts degrees to radians; (dx, dy) is the direction in which the colour runs.
    const double a = rotation * M_PI / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    // The view's corners project to plus or minus extent/2 along the direction, so dividing by
    // extent and adding 0.5 maps them to 0 and 1. At 90 degrees the result is v; at 180 degrees it
    // is 1 - u.
    const double extent = std::abs(dx) * aspect + std::abs(dy);
    const double proj = ((u - 0.5) * aspect * dx + (v - 0.5) * dy) / (extent > 0 ? extent : 1);
    return proj + 0.5;
}

QImage renderGradient(QSize size, const std::string& style, QColor begin, QColor end, bool reverse, int shift,
                      int rotation)
{
    // Smooth colour runs need no more than this many samples a side; the image is then stretched.
    const int w = std::clamp(size.width(), 1, 512);
    const int h = std::clamp(size.height(), 1, 512);
    if (reverse)
        std::swap(begin, end);
    // Shift bends the ramp as t^gamma. Shift 0 gives gamma 1 (unchanged), and shift 50 gives 0.5,
    // so t = 0.5 becomes about 0.71, towards ColorEnd. Negative shifts lean towards ColorBegin,
    // and the clamp keeps gamma within 0.25..4.
    const double gamma = std::pow(2.0, -std::clamp(shift, -100, 100) / 50.0);
    // The aspect comes from the real widget size, not the sample grid, so radial and rotated
    // shapes keep their proportions after stretching.
    const double aspect = size.height() > 0 ? static_cast<double>(size.width()) / size.height() : 1.0;
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Rows span 0..1 inclusive; a single row sits at 0.
        const double v = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
        for (int x = 0; x < w; ++x) {
            const double u = w > 1 ? static_cast<double>(x) / (w - 1) : 0.0;
            // Rotation is scaled by 1.8, so a Rotation of 50 turns the ramp 90 degrees and 100
            // turns it 180 degrees.
            double t = std::clamp(gradientPosition(style, u, v, aspect, rotation * 1.8), 0.0, 1.0);
            if (gamma != 1.0)
                t = std::pow(t, gamma);
            // Adding 0.5 before truncation rounds each channel to the nearest value.
            line[x] = qRgb(static_cast<int>(begin.red() + (end.red() - begin.red()) * t + 0.5),
                           static_cast<int>(begin.green() + (end.green() - begin.green()) * t + 0.5),
                           static_cast<int>(begin.blue() + (end.blue() - begin.blue()) * t + 0.5));
        }
    }
    return img;
}

class GradientView : public ComponentView {
public:
    GradientView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        // Painting always covers the whole rectangle with the stretched image, so Qt need not
        // clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void refresh() override
    {
        applyCommon(QString::fromStdString(ident("Style")));
        // Clearing the cache makes the next paint render again with the current properties.
        m_cache = QImage();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The gradient is rebuilt only after a refresh or a resize; otherwise painting just
        // stretches the cached image.
        if (m_cache.isNull() || m_cacheSize != size()) {
            m_cacheSize = size();
            m_cache =
                renderGradient(size(), ident("Style"), toQColor(integer("ColorBegin")),
                               toQColor(integer("ColorEnd")), boolean("Reverse"),
                               static_cast<int>(integer("Shift")), static_cast<int>(integer("Rotation")));
        }
        QPainter p(this);
        // Smooth scaling keeps the stretched sample grid free of visible steps.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_cache);
    }

private:
    QImage m_cache;
    QSize m_cacheSize;
};

// ---------------------------------------------------------------------------------------------------
// Text animator: the caption, its letters moving and its colour running between ColorStart and
// ColorStop. The first frame shows the caption still, in ColorStart.

class TextAnimatorView : public AnimatedView {
public:
    using AnimatedView::AnimatedView;

    void refresh() override
    {
        applyCommon(text("Caption"));
        // The timer runs only while Active, at the clamped Delay.
        runTimer(boolean("Active"), clampDelay(integer("Delay")));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

    // Leaves MaxStep of room on each side for displaced letters, and divides by scale() before
    // rounding up. An empty caption is measured as one space so the view keeps a height.
    QRect autoSizedBounds(const QRect& bounds) const override
    {
        const QFontMetrics fm(viewFont());
        const QString caption = text("Caption").isEmpty() ? QStringLiteral(" ") : text("Caption");
        const int extra = static_cast<int>(std::clamp<std::int64_t>(integer("MaxStep"), 0, 100)) * 2;
        return QRect(bounds.topLeft(),
                     QSize(static_cast<int>(std::ceil((fm.horizontalAdvance(caption) + extra) / scale())),
                           static_cast<int>(std::ceil((fm.height() + extra) / scale()))));
    }

protected:
    // Only the frame counter advances; the paint derives colour and offsets from it.
    void step() override { ++m_frame; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!boolean("Transparent"))
            p.fillRect(rect(), controlColor(classic::btnFace()));
        const QString caption = text("Caption");
        if (caption.isEmpty()) {
            if (isDesign())
                drawDesignOutline(p, rect());
            return;
        }
        const QFont f = viewFont();
        p.setFont(f);
        const QFontMetrics fm(f);
        const std::string style = ident("Style");
        const int maxStep = static_cast<int>(std::clamp<std::int64_t>(integer("MaxStep"), 0, 100));
        const int stepSize = static_cast<int>(std::clamp<std::int64_t>(integer("Step"), 1, 100));
        const bool animating = isRun() && boolean("Active");
        // The colour runs to ColorStop and back.
        const int period = std::max(2, 2 * maxStep / stepSize);
        // The phase runs 0..2 and colorT follows it as a triangle 0..1..0. With period 10, frame 7
        // gives a phase of 1.4 and a colorT of 0.6. When not animating it stays 0, which gives
        // ColorStart.
        const double phase = animating ? static_cast<double>(m_frame % period) / (period / 2.0) : 0.0;
        const double colorT = phase <= 1 ? phase : 2 - phase;
        const QColor color = boolean("ColorAnimation") ? mix(toQColor(integer("ColorStart")),
                                                             toQColor(integer("ColorStop")), colorT)
                                                       : fontColor();
        p.setPen(color);
        const int textWidth = fm.horizontalAdvance(caption);
        const int flag = horizontalFlag(ident("Alignment"));
        // Left and right alignment keep MaxStep from the edge so displaced letters stay inside;
        // centring ignores it.
        int x = flag == Qt::AlignRight     ? width() - textWidth - maxStep
                : flag == Qt::AlignHCenter ? (width() - textWidth) / 2
                                           : maxStep;
        // Places the baseline so the text's ascent and descent are centred vertically.
        const int baseY = (height() + fm.ascent() - fm.descent()) / 2;
        // Seeded by the frame, so taRandom gives the same offsets each time one frame is repainted
        // and changes only when step advances.
        QRandomGenerator random(static_cast<quint32>(m_frame));
        // Each letter is drawn alone so it can take its own offset; x advances by that letter's
        // own width.
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QString letter = caption.mid(i, 1);
            int dx = 0, dy = 0;
            if (animating) {
                // The wave shifts 0.6 radians per letter so neighbours move out of step, and its
                // speed grows with Step.
                const double wave = std::sin(m_frame * stepSize * 0.3 + static_cast<double>(i) * 0.6);
                if (style == "taWave")
                    dy = static_cast<int>(std::lround(wave * maxStep));
                else if (style == "taWind")
                    dx = static_cast<int>(std::lround(wave * maxStep / 2));
                else if (style == "taRandom")
                    dy = maxStep > 0 ? random.bounded(-maxStep, maxStep + 1) : 0;
                else
                    dy = static_cast<int>(std::lround((colorT - 0.5) * maxStep));
            }
            p.drawText(QPoint(x + dx, baseY + dy), letter);
            x += fm.horizontalAdvance(letter);
        }
    }

private:
    qint64 m_frame = 0;
};

// ---------------------------------------------------------------------------------------------------
// Text fader: one line of Lines at a time, fading in, staying LineDelay ms and fading out, over its
// background picture. The first frame shows line LineIndex fully.

class TextFaderView : public AnimatedView {
public:
    using AnimatedView::AnimatedView;

    void refresh() override
    {
        applyCommon();
        m_background = storedPicture(component(), "Background");
        const bool active = boolean("Active");
        // A run restarts from LineIndex only when Active turns on while not running; a refresh
        // during a run keeps its place.
        if (active && !m_running) {
            m_line = static_cast<int>(std::max<std::int64_t>(0, integer("LineIndex")));
            m_level = 0;
            m_phase = Phase::In;
            m_repeats = 0;
        }
        // Once finished, the fader stays stopped for the life of the view, whatever Active says.
        m_running = active && !m_finished;
        runTimer(m_running, clampDelay(integer("FadeDelay")));
        update();
    }

protected:
    enum class Phase { In, Hold, Out };

    void step() override
    {
        const auto lines = component().strings("Lines");
        // With no lines the state does not move, though the timer keeps ticking.
        if (lines.empty())
            return;
        const int fadeStep = static_cast<int>(std::clamp<std::int64_t>(integer("FadeStep"), 1, 100));
        switch (m_phase) {
        case Phase::In:
            // The level rises by FadeStep each FadeDelay tick, so FadeStep 30 takes four ticks:
            // 30, 60, 90, 100. At 100 the timer switches to LineDelay.
            m_level = std::min(100, m_level + fadeStep);
            if (m_level >= 100) {
                m_phase = Phase::Hold;
                m_timer->start(clampDelay(integer("LineDelay")));
            }
            break;
        // The hold lasts exactly one LineDelay tick; then the timer returns to FadeDelay for the
        // fade-out.
        case Phase::Hold:
            m_phase = Phase::Out;
            m_timer->start(clampDelay(integer("FadeDelay")));
            break;
        case Phase::Out:
            m_level = std::max(0, m_level - fadeStep);
            // The next line begins only once the level reaches 0. Wrapping past the last line
            // counts one repeat.
            if (m_level > 0)
                break;
            m_phase = Phase::In;
            if (++m_line >= static_cast<int>(lines.size())) {
                m_line = 0;
                ++m_repeats;
                const std::int64_t count = integer("RepeatCount");
                // A RepeatCount of 0 or less repeats forever. A count of 2 stops after the second
                // full pass and reports Complete once.
                if (count > 0 && m_repeats >= count) {
                    m_finished = true;
                    m_running = false;
                    m_timer->stop();
                    report(ViewEvent::Complete);
                }
            }
            break;
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor back = controlColor(classic::btnFace());
        if (!boolean("Transparent"))
            p.fillRect(rect(), back);
        if (m_background.isDecoded())
            drawBackground(p, rect(), m_background.image, ident("BackgroundMode"));
        const auto lines = component().strings("Lines");
        if (lines.empty()) {
            if (isDesign())
                drawDesignOutline(p, rect());
            return;
        }
        // Running or finished shows the current line; otherwise LineIndex is shown. The clamp
        // turns an out-of-range index into the first or last line.
        int index = m_running || m_finished ? m_line : static_cast<int>(integer("LineIndex"));
        index = std::clamp(index, 0, static_cast<int>(lines.size()) - 1);
        // Outside a run (design, inactive or finished) the line is drawn fully opaque.
        const double level = m_running ? m_level / 100.0 : 1.0;
        QColor color = fontColor();
        // Alpha carries the fade, so the text blends over the background painted beneath it.
        color.setAlphaF(static_cast<float>(level));
        p.setFont(viewFont());
        p.setPen(color);
        int flags = horizontalFlag(ident("Alignment")) | Qt::AlignVCenter;
        if (boolean("WordWrap"))
            flags |= Qt::TextWordWrap;
        p.drawText(rect(), flags, QString::fromStdString(lines[static_cast<std::size_t>(index)]));
    }

private:
    StoredPicture m_background;
    bool m_running = false;
    bool m_finished = false;
    int m_line = 0;
    int m_level = 100;
    int m_repeats = 0;
    Phase m_phase = Phase::In;
};

// ---------------------------------------------------------------------------------------------------
// Marquee: ScrollText scrolling in from the right (ssScroll), blinking (ssBlink) or running back and
// forth (ssBounce). The first frame shows the text at the left edge.

class MarqueeView : public AnimatedView {
public:
    using AnimatedView::AnimatedView;

    void refresh() override
    {
        applyCommon(shownText());
        const bool active = boolean("Active");
        // Positions are reset only when the timer is not yet running, that is when scrolling
        // starts. ssScroll starts just beyond the right edge, the other styles at the left edge.
        if (active && !m_timer->isActive()) {
            m_offset = ident("ScrollStyle") == "ssScroll" ? width() : 0;
            m_direction = -1;
            m_visible = true;
        }
        runTimer(active, clampDelay(integer("ScrollDelay")));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }

    QMargins nonClientMargins() const override
    {
        return ident("BorderStyle") == "bsSingle" ? QMargins(2, 2, 2, 2) : QMargins();
    }

protected:
    // With StripControlCodes set, every occurrence of the first character of NewControlCode is
    // removed. An empty code leaves the text unchanged.
    QString shownText() const
    {
        QString t = text("ScrollText");
        const std::string code = ident("NewControlCode");
        if (boolean("StripControlCodes") && !code.empty() && code[0] != '\0')
            t.remove(QChar::fromLatin1(code[0]));
        return t;
    }

    void step() override
    {
        const int amount = static_cast<int>(std::clamp<std::int64_t>(integer("ScrollAmount"), -1000, 1000));
        const int textWidth = QFontMetrics(viewFont()).horizontalAdvance(shownText());
        const std::string style = ident("ScrollStyle");
        // Blink toggles visibility each tick, and the paint skips the text while it is hidden in
        // run mode.
        if (style == "ssBlink") {
            m_visible = !m_visible;
        } else if (style == "ssBounce") {
            // Bounce moves at least one pixel per tick and reverses on touching either edge. The
            // clamp keeps the offset within 0..width-textWidth, or width-textWidth..0 when the
            // text is wider; a 50-pixel text in a 200-pixel view stays within 0..150.
            m_offset += m_direction * std::max(1, std::abs(amount));
            if (m_offset <= 0 || m_offset + textWidth >= width())
                m_direction = -m_direction;
            m_offset =
                std::clamp(m_offset, std::min(0, width() - textWidth), std::max(0, width() - textWidth));
        } else {
            // Scroll moves left by ScrollAmount, or right when it is negative. Text fully past the
            // left edge reappears at the right edge; text past the right edge reappears just out
            // of view on the left.
            m_offset -= amount;
            if (m_offset + textWidth < 0)
                m_offset = width();
            else if (m_offset > width())
                m_offset = -textWidth;
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect();
        if (ident("BorderStyle") == "bsSingle")
            drawEdge(p, r, true);
        p.fillRect(r, controlColor(classic::btnFace()));
        // The blink's hidden half applies only in run mode, and the background is still painted.
        if (!m_visible && isRun())
            return;
        p.setClipRect(r);
        p.setFont(viewFont());
        p.setPen(fontColor());
        const bool moving = isRun() && boolean("Active") && ident("ScrollStyle") != "ssBlink";
        // AutoCenter applies only while the text is still: in design mode, when inactive, or when
        // blinking.
        if (!moving && boolean("AutoCenter")) {
            p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
            return;
        }
        const int x = moving ? m_offset : 0;
        // The very wide rectangle lets text longer than the view lay out in full, leaving the clip
        // to cut it.
        p.drawText(QRect(r.left() + x, r.top(), 1 << 20, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    }

private:
    int m_offset = 0;
    int m_direction = -1;
    bool m_visible = true;
};

// ---------------------------------------------------------------------------------------------------
// Scrolling credits: the lines of Credits, centred, moving up over the background; the first frame
// shows them from the top.

class ScrollingCreditsView : public AnimatedView {
public:
    using AnimatedView::AnimatedView;

    void refresh() override
    {
        applyCommon();
        m_image = storedPicture(component(), "BackgroundImage");
        const bool animate = boolean("Animate");
        // Starting the animation puts the first line just below the bottom edge.
        if (animate && !m_timer->isActive()) {
            m_offset = height();
            m_shown = -1;
        }
        runTimer(animate, clampDelay(integer("Interval")));
        update();
    }

protected:
    QFont creditsFont() const
    {
        const vcl::Persistent& f = component().object("CreditsFont");
        return fontFromObject(component(), f, scale());
    }

    void step() override
    {
        const auto lines = component().strings("Credits");
        const int lineHeight = QFontMetrics(creditsFont()).height();
        // The credits move up one pixel per tick.
        --m_offset;
        // A line that has scrolled into view is announced once.
        const int firstHidden = (height() - m_offset) / std::max(1, lineHeight);
        // m_shown remembers the last announced line, so each line is announced once per pass.
        for (int i = m_shown + 1; i < firstHidden && i < static_cast<int>(lines.size()); ++i) {
            m_shown = i;
            if (ViewEventSink* s = sink())
                s->showCredit(component(), lines[static_cast<std::size_t>(i)]);
        }
        // When the last line's bottom has passed the top edge, AfterLastCredit is reported and the
        // pass restarts from the bottom with announcements reset.
        if (m_offset + lineHeight * static_cast<int>(lines.size()) < 0) {
            report(ViewEvent::AfterLastCredit);
            m_offset = height();
            m_shown = -1;
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(integer("BackgroundColor")));
        if (m_image.isDecoded())
            drawBackground(p, rect(), m_image.image, "bmStretched");
        const QFont f = creditsFont();
        QFont bold = f;
        bold.setBold(true);
        p.setPen(toQColor(component().integer("CreditsFont.Color"), classic::windowText()));
        const QFontMetrics fm(f);
        // Without animation the list is drawn from 4 pixels below the top.
        int y = isRun() && boolean("Animate") ? m_offset : 4;
        for (const auto& line : component().strings("Credits")) {
            // Drawing stops at the first line below the view; lines above the top are skipped but
            // still advance y.
            if (y > height())
                break;
            // "&b" at the start of a line makes the line bold.
            const bool isBold = line.rfind("&b", 0) == 0;
            if (y + fm.height() >= 0) {
                p.setFont(isBold ? bold : f);
                p.drawText(QRect(0, y, width(), fm.height()),
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                           QString::fromStdString(isBold ? line.substr(2) : line));
            }
            y += fm.height();
        }
        if (boolean("ShowBorder")) {
            p.setPen(toQColor(integer("BorderColor")));
            p.setBrush(Qt::NoBrush);
            // Shrinking by one pixel keeps the outline inside the widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    StoredPicture m_image;
    int m_offset = 0;
    int m_shown = -1;
};

// ---------------------------------------------------------------------------------------------------
// Picture show: the picture over its background; the transitions are started by the script.

class PicShowView : public ComponentView {
public:
    PicShowView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        applyCommon();
        m_picture = storedPicture(component(), "Picture");
        m_background = storedPicture(component(), "BgPicture");
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), controlColor(classic::btnFace()));
        if (m_background.isDecoded())
            drawBackground(p, rect(), m_background.image, ident("BGMode"));
        if (m_picture.isDecoded())
            drawPictureIn(p, rect(), m_picture.image, boolean("Stretch"), boolean("Center"), false);
        else if (!m_picture.isEmpty())
            paintUndecodable(p, rect());
        // The design outline appears only when neither picture is set.
        if (isDesign() && m_picture.isEmpty() && m_background.isEmpty())
            drawDesignOutline(p, rect());
    }

private:
    StoredPicture m_picture, m_background;
};

} // namespace

ComponentView* makeGradientView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new GradientView(c, f, p);
}
ComponentView* makeTextAnimatorView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new TextAnimatorView(c, f, p);
}
ComponentView* makeTextFaderView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new TextFaderView(c, f, p);
}
ComponentView* makeMarqueeView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new MarqueeView(c, f, p);
}
ComponentView* makeScrollingCreditsView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ScrollingCreditsView(c, f, p);
}
ComponentView* makePicShowView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new PicShowView(c, f, p);
}

} // namespace components
