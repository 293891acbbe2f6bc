// The common controls: track bar, progress bar, hot key and animation.
#include "components/form_view.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "platform/path_macros.h"
#include "vcl/class_registry.h"
#include "vcl/component.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <filesystem>

#ifdef LMB_HAVE_MULTIMEDIA
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#endif

namespace components {
namespace {

// Clamps a stored 64-bit integer into int range, so out-of-range properties saturate rather than
// wrap.
int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------------
// Track bars

class TrackBarView : public ComponentView {
public:
    TrackBarView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        m_slider = new QSlider(this);
        watch(this);
        watch(m_slider);
        // `m_updating` keeps the setRange/setValue calls in refresh() from writing Position back
        // and reporting a Change. Only a run-time move by the user does both.
        QObject::connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
            if (m_updating || !isRun())
                return;
            writeInteger("Position", v);
            report(ViewEvent::Change);
        });
    }

    void refresh() override
    {
        applyCommon(QString::number(integer("Position")));
        m_updating = true;
        const bool vertical = ident("Orientation") == "trVertical";
        m_slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        // The class library's vertical track bar has its minimum at the top.
        m_slider->setInvertedAppearance(vertical);
        // Inverting the controls along with the appearance keeps the arrow keys moving the thumb
        // in the same direction it is shown to go.
        m_slider->setInvertedControls(vertical);
        const int min = toInt(integer("Min"));
        // Max is held to at least Min, so Min 10 Max 5 gives the range 10..10 and Position clamps
        // to 10.
        const int max = std::max(min, toInt(integer("Max")));
        m_slider->setRange(min, max);
        m_slider->setValue(std::clamp(toInt(integer("Position")), min, max));
        // Steps below 1, such as 0 or a negative stored value, are raised to 1.
        m_slider->setSingleStep(std::max(1, toInt(integer("LineSize"))));
        m_slider->setPageStep(std::max(1, toInt(integer("PageSize"))));
        const std::string ticks = ident("TickStyle");
        const std::string marks = ident("TickMarks");
        if (ticks == "tsNone") {
            m_slider->setTickPosition(QSlider::NoTicks);
        } else {
            // tmBottomRight and any unknown value draw ticks below.
            m_slider->setTickPosition(marks == "tmTopLeft" ? QSlider::TicksAbove
                                      : marks == "tmBoth"  ? QSlider::TicksBothSides
                                                           : QSlider::TicksBelow);
            // tsManual sets the interval to the whole range, so only the two ends get a tick: Min
            // 0 Max 10 gives interval 10. Otherwise Frequency is used, at least 1.
            m_slider->setTickInterval(ticks == "tsManual" ? std::max(1, max - min)
                                                          : std::max(1, toInt(integer("Frequency"))));
        }
        styleInner(m_slider, classic::window(), fontColor());
        m_updating = false;
    }

protected:
    void layoutInside() override { m_slider->setGeometry(rect()); }

private:
    QSlider* m_slider;
    bool m_updating = false;
};

// ---------------------------------------------------------------------------------------------------
// Progress bars: the classic look, blocks of the selection colour in a sunken frame (one bar when
// Smooth).

class ProgressBarView : public ComponentView {
public:
    // The view draws itself; there is no inner widget.
    ProgressBarView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
    }

    void refresh() override
    {
        // The caption text is the percentage, such as "25%".
        applyCommon(QStringLiteral("%1%").arg(percent()));
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }

