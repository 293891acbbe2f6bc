// The picture show. While designing it shows its picture over its background. While the form runs it
// starts empty (the background alone) and a script's Execute plays the transition of Style from what
// is shown to Picture: Step percent per frame, a frame every Delay milliseconds, backwards with
// Reverse. Each frame writes Progress and raises OnChange; the end (or Stop) raises OnStop. Busy and
// Empty are the view's answers to the commands of those names. A script that writes Progress while no
// transition runs shows that frame of the transition at once.
#include "components/form_view.h"
#include "components/transitions.h"
#include "components/view_commands.h"
#include "components/view_factory.h"
#include "components/view_look.h"
#include "components/view_paint.h"
#include "vcl/component.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

namespace components {
namespace {

class PicShowView : public ComponentView, public ViewCommands {
public:
    PicShowView(vcl::Component& c, FormView& f, QWidget* parent) : ComponentView(c, &f, parent)
    {
        watch(this);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { advance(); });
    }

    void refresh() override
    {
        applyCommon();
        m_picture = storedPicture(component(), "Picture");
        m_background = storedPicture(component(), "BgPicture");
        update();
    }

    void propertyChanged(std::string_view path) override
    {
        if (path == "Progress") {
            if (!m_writing && isRun() && !m_timer->isActive())
                showProgress(static_cast<int>(integer("Progress")));
            return;
        }
        ComponentView::propertyChanged(path);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

    bool runCommand(std::string_view command, const CommandArg&, std::int64_t& answer) override
    {
        if (!isRun())
            return false;
        if (command == "Busy")
            answer = m_timer->isActive();
        else if (command == "Empty")
            answer = m_screen.isNull();
        else if (command == "Execute")
            execute();
        else if (command == "Stop")
            stop(true);
        else if (command == "Clear")
            clear();
        else
            return false;
        return true;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (isRun()) {
            p.drawImage(rect(), m_screen.isNull() ? composed(false) : m_screen);
            return;
        }
        p.drawImage(rect(), composed(true));
        if (m_picture.isEmpty() && m_background.isEmpty())
            drawDesignOutline(p, rect());
    }

    void resizeEvent(QResizeEvent* e) override
    {
        ComponentView::resizeEvent(e);
        // What is shown is redrawn at the new size: the picture when a transition reached it.
        if (!m_screen.isNull() && !m_timer->isActive())
            m_screen = m_showsPicture ? composed(true) : QImage();
    }

private:
    // The background, and the picture over it when `withPicture`, at the view's size.
    QImage composed(bool withPicture) const
    {
        QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter p(&img);
        const QRect r = img.rect();
        p.fillRect(r, controlColor(classic::btnFace()));
        if (m_background.isDecoded())
            drawBackground(p, r, m_background.image, ident("BGMode"));
        if (withPicture) {
            if (m_picture.isDecoded()) {
                if (boolean("StretchFine"))
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                drawPictureIn(p, r, m_picture.image, boolean("Stretch"), boolean("Center"), false);
            } else if (!m_picture.isEmpty()) {
                paintUndecodable(p, r);
            }
        }
        return img;
    }

    // Style by number; a number outside the table falls back to StyleName, then to a random style.
    int style() const
    {
        const auto n = integer("Style");
        if (n >= 1 && n <= kTransitionCount)
            return static_cast<int>(n);
        if (const int named = transitionStyle(ident("StyleName")))
            return named;
        return static_cast<int>(QRandomGenerator::global()->bounded(1, kTransitionCount + 1));
    }

    void prepare()
    {
        m_from = m_screen.isNull() ? composed(false) : m_screen;
        m_to = composed(true);
        m_style = style();
        m_reverse = boolean("Reverse");
    }

    QImage frame(int percent) const
    {
        const double t = std::clamp(percent, 0, 100) / 100.0;
        // Backwards: the style's frames run from its end to its start, the new picture being the
        // one that is drawn away.
        return m_reverse ? transitionFrame(m_to, m_from, m_style, 1.0 - t)
                         : transitionFrame(m_from, m_to, m_style, t);
    }

    void execute()
    {
        if (m_timer->isActive())
            stop(false);
        prepare();
        m_progress = 0;
        m_showsPicture = false;
        setProgress(0);
        m_timer->start(static_cast<int>(std::clamp<std::int64_t>(integer("Delay"), 1, 60000)));
    }

    void advance()
    {
        const int step = static_cast<int>(std::clamp<std::int64_t>(integer("Step"), 1, 100));
        m_progress = std::min(100, m_progress + step);
        m_screen = m_progress >= 100 ? m_to : frame(m_progress);
        update();
        setProgress(m_progress);
        report(ViewEvent::Change);
        if (m_progress >= 100 && m_timer->isActive()) {
            m_showsPicture = true;
            stop(true);
        }
    }

    void stop(bool raise)
    {
        if (!m_timer->isActive())
            return;
        m_timer->stop();
        if (raise)
            report(ViewEvent::Stop);
    }

    void clear()
    {
        stop(false);
        m_screen = QImage();
        m_showsPicture = false;
        setProgress(0);
        update();
    }

    void showProgress(int percent)
    {
        if (m_manualBase.isNull() || m_manualBase.size() != size()) {
            m_manualBase = m_screen.isNull() ? composed(false) : m_screen;
            m_from = m_manualBase;
            m_to = composed(true);
            m_style = style();
            m_reverse = boolean("Reverse");
        }
        m_screen = frame(percent);
        m_showsPicture = percent >= 100;
        if (m_showsPicture)
            m_manualBase = QImage();
        update();
    }

    void setProgress(int percent)
    {
        m_writing = true;
        writeInteger("Progress", percent);
        m_writing = false;
    }

    StoredPicture m_picture, m_background;
    QTimer* m_timer;
    QImage m_screen; // what the run-mode view shows; null: the background alone
    QImage m_from, m_to, m_manualBase;
    int m_style = 1;
    int m_progress = 0;
    bool m_reverse = false;
    bool m_showsPicture = false;
    bool m_writing = false;
};

} // namespace

ComponentView* makePicShowView(vcl::Component& c, FormView& f, QWidget* p)
{
    return new PicShowView(c, f, p);
}

} // namespace components
