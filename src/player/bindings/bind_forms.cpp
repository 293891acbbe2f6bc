// The form's window (TForm), the application object (Application) and the screen (Screen).
#include "components/component_view.h"
#include "pascal/runtime_error.h"
#include "platform/system_folders.h"
#include "player/bindings/app_objects.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// ---- TForm

void showModal(Runtime& rt, HostCall& c)
{
    // The host call runs the form modally and returns an integer, which becomes ShowModal's result
    // unchanged.
    c.result = Value::integer(rt.host().showModal(componentSelf(c)));
}
void close(Runtime& rt, HostCall& c)
{
    rt.host().closeForm(componentSelf(c));
}
void closeQuery(Runtime& rt, HostCall& c)
{
    // CanClose starts as True, so with no OnCloseQuery handler, or a handler that leaves it alone,
    // CloseQuery returns True.
    std::vector<Value> args{Value::boolean(true)};
    rt.fire(componentSelf(c), "OnCloseQuery", args);
    // The argument is read back after the event, so a handler that assigns False to it makes
    // CloseQuery return False.
    c.result = Value::boolean(args[0].asBool());
}
void active(Runtime& rt, HostCall& c)
{
    vcl::Component& form = componentSelf(c);
    bool any = false;
    // The form counts as active when any owned windowed control has focus, or the form itself has.
    // Because of the short-circuit, hasFocus is no longer asked once a focused control is found.
    form.forEachOwned([&](vcl::Component& x) { any = any || (x.isWinControl() && rt.host().hasFocus(x)); });
    c.result = Value::boolean(any || rt.host().hasFocus(form));
}
void focusControl(Runtime& rt, HostCall& c)
{
    // This is evaluated only for whatever check it makes on the receiver; the returned component
    // is unused.
    componentSelf(c);
    // An argument that maps to no component, such as nil, leaves focus where it is.
    if (vcl::Component* control = rt.objects().componentOf(c.arg(0)))
        rt.host().setFocus(*control);
}
void modalResult(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(rt.host().modalResult(componentSelf(c)));
}
void setModalResult(Runtime& rt, HostCall& c)
{
    // The 64-bit script integer is narrowed to int before it reaches the host.
    rt.host().setModalResult(componentSelf(c), static_cast<int>(c.arg(0).asInt()));
}

// ---- TApplication

ApplicationObject& app(const HostCall& c)
{
    // Every TApplication member goes through here, so calling one on an object of another type
    // raises "Invalid type cast".
    auto* a = dynamic_cast<ApplicationObject*>(c.object());
    if (!a)
        throw RuntimeError("Invalid type cast");
    return *a;
}

void processMessages(Runtime& rt, HostCall&)
{
    rt.host().processMessages();
}
void terminate(Runtime& rt, HostCall& c)
{
    // The flag is set before the host is asked to terminate, so Terminated already reads True
    // while the script is still running.
    app(c).terminated = true;
    rt.host().terminate();
}
void terminated(Runtime&, HostCall& c)
{
    c.result = Value::boolean(app(c).terminated);
}
void exeName(Runtime& rt, HostCall& c)
{
    // The result is discarded; this call only makes the receiver pass the application type check.
    app(c);
    c.result = Value::string(rt.host().programFile());
}
void title(Runtime& rt, HostCall& c)
{
    ApplicationObject& a = app(c);
    // With no title set, the program file's stem is used, so a program file /apps/demo.exe gives
    // the title "demo".
    c.result = Value::string(a.title.empty() ? std::filesystem::path(rt.host().programFile()).stem().string()
                                             : a.title);
}
void setTitle(Runtime&, HostCall& c)
{
    app(c).title = c.arg(0).asString();
    // The title is also handed to Qt as the application display name, which Qt uses when titling
    // windows.
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(app(c).title));
}
void hint(Runtime&, HostCall& c)
{
    c.result = Value::string(app(c).hint);
}
void setHint(Runtime& rt, HostCall& c)
{
    app(c).hint = c.arg(0).asString();
    std::vector<Value> none;
    // OnHint fires on the application object on every assignment, even when the text is unchanged,
    // and it gets no arguments.
    rt.fire(c.object(), "OnHint", none);
}
void showHint(Runtime&, HostCall& c)
{
    c.result = Value::boolean(app(c).showHint);
}
void setShowHint(Runtime&, HostCall& c)
{
    app(c).showHint = c.arg(0).asBool();
}
void mainForm(Runtime& rt, HostCall& c)
{
    app(c);
    // There is only the runtime's single form, so MainForm is always that form.
    c.result = rt.objects().objectOf(&rt.form());
}
void appActive(Runtime&, HostCall& c)
{
    app(c);
    // This reflects Qt's whole-application state, not which form has focus.
    c.result = Value::boolean(QGuiApplication::applicationState() == Qt::ApplicationActive);
}
void appMessageBox(Runtime& rt, HostCall& c)
{
    app(c);
    c.result = Value::integer(
        rt.host().messageBox(c.arg(0).asString(), c.arg(1).asString(), static_cast<int>(c.arg(2).asInt())));
}
void minimize(Runtime& rt, HostCall& c)
{
    app(c);
    // Minimize and Restore act on the single form's WindowState property, not on an application
    // window.
    rt.form().setText("WindowState", "wsMinimized");
}
void restore(Runtime& rt, HostCall& c)
{
    app(c);
    rt.form().setText("WindowState", "wsNormal");
}