protected:
    // Position is clamped into Min..Max and rounded to a whole percent: Min 0, Max 200, Position
    // 50 gives 25. An empty or inverted range gives 0.
    int percent() const
    {
        const double min = static_cast<double>(integer("Min"));
        const double max = static_cast<double>(integer("Max"));
        if (max <= min)
            return 0;
        const double pos = std::clamp(static_cast<double>(integer("Position")), min, max);
        return static_cast<int>(std::lround((pos - min) * 100.0 / (max - min)));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect();
        p.fillRect(r, classic::btnFace());
        drawFrame3D(p, r, classic::btnShadow(), classic::btnHighlight(), 1);
        // drawFrame3D has already moved in one pixel. This second inset leaves a one-pixel face
        // gap between the frame and the blocks, so a 100×20 bar fills at most 96×16.
        r.adjust(1, 1, -1, -1);
        if (r.isEmpty())
            return;
        const double min = static_cast<double>(integer("Min"));
        const double max = static_cast<double>(integer("Max"));
        if (max <= min)
            return;
        const double fraction =
            (std::clamp(static_cast<double>(integer("Position")), min, max) - min) / (max - min);
        const bool vertical = ident("Orientation") == "pbVertical";
        const int extent = vertical ? r.height() : r.width();
        const int filled = static_cast<int>(std::lround(extent * fraction));
        const QColor bar = classic::highlight();
        if (boolean("Smooth")) {
            // Vertical bars grow from the bottom edge upward.
            if (vertical)
                p.fillRect(QRect(r.left(), r.bottom() + 1 - filled, r.width(), filled), bar);
            else
                p.fillRect(QRect(r.left(), r.top(), filled, r.height()), bar);
            return;
        }
        const int thickness = vertical ? r.width() : r.height();
        // A block is two thirds of the bar's thickness, at least 2, with a 2-pixel gap. For a
        // 16-pixel-high inner area, blocks are 10 wide every 12 pixels. The last block is cut only
        // at the end of the bar.
        const int block = std::max(2, thickness * 2 / 3);
        for (int at = 0; at < filled; at += block + 2) {
            const int len = std::min(block, extent - at);
            if (vertical)
                p.fillRect(QRect(r.left(), r.bottom() + 1 - at - len, r.width(), len), bar);
            else
                p.fillRect(QRect(r.left() + at, r.top(), len, r.height()), bar);
        }
    }
};

// ---------------------------------------------------------------------------------------------------
// Hot keys: the combination as text ("Ctrl + Alt + A"); while the form runs, the keys pressed in it.

QString hotKeyText(std::int64_t shortCut)
{
    // Zero means no hot key. Otherwise each '+' of the library's text is spaced, so "Ctrl+A" would
    // read "Ctrl + A".
    if (shortCut == 0)
        return QStringLiteral("None");
    return QString::fromStdString(vcl::shortCutToText(shortCut))
        .replace(QLatin1Char('+'), QLatin1String(" + "));
}

class HotKeyEdit : public QLineEdit {
public:
    // Read-only, so typed characters never edit the text directly; it changes only through
    // refresh().
    explicit HotKeyEdit(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }
    std::function<void(int key, Qt::KeyboardModifiers mods)> onKey;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Tab and Backtab always go to the line edit's own handling. Every other key goes to
        // `onKey` when one is set.
        if (onKey && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            onKey(e->key(), e->modifiers());
        else
            QLineEdit::keyPressEvent(e);
    }
};

class HotKeyView : public ComponentView {
public:
    HotKeyView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        m_edit = new HotKeyEdit(this);
        watch(this);
        watch(m_edit);
        m_edit->onKey = [this](int key, Qt::KeyboardModifiers mods) {
            if (!isRun())
                return;
            // A lone modifier is ignored, so the combination waits for its main key while the
            // modifiers are held.
            if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
                return;
            std::int64_t sc = virtualKeyOf(key, mods);
            // Backspace, Delete or a key with no virtual-key code clears the hot key to 0.
            // Otherwise the held modifiers are ORed into the code: Shift 0x2000, Ctrl 0x4000, Alt
            // 0x8000.
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete || sc == 0) {
                sc = 0;
            } else {
                if (mods & Qt::ShiftModifier)
                    sc |= 0x2000;
                if (mods & Qt::ControlModifier)
                    sc |= 0x4000;
                if (mods & Qt::AltModifier)
                    sc |= 0x8000;
            }
            writeInteger("HotKey", sc);
            report(ViewEvent::Change);
        };
    }

    void refresh() override
    {
        const QString t = hotKeyText(integer("HotKey"));
        applyCommon(t);
        m_edit->setText(t);
        styleInner(m_edit, classic::window(), classic::windowText());
    }

    QRect autoSizedBounds(const QRect& bounds) const override
    {
        QRect out = bounds;
        // Height only, in form pixels: the font's pixel height divided by the scale, rounded up,
        // plus 6. A 26-pixel font at scale 2 gives 13 + 6 = 19. Position and width are kept.
        out.setHeight(static_cast<int>(std::ceil(QFontMetrics(viewFont()).height() / scale())) + 6);
        return out;
    }

