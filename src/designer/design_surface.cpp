// The designer's surface: mouse gestures, keys and what is drawn over the form.
#include "designer/design_surface.h"

#include "components/form_view.h"
#include "designer/design_form_window.h"
#include "designer/form_designer.h"
#include "designer/surface_accessible.h"
#include "frame/hints.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace designer {

namespace {

// Converts a screen distance to model units by dividing by the view's scale and rounding halves
// away from zero: 15 pixels at scale 2 give 8, and -15 give -8.
int toModel(int px, double scale)
{
    return static_cast<int>(std::lround(px / scale));
}

// A band or a drawn rectangle counts once the mouse went this far.
bool movedFar(const QPoint& a, const QPoint& b)
{
    // Compares the Manhattan distance with the platform's drag distance, so a press that wobbles a
    // few pixels stays a click.
    return (a - b).manhattanLength() >= QApplication::startDragDistance();
}

} // namespace

DesignSurface::DesignSurface(QWidget* window) : QWidget(window)
{
    setObjectName("DesignSurface");
    installSurfaceAccessibility();
    frame::setAccessibleTexts(
        this, QStringLiteral("Form designer"),
        QStringLiteral("The form's components: Tab walks through them, arrows move, Shift+arrows "
                       "resize, Del deletes, the context-menu key opens the commands"));
    // Strong focus lets the surface take keys after a click or Tab. Mouse tracking delivers moves
    // with no button held, which updateCursor needs to show resize cursors over handles.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

DesignSurface::~DesignSurface() = default;

// Moves the event filter from the old view to the new one and drops any gesture, start bounds and
// component pointers taken from the old view. A null view hides the surface.
void DesignSurface::bindView(components::FormView* view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    m_gesture = Gesture::None;
    m_start.clear();
    m_primary = m_container = nullptr;
    if (!view) {
        hide();
        return;
    }
    view->installEventFilter(this);
    // Covers the view exactly and stays above it; eventFilter keeps this so when the view moves or
    // resizes.
    setGeometry(view->geometry());
    raise();
    show();
    update();
}

void DesignSurface::setDesigner(FormDesigner* designer)
{
    // Cuts every connection from the old designer to this surface before connecting the new one.
    if (m_designer)
        disconnect(m_designer, nullptr, this, nullptr);
    m_designer = designer;
    m_gesture = Gesture::None;
    m_start.clear();
    if (designer) {
        connect(designer, &FormDesigner::selectionChanged, this, [this] {
            update();
            announceSelection();
        });
        connect(designer, &FormDesigner::stateChanged, this, &DesignSurface::designerChanged);
        connect(designer, &FormDesigner::modified, this, [this] { update(); });
        // A new form makes the stored component pointers and start rectangles stale, so the
        // gesture state is dropped.
        connect(designer, &FormDesigner::formReplaced, this, [this] {
            m_gesture = Gesture::None;
            m_start.clear();
            m_primary = m_container = nullptr;
            update();
        });
    }
    designerChanged();
}

FormDesigner* DesignSurface::designer() const
{
    return m_designer;
}

void DesignSurface::designerChanged()
{
    // A designer that stops being active ends a drag only locally; neither endGesture nor
    // cancelGesture is called.
    if (!active() && m_gesture != Gesture::None) {
        m_gesture = Gesture::None;
        m_start.clear();
    }
    setCursor(Qt::ArrowCursor);
    // The view is repainted as well, because eventFilter draws the grid during the view's own
    // paint.
    if (m_view)
        m_view->update();
    update();
}

bool DesignSurface::active() const
{
    return m_designer && m_designer->isActive() && m_view;
}

std::vector<vcl::Component*> DesignSurface::accessibleComponents() const
{
    std::vector<vcl::Component*> out;
    if (!m_designer || !m_designer->form())
        return out;
    // Collects in forEachOwned's order, leaving out components whose class is ownedByParent.
    // announceSelection uses positions in this list as child indexes.
    m_designer->form()->forEachOwned([&](vcl::Component& c) {
        if (!c.classInfo().ownedByParent)
            out.push_back(&c);
    });
    return out;
}

void DesignSurface::announceSelection()
{
    if (!QAccessible::isActive() || !m_designer || m_designer->selection().empty())
        return;
    const std::vector<vcl::Component*> all = accessibleComponents();
    // Only the first selected component is announced. When it is not in the list, the Selection
    // event goes out without a child and no Focus event is sent.
    const auto it = std::find(all.begin(), all.end(), m_designer->selection().front());
    QAccessibleEvent selection(this, QAccessible::Selection);
    if (it != all.end())
        selection.setChild(static_cast<int>(it - all.begin()));
    QAccessible::updateAccessibility(&selection);
    // Focus moves to the child only while the surface itself has focus.
    if (hasFocus() && it != all.end()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(static_cast<int>(it - all.begin()));
        QAccessible::updateAccessibility(&focus);
    }
}

// ---------------------------------------------------------------------------------------------------
// Painting

bool DesignSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        // Keeps the surface from being left misplaced when the view moves or resizes; raise keeps
        // it above the view.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            setGeometry(m_view->geometry());
            raise();
        } else if (event->type() == QEvent::Paint && active() && m_designer->grid().visible) {
            // The form paints its background, then the grid goes on it, under the controls.
            static_cast<QObject*>(m_view)->event(event);
            QPainter p(m_view);
            paintGrid(p, static_cast<QPaintEvent*>(event)->rect());
            // The view's own handler has already painted it, and the dots went on with a painter
            // of their own. Returning true keeps the view from handling the same paint again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesignSurface::paintGrid(QPainter& p, const QRect& area)
{
    const GridSettings& g = m_designer->grid();
    // Grid steps are in model units; multiplied by the view's scale they give the screen spacing.
    const double s = m_view->scale();
    const double sx = g.x * s, sy = g.y * s;
    QPolygon dots;
    // Starts at the first grid index inside the exposed area, so only visible dots are built. For
    // example, step 8 at scale 1.5 is 12 pixels, so an area starting at x 30 begins at index
    // ceil(2.5) = 3, which is x 36.
    const int firstX = static_cast<int>(std::ceil(area.left() / sx));
    const int firstY = static_cast<int>(std::ceil(area.top() / sy));
    for (int j = firstY; j * sy <= area.bottom(); ++j)
        for (int i = firstX; i * sx <= area.right(); ++i)
            dots << QPoint(static_cast<int>(std::lround(i * sx)), static_cast<int>(std::lround(j * sy)));
    p.setPen(QColor(Qt::black));
    p.drawPoints(dots);
}

void DesignSurface::paintEvent(QPaintEvent*)
{
    if (!active())
        return;
    QPainter p(this);
    const std::vector<vcl::Component*>& sel = m_designer->selection();
    vcl::Component* form = m_designer->form();
    // A single selected control other than the form gets eight handles, a multiple selection gets
    // grey corner marks on each control, and the form alone gets none.
    if (sel.size() == 1 && sel.front() != form) {
        vcl::Component& c = *sel.front();
        const QRect r = m_designer->rectInForm(c);
        // Handles of a control that cannot be resized are drawn hollow.
        const bool fixed = m_designer->hasFixedSize(c) || m_designer->locks(c) & vcl::NoResize;
        for (Handle h : kHandles) {
            const QRect hr = handleRect(r, h);
            p.fillRect(hr, fixed ? QColor(Qt::white) : QColor(Qt::black));
            p.setPen(fixed ? QColor(Qt::black) : QColor(Qt::white));
            // With a 1-pixel pen a drawn rectangle covers one pixel more than its size, so it is
            // shrunk to stay on the filled square.
            p.drawRect(hr.adjusted(0, 0, -1, -1));
        }
    } else if (sel.size() > 1) {
        for (vcl::Component* c : sel) {
            const QRect r = m_designer->rectInForm(*c);
            for (Handle h : {Handle::TopLeft, Handle::TopRight, Handle::BottomRight, Handle::BottomLeft}) {
                const QRect hr = handleRect(r, h);
                p.fillRect(hr, QColor(128, 128, 128));
                p.setPen(QColor(Qt::black));
                p.drawRect(hr.adjusted(0, 0, -1, -1));
            }
        }
    }
    // Shown only once the mouse went far enough. It is drawn solid white and then dotted black, so
    // it shows on light and dark forms alike.
    if ((m_gesture == Gesture::RubberBand || m_gesture == Gesture::Insert) && movedFar(m_press, m_current)) {
        const QRect band = QRect(m_press, m_current).normalized();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(band);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(band);
    }
}

// ---------------------------------------------------------------------------------------------------
// Mouse

void DesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (!active())
        return;
    if (auto* w = qobject_cast<DesignFormWindow*>(window()))
        w->allowActivation();
    setFocus(Qt::MouseFocusReason);
    window()->activateWindow();
    const QPoint pos = event->position().toPoint();
    vcl::Component* form = m_designer->form();
    // Right button: a control outside the selection becomes the selection, while one inside it
    // keeps a multiple selection for the menu that contextMenuEvent requests.
    if (event->button() == Qt::RightButton) {
        vcl::Component* c = m_view->componentAt(pos);
        if (c && !m_designer->isSelected(*c))
            m_designer->select(c);
        return;
    }
    if (event->button() != Qt::LeftButton || m_gesture != Gesture::None)
        return;
    m_press = m_current = pos;
    // insertingClass is checked for being set before it is called. With a palette class chosen,
    // any press starts an insert whatever lies under it.
    if (m_designer->insertingClass && m_designer->insertingClass()) {
        m_gesture = Gesture::Insert;
        return;
    }
    const std::vector<vcl::Component*>& sel = m_designer->selection();
    // Handles are tried before the control under the mouse, so a handle lying over a neighbour
    // still resizes. The designer's gesture opened here is closed by endGesture on release or
    // cancelGesture on Esc.
    if (sel.size() == 1 && sel.front() != form) {
        vcl::Component* c = sel.front();
        const Handle h = handleAt(m_designer->rectInForm(*c), pos);
        if (h != Handle::None && !m_designer->hasFixedSize(*c) && !(m_designer->locks(*c) & vcl::NoResize)) {
            m_handle = h;
            m_start = {{c, FormDesigner::modelBounds(*c)}};
            m_designer->beginGesture();
            m_gesture = Gesture::Resize;
            return;
        }
    }
    vcl::Component* c = m_view->componentAt(pos);
    if (!c)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A press on the form itself, or with Ctrl, starts a band, and Ctrl picks the container under
    // the mouse. Without Shift that container is selected now and stays selected if the band finds
    // nothing; with Shift the band's finds are added.
    if (c == form || ctrl) {
        m_container = ctrl ? m_view->containerAt(pos) : form;
        m_additive = shift;
        if (!shift)
            m_designer->select(m_container);
        m_gesture = Gesture::RubberBand;
        return;
    }
    if (shift) {
        m_designer->toggleSelected(*c);
        return;
    }
    // Pressing an already selected control keeps the whole selection, so a drag moves all of it.
    // The gesture stays Pending until the mouse has moved far enough.
    if (!m_designer->isSelected(*c))
        m_designer->select(c);
    m_primary = c;
    m_gesture = Gesture::Pending;
}

