// The application's and the screen's window members: bringing the program to the front, handling
// one message, help through the desktop's handler, hints, the system fonts and the cursors.
#include "components/view_look.h"
#include "pascal/runtime_error.h"
#include "player/bindings/app_objects.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "vcl/class_registry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <cmath>

namespace player {

std::int64_t windowHandle(const void* object); // bind_window.cpp

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// ---- TApplication

ApplicationObject& app(const HostCall& c)
{
    auto* a = dynamic_cast<ApplicationObject*>(c.object());
    if (!a)
        throw RuntimeError("Invalid type cast");
    return *a;
}

void appBringToFront(Runtime& rt, HostCall& c)
{
    app(c);
    if (QWidget* w = rt.host().widgetOf(rt.form())) {
        w->raise();
        w->activateWindow();
    }
}
void hideHint(Runtime&, HostCall& c)
{
    app(c);
    QToolTip::hideText();
}
// Waits for the next event and handles it (the idle handler runs when nothing else is there).
void handleMessage(Runtime& rt, HostCall& c)
{
    app(c);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    rt.host().processMessages();
}

// Help opens the application's HelpFile with the desktop's handler: a page of HTML help at the
// anchor of the topic (context number or keyword). False without a help file.
bool openHelp(const ApplicationObject& a, const std::string& topic)
{
    if (a.helpFile.empty())
        return false;
    const QFileInfo info(QString::fromStdString(a.helpFile));
    QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath())
                             : QUrl::fromUserInput(QString::fromStdString(a.helpFile));
    if (!topic.empty() && (info.suffix().startsWith("htm", Qt::CaseInsensitive)))
        url.setFragment(QString::fromStdString(topic));
    return QDesktopServices::openUrl(url);
}
void helpContext(Runtime&, HostCall& c)
{
    c.result = Value::boolean(openHelp(app(c), std::to_string(c.arg(0).asInt())));
}
void helpJump(Runtime&, HostCall& c)
{
    c.result = Value::boolean(openHelp(app(c), c.arg(0).asString()));
}
// HelpCommand(Command, Data): HELP_QUIT (2) closes nothing here and succeeds; HELP_CONTEXT (1) and
// HELP_CONTEXTPOPUP (8) open the topic Data; anything else opens the help file.
void helpCommand(Runtime&, HostCall& c)
{
    const ApplicationObject& a = app(c);
    const std::int64_t command = c.arg(0).asInt();
    if (command == 2) {
        c.result = Value::boolean(true);
        return;
    }
    const bool topic = command == 1 || command == 8;
    c.result = Value::boolean(openHelp(a, topic ? std::to_string(c.arg(1).asInt()) : std::string()));
}

void appHandle(Runtime&, HostCall& c)
{
    ApplicationObject& a = app(c);
    c.result = Value::integer(a.handle ? a.handle : windowHandle(&a));
}
void setAppHandle(Runtime&, HostCall& c)
{
    app(c).handle = c.arg(0).asInt();
}

template <auto Member> void appGet(Runtime&, HostCall& c)
{
    const auto& v = app(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        c.result = Value::boolean(v);
    else if constexpr (std::is_same_v<T, std::string>)
        c.result = Value::string(v);
    else
        c.result = Value::integer(v);
}
template <auto Member> void appSet(Runtime&, HostCall& c)
{
    auto& v = app(c).*Member;
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, bool>)
        v = c.arg(0).asBool();
    else if constexpr (std::is_same_v<T, std::string>)
        v = c.arg(0).asString();
    else
        v = c.arg(0).asInt();
}
void setHintColor(Runtime& rt, HostCall& c)
{
    appSet<&ApplicationObject::hintColor>(rt, c);
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, components::toQColor(app(c).hintColor));
    QToolTip::setPalette(p);
}

// ---- TScreen

ScreenObject& scr(const HostCall& c)
{
    auto* s = dynamic_cast<ScreenObject*>(c.object());
    if (!s)
        throw RuntimeError("Invalid type cast");
    return *s;
}

// The font list is read from the system each time Fonts is asked; nothing is cached to reset.
void resetFonts(Runtime&, HostCall& c)
{
    scr(c);
}

// Cursors[Index]: the handle of a cursor; the stock cursors (crDefault 0 down to crHandPoint -21 and
// the rest of the class library's) have fixed numbers, a script may register its own.
void cursors(Runtime&, HostCall& c)
{
    ScreenObject& s = scr(c);
    const std::int64_t index = c.arg(0).asInt();
    if (auto it = s.cursors.find(index); it != s.cursors.end()) {
        c.result = Value::integer(it->second);
        return;
    }
    c.result = Value::integer(index <= 0 && index >= -22 ? 0x20000 + (-index) * 4 : 0);
}
void setCursors(Runtime&, HostCall& c)
{
    scr(c).cursors[c.arg(0).asInt()] = c.arg(1).asInt();
}