protected:
    void layoutInside() override { m_edit->setGeometry(rect()); }

private:
    HotKeyEdit* m_edit;
};

// ---------------------------------------------------------------------------------------------------
// Animations: the first frame. The system clips (CommonAVI) are drawn by the view itself; a clip from
// a file is shown as a film frame with the file's name.

QSize commonAviSize(const std::string& avi)
{
    // Both copy clips are 272×60, aviNone gives an invalid size, and every other clip name is
    // 48×50. Callers test isValid() to tell aviNone apart.
    if (avi == "aviCopyFiles" || avi == "aviCopyFile")
        return {272, 60};
    if (avi == "aviNone")
        return {};
    return {48, 50};
}

void drawFolder(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(128, 96, 0), 1));
    p.setBrush(QColor(255, 214, 90));
    QPainterPath path;
    // A folder outline with a tab: the left part of the top edge sits 20% lower, with a slope
    // between 40% and 50% of the width.
    path.moveTo(r.left(), r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.5, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

// Shapes are placed at fixed pixel offsets inside `area`. Save/restore keeps antialiasing and the
// pens off the caller's painter.
void drawCommonAvi(QPainter& p, const QRect& area, const std::string& avi)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(area);
    if (avi == "aviCopyFiles" || avi == "aviCopyFile") {
        drawFolder(p, QRectF(r.left() + 8, r.top() + r.height() * 0.3, 40, r.height() * 0.55));
        drawFolder(p, QRectF(r.right() - 48, r.top() + r.height() * 0.3, 40, r.height() * 0.55));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.center().x() - 40, r.top() + 6, 18, 22));
        if (avi == "aviCopyFiles")
            p.drawRect(QRectF(r.center().x() - 36, r.top() + 10, 18, 22));
    } else if (avi == "aviRecycleFile" || avi == "aviEmptyRecycle" || avi == "aviDeleteFile") {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(r.center().x() - 12, r.center().y() - 10, 24, 28));
        p.drawRect(QRectF(r.center().x() - 15, r.center().y() - 15, 30, 5));
        // aviEmptyRecycle shows the bin without the sheet above it.
        if (avi != "aviEmptyRecycle") {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(r.center().x() - 6, r.top() + 2, 12, 14));
        }
    } else if (avi != "aviNone") {
        // Searching: a magnifying glass over what is sought.
        if (avi == "aviFindFolder")
            drawFolder(p, QRectF(r.left() + 4, r.top() + 14, 30, 24));
        else if (avi == "aviFindComputer") {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(180, 200, 220));
            p.drawRect(QRectF(r.left() + 4, r.top() + 12, 28, 20));
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(r.left() + 8, r.top() + 8, 20, 28));
        }
        p.setPen(QPen(QColor(60, 60, 60), 3));
        p.setBrush(QColor(200, 230, 255, 160));
        p.drawEllipse(QRectF(r.left() + 20, r.top() + 10, 18, 18));
        p.drawLine(QPointF(r.left() + 35, r.top() + 26), QPointF(r.left() + 44, r.top() + 36));
    }
    p.restore();
}

class AnimateView : public ComponentView {
public:
    AnimateView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
    }

    void refresh() override
    {
        applyCommon(text("FileName"));
        updatePlayback();
        update();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Animation; }

    QRect autoSizedBounds(const QRect& bounds) const override
    {
        const QSize s = commonAviSize(ident("CommonAVI"));
        // Keeps the bounds as they are when the clip is aviNone or a file is named. Otherwise the
        // view takes the clip's unscaled size at its current top-left.
        if (!s.isValid() || !text("FileName").isEmpty())
            return bounds;
        return QRect(bounds.topLeft(), s);
    }