void DesignSurface::startMove()
{
    m_start.clear();
    // Records only the top-level selection not locked with NoMove. When that leaves nothing, the
    // gesture ends and no designer gesture is opened.
    for (vcl::Component* c : m_designer->topLevelSelection())
        if (!(m_designer->locks(*c) & vcl::NoMove))
            m_start.emplace_back(c, FormDesigner::modelBounds(*c));
    if (m_start.empty()) {
        m_gesture = Gesture::None;
        return;
    }
    m_designer->beginGesture();
    m_gesture = Gesture::Move;
}

void DesignSurface::dragTo(const QPoint& pos)
{
    const double s = m_view->scale();
    // The delta is always measured from the press to now, and every new rectangle comes from the
    // start bounds, so rounding and snapping never accumulate during a drag.
    const QPoint delta(toModel(pos.x() - m_press.x(), s), toModel(pos.y() - m_press.y(), s));
    const GridSettings& grid = m_designer->grid();
    std::vector<std::pair<vcl::Component*, QRect>> bounds;
    if (m_gesture == Gesture::Resize) {
        const auto& [c, start] = m_start.front();
        bounds.emplace_back(c, resizedRect(start, m_handle, delta, &grid));
    } else {
        // The control under the mouse lands on the grid; the others keep their distance to it.
        QRect lead = m_start.front().second;
        for (const auto& [c, start] : m_start)
            if (c == m_primary)
                lead = start;
        // Without an entry for m_primary (for instance when it is locked) the first entry leads.
        // Snapping picks the step that puts the lead's top left on the grid: left 13 with delta 6
        // and step 8 gives 19, snapped to 16, a step of 3 that every control then takes.
        QPoint step = delta;
        if (grid.snap) {
            step.setX(snapToStep(lead.left() + delta.x(), grid.x) - lead.left());
            step.setY(snapToStep(lead.top() + delta.y(), grid.y) - lead.top());
        }
        for (const auto& [c, start] : m_start)
            bounds.emplace_back(c, start.translated(step));
    }
    // Only where the moved controls' handles were and are now is drawn again.
    QRegion dirty;
    auto mark = [&] {
        for (const auto& entry : m_start)
            dirty += m_designer->rectInForm(*entry.first)
                         .adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize);
    };
    // Marking before and after setBounds covers both the old and new places, each grown by a
    // handle size on every side.
    mark();
    m_designer->setBounds(bounds);
    mark();
    update(dirty);
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // When inactive, the gesture is dropped without calling the designer.
    if (!active()) {
        m_gesture = Gesture::None;
        return;
    }
    m_current = pos;
    switch (m_gesture) {
    case Gesture::None:
        updateCursor(pos);
        return;
    case Gesture::Pending:
        if (movedFar(m_press, pos))
            startMove();
        // startMove leaves the gesture None when every selected control is locked, so the move is
        // checked again.
        if (m_gesture == Gesture::Move)
            dragTo(pos);
        return;
    case Gesture::Move:
    case Gesture::Resize:
        dragTo(pos);
        return;
    case Gesture::RubberBand:
    case Gesture::Insert:
        update();
        return;
    }
}

