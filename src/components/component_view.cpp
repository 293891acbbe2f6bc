// The base view: model access, write-back and event reporting.
#include "components/component_view.h"

#include "components/form_view.h"
#include "components/view_look.h"
#include "platform/errors.h"
#include "vcl/component.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace components {

namespace {

// Screen readers get custom-painted views described by their role and the name applyCommon sets.
class ViewAccessible : public QAccessibleWidget {
public:
    // The role is read from the view once, when the interface is created.
    explicit ViewAccessible(ComponentView* view) : QAccessibleWidget(view, view->accessibleRole()) {}
};

QAccessibleInterface* viewAccessibleFactory(const QString&, QObject* object)
{
    // Any other object gets nullptr, so Qt uses its own interfaces for ordinary widgets.
    if (auto* view = qobject_cast<ComponentView*>(object))
        return new ViewAccessible(view);
    return nullptr;
}

} // namespace

ComponentView::ComponentView(vcl::Component& component, FormView* form, QWidget* parent)
    : QWidget(parent), m_component(&component), m_form(form)
{
    // The static initialiser runs once, on the first view constructed, so the factory is installed
    // before any view's accessible interface is requested.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(viewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QString::fromStdString(component.name()));
}

ComponentView::~ComponentView()
{
    // The form view is itself a ComponentView, so the check keeps it from calling forgetView on
    // itself while it is destroyed.
    if (m_form && m_form != this)
        m_form->forgetView(*this);
}

ViewMode ComponentView::mode() const
{
    return m_form->viewMode();
}

double ComponentView::scale() const
{
    return m_form->scale();
}

QList<QWidget*> ComponentView::focusWidgets() const
{
    // Only direct children that take Tab focus are collected; nested views and top-level windows
    // are left to themselves.
    QList<QWidget*> out;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !qobject_cast<ComponentView*>(w) && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus))
            out.push_back(w);
    }
    return out;
}

void ComponentView::resizeEvent(QResizeEvent*)
{
    layoutInside();
}

void ComponentView::propertyChanged(std::string_view)
{
    // Every property change redraws the whole view, whichever property it was.
    refresh();
}

// ---------------------------------------------------------------------------------------------------
// Reading

QString ComponentView::text(std::string_view path) const
{
    return QString::fromStdString(m_component->text(path));
}

std::int64_t ComponentView::integer(std::string_view path) const
{
    return m_component->integer(path);
}

bool ComponentView::boolean(std::string_view path) const
{
    return m_component->boolean(path);
}

std::string ComponentView::ident(std::string_view path) const
{
    return m_component->text(path);
}

bool ComponentView::has(std::string_view property) const
{
    // This tells whether the class declares the property, not what its value is.
    return m_component->classInfo().findProperty(property) != nullptr;
}

QColor ComponentView::controlColor(const QColor& fallback) const
{
    // Classes without a Color property use the fallback, which toQColor is also given for values
    // it cannot map.
    if (!has("Color"))
        return fallback;
    return toQColor(integer("Color"), fallback);
}

QFont ComponentView::viewFont() const
{
    return controlFont(*m_component, scale());
}

QColor ComponentView::fontColor() const
{
    return controlFontColor(*m_component);
}

// ---------------------------------------------------------------------------------------------------
// Writing back. A value the model refuses leaves the model as it was; the view shows the model again.

void ComponentView::writeInteger(std::string_view path, std::int64_t v)
{
    try {
        // Comparing first means sending back the value already in the model makes no model write.
        if (m_component->integer(path) != v)
            m_component->setInteger(path, v);
    } catch (const platform::Error&) {
        refresh();
    }
}

void ComponentView::writeBoolean(std::string_view path, bool v)
{
    try {
        if (m_component->boolean(path) != v)
            m_component->setBoolean(path, v);
    } catch (const platform::Error&) {
        refresh();
    }
}

void ComponentView::writeText(std::string_view path, const QString& v)
{
    try {
        // On a refused value, refresh rereads every property, so the view again shows the model's
        // value instead of the edit.
        const std::string utf8 = v.toStdString();
        if (m_component->text(path) != utf8)
            m_component->setText(path, utf8);
    } catch (const platform::Error&) {
        refresh();
    }
}

void ComponentView::writeStrings(std::string_view path, const QStringList& lines)
{
    // The lines are converted before the try, since only the model calls can throw
    // platform::Error.
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& l : lines)
        out.push_back(l.toStdString());
    try {
        if (m_component->strings(path) != out)
            m_component->setStrings(path, out);
    } catch (const platform::Error&) {
        refresh();
    }
}

// ---------------------------------------------------------------------------------------------------
// Events