protected:
    // While the form runs, an active clip from a file plays (Repetitions times, 0 for ever) where Qt
    // Multimedia can play it; otherwise its frame stays.
    void updatePlayback()
    {
#ifdef LMB_HAVE_MULTIMEDIA
        const bool play = isRun() && boolean("Active") && !text("FileName").isEmpty();
        if (!play) {
            // The player is a child of the video widget, so deleting the widget deletes the player
            // as well; m_player is only reset here.
            delete m_video;
            m_video = nullptr;
            m_player = nullptr;
            return;
        }
        std::string file = component().text("FileName");
        std::error_code ec;
        // The error_code overload does not throw. A name that does not exist as given is tried
        // again with its path macros expanded.
        if (!std::filesystem::exists(std::filesystem::u8path(file), ec))
            file = platform::ExpandPathMacros(file);
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
        if (!m_video) {
            m_video = new QVideoWidget(this);
            m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_player = new QMediaPlayer(m_video);
            m_player->setVideoOutput(m_video);
            m_video->setGeometry(rect());
            m_video->show();
        }
        // A refresh with the same source leaves playback alone and does not restart it.
        // Repetitions above 1,000,000 are capped there, and 0 or negative plays for ever.
        if (m_player->source() != url) {
            m_player->setSource(url);
            const std::int64_t repeats = integer("Repetitions");
            m_player->setLoops(repeats > 0 ? static_cast<int>(std::min<std::int64_t>(repeats, 1000000))
                                           : QMediaPlayer::Infinite);
            m_player->play();
        }
#endif
    }

    void layoutInside() override
    {
#ifdef LMB_HAVE_MULTIMEDIA
        // Keeps the video widget covering the whole view as the view is resized.
        if (m_video)
            m_video->setGeometry(rect());
#endif
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!boolean("Transparent"))
            p.fillRect(rect(), controlColor(classic::btnFace()));
        const std::string avi = ident("CommonAVI");
        const QString file = text("FileName");
        if (file.isEmpty() && avi != "aviNone") {
            // The common clip is drawn at its size times the form scale, at the top left or
            // centred.
            QSize s = commonAviSize(avi) * scale();
            QRect frame(QPoint(0, 0), s);
            if (boolean("Center"))
                frame.moveCenter(rect().center());
            drawCommonAvi(p, frame, avi);
        } else if (!file.isEmpty()) {
            // A film frame with the clip's name.
            QRect r = rect().adjusted(2, 2, -3, -3);
            p.setPen(QColor(60, 60, 60));
            p.setBrush(QColor(40, 40, 40));
            p.drawRect(r);
            p.setBrush(QColor(220, 220, 220));
            // Sprocket holes 4 pixels wide every 10 pixels along the top and bottom, while one
            // still fits before the right edge. Only the file's name, not its path, is written in
            // the middle.
            for (int x = r.left() + 4; x + 4 < r.right(); x += 10) {
                p.drawRect(QRect(x, r.top() + 2, 4, 4));
                p.drawRect(QRect(x, r.bottom() - 6, 4, 4));
            }
            p.setPen(Qt::white);
            p.setFont(viewFont());
            p.drawText(r.adjusted(4, 8, -4, -8), Qt::AlignCenter | Qt::TextWordWrap,
                       QFileInfo(file).fileName());
        }
        if (isDesign())
            drawDesignOutline(p, rect());
    }

private:
#ifdef LMB_HAVE_MULTIMEDIA
    QVideoWidget* m_video = nullptr;
    QMediaPlayer* m_player = nullptr;
#endif
};

} // namespace

// Factories that create each view. The view gets `p` as its Qt parent and `f` as its form.
ComponentView* makeTrackBarView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new TrackBarView(c, f, p);
}
ComponentView* makeProgressBarView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new ProgressBarView(c, f, p);
}
ComponentView* makeHotKeyView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new HotKeyView(c, f, p);
}
ComponentView* makeAnimateView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new AnimateView(c, f, p);
}

} // namespace components