void DesignSurface::finishRubberBand(const QPoint& pos)
{
    // A click without a drag leaves the selection as mousePressEvent set it.
    if (!movedFar(m_press, pos))
        return;
    const QRect band = QRect(m_press, pos).normalized();
    std::vector<vcl::Component*> found;
    // A control counts when its rectangle merely touches the band; it need not lie inside it.
    auto consider = [&](vcl::Component* c) {
        if (!c->classInfo().ownedByParent && m_designer->rectInForm(*c).intersects(band))
            found.push_back(c);
    };
    for (vcl::Component* c : m_container->controls())
        consider(c);
    // A notebook's controls are on its pages; only the page shown counts.
    for (vcl::Component* page : m_container->controls()) {
        // Only children whose class is ownedByParent are looked into, and their controls count
        // only while that child's view is visible.
        components::ComponentView* pv = page->classInfo().ownedByParent ? m_view->viewOf(*page) : nullptr;
        if (pv && pv->isVisible())
            for (vcl::Component* c : page->controls())
                consider(c);
    }
    // An additive band appends its finds to the current selection; a replacing band with no finds
    // keeps the container selected at the press.
    if (m_additive) {
        std::vector<vcl::Component*> next = m_designer->selection();
        next.insert(next.end(), found.begin(), found.end());
        m_designer->setSelection(next);
    } else if (!found.empty()) {
        m_designer->setSelection(found);
    }
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Gesture g = m_gesture;
    // The gesture is cleared before the active check, so the drag ends even when the designer is
    // no longer active.
    m_gesture = Gesture::None;
    if (!active())
        return;
    const QPoint pos = event->position().toPoint();
    switch (g) {
    case Gesture::Move:
        m_designer->endGesture(QStringLiteral("Move"));
        break;
    case Gesture::Resize:
        m_designer->endGesture(QStringLiteral("Size"));
        break;
    case Gesture::RubberBand:
        finishRubberBand(pos);
        break;
    case Gesture::Insert:
        // A drag inserts with the drawn rectangle and a click inserts at the press point, both in
        // surface pixels.
        if (movedFar(m_press, pos))
            m_designer->insertAt(m_press, QRect(m_press, pos).normalized());
        else
            m_designer->insertAt(m_press);
        break;
    case Gesture::None:
    // A Pending press that never moved already did its selecting at press time.
    case Gesture::Pending:
        break;
    }
    m_start.clear();
    m_primary = m_container = nullptr;
    update();
    updateCursor(pos);
}

