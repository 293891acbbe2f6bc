// The display check before the application object exists, and the guard around its creation.
#include "shell/display_check.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace shell {
namespace {

std::string env(const char* name)
{
    // An unset variable and one set to empty both read as "", and every check below treats them
    // alike.
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

// The guard's state: one guard at a time, around the creation of the application object.
struct GuardState {
    // Run just before the process ends on a fatal message. It is cleared when the guard ends, so a
    // later fatal message cannot run it.
    std::function<void()> cleanUp;
    int status = 0;
    // The handler that was in place before the guard; it is restored when the guard ends.
    QtMessageHandler previous = nullptr;
    // Messages from a start-up that may still fail are buffered here instead of being printed.
    QList<HeldMessage> held;
};

GuardState& guardState()
{
    // Qt's message handler is a plain function with no context, so the guard keeps its state in
    // this one static object. A second guard would overwrite it.
    static GuardState state;
    return state;
}

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    GuardState& g = guardState();
    // Non-fatal messages are only held, so a failed start prints nothing but the one line from
    // reportNoDisplay.
    if (type != QtFatalMsg) {
        g.held.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
        return;
    }
    // DISPLAY is named first when it is set, then WAYLAND_DISPLAY. With neither set, the generic
    // reason is used.
    std::string reason = "the platform could not start";
    if (const std::string display = env("DISPLAY"); !display.empty())
        reason = "the display \"" + display + "\" cannot be opened";
    else if (const std::string wayland = env("WAYLAND_DISPLAY"); !wayland.empty())
        reason = "the Wayland display \"" + wayland + "\" cannot be opened";
    if (g.cleanUp)
        g.cleanUp();
    reportNoDisplay(reason);
    // _Exit ends the process immediately, without atexit handlers or static destructors, and Qt's
    // abort never runs. That is why cleanUp runs first.
    std::_Exit(g.status);
}

} // namespace

std::string missingDisplayReason()
{
    const std::string platforms = env("QT_QPA_PLATFORM");
    const bool x11 = !env("DISPLAY").empty();
    const bool wayland = !env("WAYLAND_DISPLAY").empty() || env("XDG_SESSION_TYPE") == "wayland";
    // With no platform chosen, either an X11 display or a Wayland display (or a Wayland session)
    // is enough.
    if (platforms.empty())
        return x11 || wayland ? std::string() : "DISPLAY and WAYLAND_DISPLAY are not set";
    // "wayland;xcb" names platforms to try in turn; "xcb:option" carries options after the name.
    std::string_view rest = platforms;
    // Each entry is tried in order. For "wayland;xcb" with only DISPLAY set, wayland fails and xcb
    // passes, so the reason is empty. Empty entries such as the middle of ";;" are skipped.
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        std::string_view name = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        name = name.substr(0, name.find(':'));
        if (name.empty())
            continue;
        if (name == "xcb") {
            if (x11)
                return {};
        } else if (name.rfind("wayland", 0) == 0) {
            // Any name starting with "wayland" counts, "wayland-egl" for example.
            if (wayland)
                return {};
        } else {
            return {}; // draws without a desktop display
        }
    }
    // Reached only when every listed platform is a desktop one whose display variable is missing.
    return "QT_QPA_PLATFORM=" + platforms + " needs a display and none is set";
}

void reportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr,
                 "LMB: no display to open the studio on (%s); start it in a desktop session or under "
                 "xvfb-run.\n",
                 reason.c_str());
    std::fflush(stderr);
}

DisplayFailureGuard::DisplayFailureGuard(std::function<void()> cleanUp, int status)
{
    GuardState& g = guardState();
    g.cleanUp = std::move(cleanUp);
    g.status = status;
    g.held.clear();
    // The previous handler is kept so the destructor can put it back.
    g.previous = qInstallMessageHandler(guardHandler);
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    GuardState& g = guardState();
    // The old handler is restored before the replay, so held messages go to it rather than back
    // into the buffer through guardHandler.
    qInstallMessageHandler(g.previous);
    g.cleanUp = nullptr;
    // The start succeeded: what the platform said meanwhile is told as it would have been.
    const QList<HeldMessage> held = std::move(g.held);
    g.held.clear();
    for (const HeldMessage& m : held) {
        // The byte array must outlive the context, which only points into it. An empty category is
        // given as "default".
        const QByteArray category = m.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         category.isEmpty() ? "default" : category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace shell
