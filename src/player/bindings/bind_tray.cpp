// The tray icon with its hint and menu, the task bar button, and minimising the program's windows.
#include "player/bindings/binding_table.h"
#include "player/bindings/desktop_windows.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <memory>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

struct Tray {
    std::unique_ptr<QSystemTrayIcon> icon;
    std::unique_ptr<QMenu> menu;
    QString hint;
    pascal::ObjectRef popup; // the TPopupMenu the script set
};
// The tray icon and its menu go while the application still exists.
Tray& tray();
void releaseTray()
{
    Tray& t = tray();
    t.icon.reset();
    t.menu.reset();
    t.popup = pascal::ObjectRef();
}
Tray& tray()
{
    static Tray t;
    static const bool registered = [] {
        qAddPostRoutine(releaseTray);
        return true;
    }();
    (void)registered;
    return t;
}
QSystemTrayIcon& trayIcon()
{
    Tray& t = tray();
    if (!t.icon) {
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        t.icon = std::make_unique<QSystemTrayIcon>(icon);
        t.icon->setToolTip(t.hint.isEmpty() ? QApplication::applicationDisplayName() : t.hint);
    }
    return *t.icon;
}
void showTrayIcon(Runtime&, HostCall& c)
{
    trayIcon().setVisible(c.arg(0).asBool());
}
void setTrayIconHint(Runtime&, HostCall& c)
{
    tray().hint = QString::fromStdString(str(c, 0));
    trayIcon().setToolTip(tray().hint);
}
void getTrayIconHint(Runtime&, HostCall& c)
{
    c.result = Value::string(tray().hint.toStdString());
}
// The items of a popup menu as a menu of the tray: their captions, and OnClick when chosen.
void buildTrayMenu(Runtime& rt, vcl::Component& popup)
{
    Tray& t = tray();
    t.menu = std::make_unique<QMenu>();
    for (const auto& child : popup.components()) {
        vcl::Component& item = *child;
        if (!item.classInfo().inheritsFrom("TMenuItem"))
            continue;
        const std::string caption = item.text("Caption");
        if (caption == "-") {
            t.menu->addSeparator();
            continue;
        }
        QAction* a = t.menu->addAction(QString::fromStdString(caption));
        a->setEnabled(item.boolean("Enabled"));
        a->setVisible(item.boolean("Visible"));
        vcl::Component* target = &item;
        QObject::connect(a, &QAction::triggered, [&rt, target] { rt.fire(*target, "OnClick"); });
    }
    trayIcon().setContextMenu(t.menu.get());
}
// GetSetTrayIconPopupMenu(_Set, var Pop): sets the tray's menu from Pop, or gives the one set.
void getSetTrayIconPopupMenu(Runtime& rt, HostCall& c)
{
    if (!c.arg(0).asBool()) {
        c.var(1) = tray().popup.get() ? Value::object(tray().popup.get()) : Value::nilObject();
        return;
    }
    vcl::Component* popup = rt.objects().componentOf(c.var(1));
    tray().popup = pascal::ObjectRef(c.var(1).asObject());
    if (popup)
        buildTrayMenu(rt, *popup);
    else
        trayIcon().setContextMenu(nullptr);
}

// A tool window has no button on the task bar.
void hideTaskBarButton(Runtime&, HostCall& c)
{
    const bool hide = c.arg(0).asBool();
    for (QWidget* w : programWindows()) {
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::Tool, hide);
        if (visible)
            w->show();
    }
}
// Other programs' windows are the desktop's business: these minimise the program's own.
void minimizeAllWindows(Runtime&, HostCall&)
{
    for (QWidget* w : programWindows())
        if (w->isVisible())
            w->showMinimized();
}

constexpr BindingRow kRows[] = {
    routine("ShowTrayIcon", showTrayIcon),
    routine("SetTrayIconHint", setTrayIconHint),
    routine("GetTrayIconHint", getTrayIconHint),
    routine("GetSetTrayIconPopupMenu", getSetTrayIconPopupMenu),
    routine("HideTaskBarButton", hideTaskBarButton),
    routine("MinimizeAllWindows", minimizeAllWindows),
    routine("ShowDesktop", minimizeAllWindows),
};

} // namespace

std::span<const BindingRow> trayBindings()
{
    return kRows;
}

} // namespace player