void DesignSurface::updateCursor(const QPoint& pos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (active()) {
        const std::vector<vcl::Component*>& sel = m_designer->selection();
        if (m_designer->insertingClass && m_designer->insertingClass())
            shape = Qt::CrossCursor;
        else if (sel.size() == 1 && sel.front() != m_designer->form() &&
                 !m_designer->hasFixedSize(*sel.front()) &&
                 !(m_designer->locks(*sel.front()) & vcl::NoResize))
            shape = handleCursor(handleAt(m_designer->rectInForm(*sel.front()), pos));
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

void DesignSurface::contextMenuEvent(QContextMenuEvent* event)
{
    if (!active())
        return;
    // Keyboard requests carry no useful position, so the menu goes to the centre of the first
    // selected control. It falls back to the centre of the surface when nothing is selected or the
    // rectangle is invalid. Form coordinates serve as surface ones because the surface covers the
    // view.
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const std::vector<vcl::Component*>& sel = m_designer->selection();
        const QRect r = sel.empty() ? rect() : m_designer->rectInForm(*sel.front());
        global = mapToGlobal(r.isValid() ? r.center() : rect().center());
    }
    emit contextMenuRequested(global);
}

// ---------------------------------------------------------------------------------------------------
// Keys

bool DesignSurface::focusNextPrevChild(bool next)
{
    // Tab walks through the form's components instead of leaving the surface.
    if (active()) {
        m_designer->selectNext(next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void DesignSurface::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    announceSelection();
}

void DesignSurface::keyPressEvent(QKeyEvent* event)
{
    if (!active()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only these four modifiers take part, so other flags such as the keypad one do not spoil the
    // exact comparisons below.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // While the mouse drags, only Esc counts: it puts everything back.
    if (m_gesture != Gesture::None) {
        if (key == Qt::Key_Escape) {
            // Only Move and Resize opened a designer gesture to cancel; a pending press, band or
            // insert is simply dropped. Every other key is swallowed while a drag runs.
            if (m_gesture == Gesture::Move || m_gesture == Gesture::Resize)
                m_designer->cancelGesture();
            m_gesture = Gesture::None;
            m_start.clear();
            update();
        }
        return;
    }
    // Exactly Ctrl: combinations such as Ctrl+Shift+C fall through.
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
            m_designer->copy();
            return;
        case Qt::Key_X:
            m_designer->cut();
            return;
        case Qt::Key_V:
            m_designer->paste();
            return;
        case Qt::Key_Z:
            m_designer->undoStack()->undo();
            return;
        case Qt::Key_Y:
            m_designer->undoStack()->redo();
            return;
        case Qt::Key_A:
            m_designer->selectAll();
            return;
        default:
            break;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z) {
        m_designer->undoStack()->redo();
        return;
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_F10) {
        // Builds a keyboard context-menu event whose empty positions contextMenuEvent replaces.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menu);
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        break;
    }
    // Plain arrows move by one unit, Shift resizes, and Ctrl moves by dx or dy times the grid
    // step. An arrow with any other modifier combination, such as Alt, is consumed and does
    // nothing.
    if (dx || dy) {
        if (mods == Qt::NoModifier)
            m_designer->moveSelection(dx, dy);
        else if (mods == Qt::ShiftModifier)
            m_designer->resizeSelection(dx, dy);
        else if (mods == Qt::ControlModifier)
            m_designer->moveSelection(dx * m_designer->grid().x, dy * m_designer->grid().y);
        return;
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Delete:
            m_designer->deleteSelection();
            return;
        case Qt::Key_Escape:
            m_designer->selectParent();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_designer->insertInSelection();
            return;
        case Qt::Key_F12:
            emit showEditorRequested();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace designer