// ---- TScreen

ScreenObject& scr(const HostCall& c)
{
    // Every TScreen member passes through this type check, in the same way that app guards
    // TApplication.
    auto* s = dynamic_cast<ScreenObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

QRect screenRect(bool available)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 x 768 rectangle at the origin is reported.
    if (!s)
        return QRect(0, 0, 1024, 768);
    // With available set, the work area is returned; in Qt's availableGeometry this leaves out
    // space reserved by taskbars and docks.
    return available ? s->availableGeometry() : s->geometry();
}

QRect desktopRect()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // The virtual geometry spans all screens of the desktop, so DesktopLeft and DesktopTop can be
    // negative when a screen lies left of or above the primary one.
    return s ? s->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// Which is fixed per table row: 0 to 1 give the primary screen size, 2 to 5 the desktop, 6 to 9
// the work area, and 10 the resolution. Any other value gives 0.
template <int Which> void screenMeasure(Runtime&, HostCall& c)
{
    scr(c);
    int v = 0;
    switch (Which) {
    case 0:
        v = screenRect(false).width();
        break;
    case 1:
        v = screenRect(false).height();
        break;
    case 2:
        v = desktopRect().left();
        break;
    case 3:
        v = desktopRect().top();
        break;
    case 4:
        v = desktopRect().width();
        break;
    case 5:
        v = desktopRect().height();
        break;
    case 6:
        v = screenRect(true).left();
        break;
    case 7:
        v = screenRect(true).top();
        break;
    case 8:
        v = screenRect(true).width();
        break;
    case 9:
        v = screenRect(true).height();
        break;
    case 10: {
        const QScreen* s = QGuiApplication::primaryScreen();
        // The logical DPI is rounded to the nearest integer, so 143.9 + 0.5 truncates to 144.
        // Without a screen the value is 96.
        v = s ? static_cast<int>(s->logicalDotsPerInch() + 0.5) : 96;
        break;
    }
    default:
        break;
    }
    c.result = Value::integer(v);
}