ViewEventSink* ComponentView::sink() const
{
    // Design-time views have no sink, so every report and filtered event is dropped there.
    return isRun() ? m_form->eventSink() : nullptr;
}

void ComponentView::report(ViewEvent event)
{
    if (ViewEventSink* s = sink())
        s->notifyEvent(*m_component, event);
}

void ComponentView::watch(QWidget* w)
{
    if (isDesign()) {
        // In design mode the widget lets mouse events pass through to what lies beneath and never
        // takes keyboard focus.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
        return;
    }
    // Tracking makes Move events arrive with no button held.
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

Qt::CursorShape cursorShape(std::int64_t cursor, bool* known)
{
    // `known` may be null; it is set false only for values outside the table.
    if (known)
        *known = true;
    switch (cursor) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
    case -17:
        return Qt::WaitCursor;
    case -12:
    case -16:
        return Qt::DragMoveCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    case -2:
        return Qt::ArrowCursor;
    default:
        if (known)
            *known = false;
        // An unknown value still yields the arrow, but `known` tells applyCommon to unset the
        // cursor, so the parent's cursor shows through.
        return Qt::ArrowCursor;
    }
}

namespace {} // namespace

void ComponentView::applyCommon(const QString& accessibleText)
{
    if (has("Enabled"))
        setEnabled(boolean("Enabled"));
    // Hints and cursors apply only in run mode; design views keep the defaults.
    if (isRun()) {
        const bool showHint = has("ShowHint") && boolean("ShowHint");
        // The tooltip is cleared whenever ShowHint is off or missing.
        setToolTip(showHint && has("Hint") ? text("Hint") : QString());
        bool known = false;
        const Qt::CursorShape shape =
            has("Cursor") ? cursorShape(integer("Cursor"), &known) : Qt::ArrowCursor;
        if (known)
            setCursor(shape);
        else
            unsetCursor();
    }
    // An empty text falls back to the component's name, and the class name becomes the
    // description.
    setAccessibleName(accessibleText.isEmpty() ? QString::fromStdString(m_component->name())
                                               : accessibleText);
    setAccessibleDescription(QString::fromStdString(m_component->classInfo().name));
}

void ComponentView::styleInner(QWidget* w, const QColor& base, const QColor& textColor)
{
    // The palette's button face comes from the component's Color, with the classic button face
    // when the class has none.
    w->setPalette(classicPalette(controlColor(classic::btnFace()), base, textColor));
    w->setFont(viewFont());
    applyViewStyle(w);
}

