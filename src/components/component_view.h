// The base of every view: a widget that shows one component of the model and follows it.
//
// A view reads everything it shows from its vcl::Component, the one source of truth; the FormView it
// belongs to tells it what changed (propertyChanged) and places it (geometry, stacking, visibility).
// A view never keeps a copy of a property beyond what its Qt widgets hold.
//
// Design mode: the view and everything inside it ignore the mouse and never take the focus, so no
// input reaches a control; the designer works on the FormView above them. Run mode: the controls are
// live; what the user changes is written back into the model (which then notifies the view like any
// other change) and the class library's events go to the form's ViewEventSink.
//
// Views with Qt widgets inside (an edit, a list) call watch() on them in run mode so that mouse, key
// and focus events are reported for the component.
#pragma once

#include "components/view_events.h"

#include <QAccessible>
#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {
class Component;
}

namespace components {

enum class ViewMode { Design, Run };

class FormView;

class ComponentView : public QWidget {
    Q_OBJECT
public:
    ComponentView(vcl::Component& component, FormView* form, QWidget* parent);
    ~ComponentView() override;

    vcl::Component& component() const { return *m_component; }
    FormView& formView() const { return *m_form; }
    ViewMode mode() const;
    bool isDesign() const { return mode() == ViewMode::Design; }
    bool isRun() const { return mode() == ViewMode::Run; }
    // Model units to pixels of this view (the form's PixelsPerInch scaling).
    double scale() const;
    // The component's effective Font in pixels of this view.
    QFont viewFont() const;

    // Re-reads what `path` changed ("Caption", "Font.Color" ...). The default re-reads everything.
    virtual void propertyChanged(std::string_view path);
    // Reads every property the view shows.
    virtual void refresh() {}
    // What a screen reader is told this custom-painted view is (views made of Qt controls are
    // described by those controls).
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Client; }

    // ---- geometry, in model units ----
    // A border drawn outside the client area (the client origin is inside it).
    virtual QMargins nonClientMargins() const { return {}; }
    // The area that aligned children share, relative to the client origin.
    virtual QRect alignRect(QSize clientSize) const { return QRect(QPoint(0, 0), clientSize); }
    // The bounds this control takes with AutoSize on (called only then); the default keeps them.
    virtual QRect autoSizedBounds(const QRect& bounds) const { return bounds; }
    // True for a view whose size follows the model only through its own rules (placeholder tiles).
    virtual bool fixedSize() const { return false; }

    // The widgets inside the view that the Tab key visits, in order (run mode); by default its
    // direct children that take the focus by Tab.
    virtual QList<QWidget*> focusWidgets() const;

    // Places the widgets inside the view after its size changed (also while it is not shown, so a
    // hidden form is laid out at once).
    virtual void layoutInside() {}

    // The widget the views of child controls live in (the client area, or a widget placed at the
    // client origin).
    virtual QWidget* childArea() { return this; }
    // Run mode: the part of the view that shapes the form's window (a shaped-form component); empty
    // for an ordinary control. In this view's pixels.
    virtual QRegion shapeOutline() const { return {}; }

    // Kept by the form's layout: the bounds it last gave this control and the client size it last
    // gave its children (anchors move them by the difference), in model units.
    QRect m_modelBounds;
    QSize m_laidOutClientSize;

protected:
    // ---- reading the model ----
    QString text(std::string_view path) const;
    std::int64_t integer(std::string_view path) const;
    bool boolean(std::string_view path) const;
    std::string ident(std::string_view path) const;
    bool has(std::string_view property) const;
    // The control's effective colour (its parent's while ParentColor), `fallback` without Color.
    QColor controlColor(const QColor& fallback) const;
    QColor fontColor() const;

    // ---- writing back (run mode) ----
    void writeInteger(std::string_view path, std::int64_t v);
    void writeBoolean(std::string_view path, bool v);
    void writeText(std::string_view path, const QString& v);
    void writeStrings(std::string_view path, const QStringList& lines);

    // ---- events (run mode) ----
    ViewEventSink* sink() const;
    void report(ViewEvent event);
    // Reports mouse, key and focus events of `w` (this view or a widget inside it) for the component;
    // in design mode makes `w` inert instead.
    void watch(QWidget* w);
    // Set by views whose widget reports its own clicks (buttons, check boxes), so a mouse release is
    // not reported as a second Click.
    void setReportsOwnClick(bool own) { m_ownClick = own; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // What a view does after a key the event handler let through; true when it was swallowed.
    bool filterKey(QWidget* target, QKeyEvent* event);

    // What every control shares: Enabled, the hint (run mode, with ShowHint), the cursor (run mode) and
    // the name a screen reader gives it (`accessibleText`, else the component's name).
    void applyCommon(const QString& accessibleText = QString());
    // Styles a Qt widget inside the view as the form draws it (palette, font, shared style).
    void styleInner(QWidget* w, const QColor& base, const QColor& text);

private:
    vcl::Component* m_component;
    FormView* m_form;
    bool m_ownClick = false;
    bool m_leftDown = false;
    bool m_resending = false;
    bool m_hasFocus = false;
};

// The virtual-key code of a Qt key event (VK_RETURN = 13, 'A' = 65, VK_F1 = 112 ...), 0 when none.
std::uint16_t virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The shift state of keyboard modifiers and mouse buttons.
ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The class library's cursor numbers (crHourGlass = -11 ...) as Qt's shapes; `known` (when given)
// says whether the number is one of them (others show the arrow).
Qt::CursorShape cursorShape(std::int64_t cursor, bool* known = nullptr);

} // namespace components
