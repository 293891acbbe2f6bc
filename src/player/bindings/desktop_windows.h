// What the desktop bindings share: whether a dialog can be shown to someone, and the program's own
// windows.
#pragma once

#include "player/form_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <vector>

namespace player {

// Without a screen (offscreen, CI) the desktop's dialogs count as cancelled, as the runtime's other
// dialogs do.
inline bool canShowDialogs()
{
    const QString p = QGuiApplication::platformName();
    return !p.startsWith("offscreen") && !p.startsWith("minimal") && !p.startsWith("vnc");
}

// The program's form windows, shown or not.
inline std::vector<QWidget*> programWindows()
{
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FormWindow*>(w))
            out.push_back(w);
    return out;
}

} // namespace player