void cursor(Runtime&, HostCall& c)
{
    c.result = Value::integer(scr(c).cursor);
}
void setCursor(Runtime&, HostCall& c)
{
    ScreenObject& s = scr(c);
    const int next = static_cast<int>(c.arg(0).asInt());
    // Qt keeps override cursors on a stack, so the one pushed by the previous assignment is popped
    // first. That way this object never has more than one pushed, and cursor 0 means no override.
    if (s.cursor != 0)
        QGuiApplication::restoreOverrideCursor();
    s.cursor = next;
    if (next != 0)
        QGuiApplication::setOverrideCursor(QCursor(components::cursorShape(next)));
}
void fonts(Runtime& rt, HostCall& c)
{
    scr(c);
    auto* list = new StringListObject(&rt);
    // The list is wrapped in a Value before it is filled, and this same Value is the result.
    const Value keep = Value::object(list);
    for (const QString& f : QFontDatabase::families())
        list->add(f.toStdString());
    // Sorting is switched on only after all the family names have been added.
    list->setSorted(true);
    c.result = keep;
}
void formCount(Runtime&, HostCall& c)
{
    scr(c);
    // Only the one runtime form is exposed, so FormCount is always 1.
    c.result = Value::integer(1);
}
void forms(Runtime& rt, HostCall& c)
{
    scr(c);
    // Index 0 is the only valid one; Forms[2], for example, raises "List index out of bounds (2)".
    if (c.arg(0).asInt() != 0)
        throw RuntimeError("List index out of bounds (" + std::to_string(c.arg(0).asInt()) + ")");
    c.result = rt.objects().objectOf(&rt.form());
}
void activeForm(Runtime& rt, HostCall& c)
{
    scr(c);
    c.result = rt.objects().objectOf(&rt.form());
}
void activeControl(Runtime& rt, HostCall& c)
{
    scr(c);
    vcl::Component* focused = nullptr;
    // The first owned windowed control with focus wins. If none has focus, focused stays null and
    // that null is passed to objectOf.
    rt.form().forEachOwned([&](vcl::Component& x) {
        if (!focused && x.isWinControl() && rt.host().hasFocus(x))
            focused = &x;
    });
    c.result = rt.objects().objectOf(focused);
}

// Each row binds a class and member name to a handler. Release shares Close's handler, and
// SetFocusedControl shares FocusControl's.
constexpr BindingRow kRows[] = {
    method("TForm", "ShowModal", showModal),
    method("TForm", "Close", close),
    method("TForm", "Release", close),
    method("TForm", "CloseQuery", closeQuery),
    method("TForm", "FocusControl", focusControl),
    method("TForm", "SetFocusedControl", focusControl),
    getter("TForm", "Active", active),
    getter("TForm", "ModalResult", modalResult),
    setter("TForm", "ModalResult", setModalResult),

    method("TApplication", "ProcessMessages", processMessages),
    method("TApplication", "Terminate", terminate),
    method("TApplication", "MessageBox", appMessageBox),
    method("TApplication", "Minimize", minimize),
    method("TApplication", "Restore", restore),
    getter("TApplication", "Terminated", terminated),
    getter("TApplication", "ExeName", exeName),
    getter("TApplication", "Title", title),
    setter("TApplication", "Title", setTitle),
    getter("TApplication", "Hint", hint),
    setter("TApplication", "Hint", setHint),
    getter("TApplication", "ShowHint", showHint),
    setter("TApplication", "ShowHint", setShowHint),
    getter("TApplication", "MainForm", mainForm),
    getter("TApplication", "Active", appActive),

    getter("TScreen", "Width", screenMeasure<0>),
    getter("TScreen", "Height", screenMeasure<1>),
    getter("TScreen", "DesktopLeft", screenMeasure<2>),
    getter("TScreen", "DesktopTop", screenMeasure<3>),
    getter("TScreen", "DesktopWidth", screenMeasure<4>),
    getter("TScreen", "DesktopHeight", screenMeasure<5>),
    getter("TScreen", "WorkAreaLeft", screenMeasure<6>),
    getter("TScreen", "WorkAreaTop", screenMeasure<7>),
    getter("TScreen", "WorkAreaWidth", screenMeasure<8>),
    getter("TScreen", "WorkAreaHeight", screenMeasure<9>),
    getter("TScreen", "PixelsPerInch", screenMeasure<10>),
    getter("TScreen", "Cursor", cursor),
    setter("TScreen", "Cursor", setCursor),
    getter("TScreen", "Fonts", fonts),
    getter("TScreen", "FormCount", formCount),
    getter("TScreen", "Forms", forms),
    getter("TScreen", "ActiveForm", activeForm),
    getter("TScreen", "ActiveControl", activeControl),
};

} // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const BindingRow> formBindings()
{
    return kRows;
}

} // namespace player
