// Floated panels: sizes and places. A fit waits while a mouse button is held, as the panel is then
// being dragged (out of its dock, or back into one): it runs when the button is let go.
#include "shell/floating_panels.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace shell {
namespace {

// A dynamic property on the panel that keeps a resize request until a fit actually runs. A later
// move-only request cannot cancel it, and a fit deferred by a held mouse button still resizes
// afterwards.
const char* const kPendingResize = "lmbPendingFloatResize";

} // namespace

void FloatingPanels::watch(QDockWidget* dock)
{
    dock->installEventFilter(this);
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
        // restoreFloating sets m_restoring around its setFloating call, so a restored panel is
        // moved but not resized. Only a panel floated some other way is given a new size.
        if (floating)
            schedule(dock, !m_restoring);
    });
}

void FloatingPanels::restoreFloating(QDockWidget* dock, const QRect& wanted)
{
    m_restoring = true;
    dock->setFloating(true);
    m_restoring = false;
    // The stored geometry is applied after floating, then fit only moves it (shrinking it if the
    // work area is smaller).
    dock->setGeometry(wanted);
    fit(dock, false);
}

QSize FloatingPanels::floatingSize(const QSize& docked, const QSize& minimum, const QRect& workArea)
{
    // With a 1920×1040 work area and a minimum of 300×200, the cap is 768×520. A bottom panel
    // docked at 1920×250 floats at 768×250. The 160×100 floor and the work area bound are applied
    // last.
    const QSize most(std::max(minimum.width(), workArea.width() * 2 / 5),
                     std::max(minimum.height(), workArea.height() / 2));
    return docked.boundedTo(most).expandedTo(minimum).expandedTo(QSize(160, 100)).boundedTo(workArea.size());
}

QRect FloatingPanels::keptInside(const QRect& frame, const QRect& workArea)
{
    QRect r(frame.topLeft(), frame.size().boundedTo(workArea.size()));
    // QRect::right() is left + width − 1, hence the +1. The size was already bounded by the work
    // area, so the upper limit never falls below the lower one. For a work area of 0–1919, an
    // 800-wide frame at left 1500 moves to 1120.
    r.moveLeft(std::clamp(r.left(), workArea.left(), workArea.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), workArea.top(), workArea.bottom() - r.height() + 1));
    return r;
}

QRect FloatingPanels::workAreaOf(const QDockWidget* dock)
{
    const QRect frame = dock->frameGeometry();
    // The screen is taken from the frame's centre, then its top-left corner, then the parent's
    // screen, then the primary screen. With none, the empty rectangle makes fit do nothing.
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen && dock->parentWidget())
        screen = dock->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FloatingPanels::schedule(QDockWidget* dock, bool resize)
{
    if (resize)
        dock->setProperty(kPendingResize, true);
    QPointer<QDockWidget> target(dock);
    // The fit runs once control returns to the event loop. QPointer skips a panel deleted
    // meanwhile, and the resize flag is read from the property at that time, so several requests
    // merge into one.
    QTimer::singleShot(0, this, [this, target] {
        if (target)
            fit(target, target->property(kPendingResize).toBool());
    });
}

void FloatingPanels::fit(QDockWidget* dock, bool resize)
{
    // A panel that docked again drops any pending resize.
    if (!dock->isFloating()) {
        dock->setProperty(kPendingResize, QVariant());
        return;
    }
    // The property is kept, so the fit scheduled by the button release can still resize.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return; // being dragged: fitted when the button is let go
    const QRect area = workAreaOf(dock);
    if (area.isEmpty())
        return;
    // The request is cleared only once the fit goes ahead.
    dock->setProperty(kPendingResize, QVariant());
    // The frame is the panel itself (it floats without the desktop's frame), but a platform that
    // adds one is allowed for.
    const QRect frame = dock->frameGeometry();
    // The margins between the frame and the panel's own geometry; all zero when the panel has no
    // frame.
    const QMargins border(dock->x() - frame.x(), dock->y() - frame.y(),
                          frame.right() - dock->geometry().right(),
                          frame.bottom() - dock->geometry().bottom());
    QSize size = dock->size();
    if (resize)
        size = floatingSize(size, dock->minimumSizeHint(), area);
    const QRect wanted = keptInside(QRect(frame.topLeft(), size.grownBy(border)), area);
    const QRect inner = wanted.marginsRemoved(border);
    // Setting the geometry only when it changes ends the cycle in which the resulting Move
    // schedules another fit.
    if (inner != dock->geometry())
        dock->setGeometry(inner);
}

bool FloatingPanels::eventFilter(QObject* watched, QEvent* event)
{
    auto* dock = qobject_cast<QDockWidget*>(watched);
    if (dock && dock->isFloating()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::MouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::ScreenChangeInternal:
        case QEvent::Show:
            schedule(dock, false);
            break;
        default:
            break;
        }
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace shell
