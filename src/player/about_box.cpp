// The runtime's About box; see about_box.h.
#include "player/about_box.h"

#include "player/runtime_version.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace player {
namespace {

bool canShowWindows()
{
    // Offscreen and minimal platforms put nothing on a screen; otherwise a window needs an X11 or
    // Wayland display named in the environment.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int runAboutBox(int argc, char** argv)
{
    // The text is made first, so the printed and the shown forms carry the same words.
    const std::string text = runtimeAboutText();
    if (!canShowWindows()) {
        std::printf("%s\n", text.c_str());
        return kExitAbout;
    }
    QApplication app(argc, argv);
    QMessageBox::about(nullptr, QStringLiteral("About"), QString::fromStdString(text));
    return kExitAbout;
}

} // namespace player