namespace {

MouseButton buttonOf(Qt::MouseButton b)
{
    // Any other button, extra buttons included, is reported as left.
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

} // namespace

bool ComponentView::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    ViewEventSink* s = sink();
    // Events pass on untouched in design mode and for widgets that are neither this view nor
    // inside it.
    if (!w || !s || !(w == this || isAncestorOf(w)))
        return QWidget::eventFilter(watched, event);
    vcl::Component& c = *m_component;
    // Points are mapped to the view, then divided by the scale and floored. Example: at scale 1.5,
    // x 31 becomes 20, and x -1 becomes -1 rather than 0.
    auto modelPoint = [&](const QPointF& p) {
        const QPoint local = w == this ? p.toPoint() : w->mapTo(this, p.toPoint());
        const double k = scale();
        return QPoint(static_cast<int>(std::floor(local.x() / k)),
                      static_cast<int>(std::floor(local.y() / k)));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = modelPoint(me->position());
        ShiftState shift = shiftStateOf(me->modifiers(), me->buttons());
        // A double-click reports DblClick first, then a Down mouse event carrying the DoubleClick
        // flag.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (me->button() == Qt::LeftButton)
                s->notifyEvent(c, ViewEvent::DblClick);
            shift |= DoubleClick;
        }
        // Remembered so that a release counts as a click only after a left press seen here.
        if (me->button() == Qt::LeftButton)
            m_leftDown = true;
        s->mouseEvent(c, MouseAction::Down, buttonOf(me->button()), shift, p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = modelPoint(me->position());
        if (me->button() == Qt::LeftButton && m_leftDown) {
            m_leftDown = false;
            const QPoint local =
                w == this ? me->position().toPoint() : w->mapTo(this, me->position().toPoint());
            // Click is sent only for a release inside the view, and only when the view does not
            // report its own clicks.
            if (!m_ownClick && rect().contains(local))
                s->notifyEvent(c, ViewEvent::Click);
        }
        s->mouseEvent(c, MouseAction::Up, buttonOf(me->button()),
                      shiftStateOf(me->modifiers(), me->buttons()), p.x(), p.y());
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = modelPoint(me->position());
        // Moves always name the left button; the buttons actually held travel in the shift state.
        s->mouseEvent(c, MouseAction::Move, MouseButton::Left, shiftStateOf(me->modifiers(), me->buttons()),
                      p.x(), p.y());
        break;
    }
    case QEvent::Enter:
        // Enter and Leave of inner widgets are ignored, so crossing them inside the view sends no
        // extra events.
        if (w == this)
            s->notifyEvent(c, ViewEvent::MouseEnter);
        break;
    case QEvent::Leave:
        if (w == this)
            s->notifyEvent(c, ViewEvent::MouseLeave);
        break;
    case QEvent::FocusIn: {
        // Focus moving between widgets inside one view is no Enter of the control.
        if (!m_hasFocus) {
            m_hasFocus = true;
            s->notifyEvent(c, ViewEvent::Enter);
        }
        break;
    }
    case QEvent::FocusOut: {
        QWidget* now = QApplication::focusWidget();
        // Focus moving to another widget within the view is no Exit; m_hasFocus keeps one Enter
        // paired with one Exit.
        if (m_hasFocus && !(now && (now == this || isAncestorOf(now)))) {
            m_hasFocus = false;
            s->notifyEvent(c, ViewEvent::Exit);
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The result of filterKey decides whether the widget sees the key at all: true swallows
        // it.
        return filterKey(w, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ComponentView::filterKey(QWidget* target, QKeyEvent* event)
{
    ViewEventSink* s = sink();
    // m_resending stops the replacement event sent below from being reported to the sink a second
    // time on its way through this filter.
    if (!s || m_resending)
        return false;
    vcl::Component& c = *m_component;
    const ShiftState shift = shiftStateOf(event->modifiers(), Qt::NoButton);
    std::uint16_t key = virtualKeyOf(event->key(), event->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        // Releases of keys without a code are not reported.
        if (key == 0)
            return false;
        s->keyEvent(c, KeyAction::Up, key, shift);
        // A key that reads 0 after the sink's call is swallowed; otherwise the widget gets it.
        return key == 0;
    }
    if (key != 0) {
        s->keyEvent(c, KeyAction::Down, key, shift);
        // Zero after the call swallows the key before any typed text is reported.
        if (key == 0)
            return true;
    }
    const QString typed = event->text();
    // Only one UTF-16 unit of text gets a keyPress report; keys with no text, such as arrows, and
    // surrogate pairs stop here.
    if (typed.size() != 1)
        return false;
    char16_t ch = typed.at(0).unicode();
    const char16_t original = ch;
    s->keyPress(c, ch);
    // After keyPress, a ch of 0 swallows the key, and a changed ch is typed instead of the
    // original by sending a new event to the same widget.
    if (ch == 0)
        return true;
    if (ch != original) {
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(QChar(ch)),
                           event->isAutoRepeat(), static_cast<ushort>(event->count()));
        m_resending = true;
        QApplication::sendEvent(target, &replaced);
        m_resending = false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Keys

std::uint16_t virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Letters map to capital ASCII codes: Qt::Key_C gives 'A' + 2, that is 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<std::uint16_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // With the keypad modifier, digits use a separate run of codes: keypad 3 gives 96 + 3 =
        // 99.
        if (modifiers & Qt::KeypadModifier)
            return static_cast<std::uint16_t>(96 + (qtKey - Qt::Key_0)); // VK_NUMPAD0 ...
        return static_cast<std::uint16_t>('0' + (qtKey - Qt::Key_0));
    }
    // Function keys form a run from 112: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_Asterisk:
        // Keys that exist on both the keypad and the main keyboard get different codes, chosen by
        // the keypad modifier.
        return (modifiers & Qt::KeypadModifier) ? 106 : 56;
    case Qt::Key_Plus:
        return (modifiers & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
        return (modifiers & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (modifiers & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return (modifiers & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Shifted and unshifted symbols on one key share a code, e.g. ';' and ':' both give 186.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        // Keys with no code give 0, which filterKey treats as no key to report.
        return 0;
    }
}

ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Each modifier and held mouse button adds its own flag, so e.g. Ctrl with the right button
    // held gives CtrlKey | RightButton.
    ShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ShiftKey;
    if (modifiers & Qt::AltModifier)
        s |= AltKey;
    if (modifiers & Qt::ControlModifier)
        s |= CtrlKey;
    if (buttons & Qt::LeftButton)
        s |= LeftButton;
    if (buttons & Qt::RightButton)
        s |= RightButton;
    if (buttons & Qt::MiddleButton)
        s |= MiddleButton;
    return s;
}

} // namespace components