// The system's fonts as TFont objects of the screen: the desktop's general font for icons and
// menus, its tooltip font for hints.
Value systemFont(pascal::ObjectRef& slot, const QFont& font)
{
    if (!slot.get()) {
        auto* f = new OwnPersistentObject(*vcl::classes().findClass("TFont"));
        vcl::Persistent& p = f->persistent();
        const vcl::ClassInfo& cls = p.classInfo();
        auto set = [&](const char* name, vcl::Value v) {
            if (const vcl::PropInfo* prop = cls.findProperty(name))
                f->write(*prop, v);
        };
        set("Name", vcl::Value::string(font.family().toStdString()));
        const int px = font.pixelSize() > 0 ? font.pixelSize()
                                            : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
        set("Height", vcl::Value::integerValue(-std::max(1, px)));
        slot = pascal::ObjectRef(f);
    }
    return slot.value();
}
void hintFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).hintFont, QToolTip::font());
}
void iconFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).iconFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
void menuFont(Runtime&, HostCall& c)
{
    c.result = systemFont(scr(c).menuFont, QApplication::font("QMenu"));
}
template <pascal::ObjectRef ScreenObject::*Slot> void setScreenFont(Runtime& rt, HostCall& c)
{
    ScreenObject& s = scr(c);
    if (!(s.*Slot).get()) {
        if constexpr (Slot == &ScreenObject::hintFont)
            hintFont(rt, c);
        else if constexpr (Slot == &ScreenObject::iconFont)
            iconFont(rt, c);
        else
            menuFont(rt, c);
    }
    auto* from = c.arg(0).objectAs<ModelObject>();
    if (!from)
        throw RuntimeError("Invalid property value");
    assignModelObject(*static_cast<ModelObject*>((s.*Slot).get()), *from);
    if constexpr (Slot == &ScreenObject::hintFont) {
        auto* f = static_cast<OwnPersistentObject*>((s.*Slot).get());
        QToolTip::setFont(components::fontFromObject(rt.form(), f->persistent(), 1.0));
    }
}

constexpr BindingRow kRows[] = {
    method("TApplication", "BringToFront", appBringToFront),
    method("TApplication", "CancelHint", hideHint),
    method("TApplication", "HideHint", hideHint),
    method("TApplication", "HandleMessage", handleMessage),
    method("TApplication", "HelpCommand", helpCommand),
    method("TApplication", "HelpContext", helpContext),
    method("TApplication", "HelpJump", helpJump),
    getter("TApplication", "Handle", appHandle),
    setter("TApplication", "Handle", setAppHandle),
    getter("TApplication", "HelpFile", appGet<&ApplicationObject::helpFile>),
    setter("TApplication", "HelpFile", appSet<&ApplicationObject::helpFile>),
    getter("TApplication", "HintColor", appGet<&ApplicationObject::hintColor>),
    setter("TApplication", "HintColor", setHintColor),
    getter("TApplication", "HintHidePause", appGet<&ApplicationObject::hintHidePause>),
    setter("TApplication", "HintHidePause", appSet<&ApplicationObject::hintHidePause>),
    getter("TApplication", "HintPause", appGet<&ApplicationObject::hintPause>),
    setter("TApplication", "HintPause", appSet<&ApplicationObject::hintPause>),
    getter("TApplication", "HintShortPause", appGet<&ApplicationObject::hintShortPause>),
    setter("TApplication", "HintShortPause", appSet<&ApplicationObject::hintShortPause>),
    getter("TApplication", "ShowMainForm", appGet<&ApplicationObject::showMainForm>),
    setter("TApplication", "ShowMainForm", appSet<&ApplicationObject::showMainForm>),

    method("TScreen", "ResetFonts", resetFonts),
    getter("TScreen", "Cursors", cursors),
    setter("TScreen", "Cursors", setCursors),
    getter("TScreen", "HintFont", hintFont),
    setter("TScreen", "HintFont", setScreenFont<&ScreenObject::hintFont>),
    getter("TScreen", "IconFont", iconFont),
    setter("TScreen", "IconFont", setScreenFont<&ScreenObject::iconFont>),
    getter("TScreen", "MenuFont", menuFont),
    setter("TScreen", "MenuFont", setScreenFont<&ScreenObject::menuFont>),
};

} // namespace

std::span<const BindingRow> appWindowBindings()
{
    return kRows;
}

} // namespace player
