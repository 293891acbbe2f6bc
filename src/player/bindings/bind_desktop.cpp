// The desktop: clipboard, screen, mouse, fonts, waiting and the bell.
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QScreen>
#include <chrono>
#include <thread>

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// Maps a script's screen index to a Qt screen. An index below zero or past the last screen falls
// back to the primary screen, so with two screens, index 5 gives the primary one.
QScreen* screenAt(std::int64_t index)
{
    const auto screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return QGuiApplication::primaryScreen();
    return screens[static_cast<int>(index)];
}

void mouseX(Runtime&, HostCall& c)
{
    // The cursor position is in global desktop coordinates and is read afresh on each call, so two
    // separate calls for X and Y can see different moments.
    c.result = Value::integer(QCursor::pos().x());
}
void mouseY(Runtime&, HostCall& c)
{
    c.result = Value::integer(QCursor::pos().y());
}
void screenWidth(Runtime&, HostCall& c)
{
    // ScreenWidth and ScreenHeight always use the primary screen's full geometry, whatever screen
    // the script means. They give 0 when there is no primary screen.
    const QScreen* s = QGuiApplication::primaryScreen();
    c.result = Value::integer(s ? s->geometry().width() : 0);
}
void screenHeight(Runtime&, HostCall& c)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    c.result = Value::integer(s ? s->geometry().height() : 0);
}
void screenColorDepth(Runtime&, HostCall& c)
{
    // The argument is a screen index checked by screenAt, so an out-of-range index reports the
    // primary screen's depth.
    const QScreen* s = screenAt(c.arg(0).asInt());
    c.result = Value::integer(s ? s->depth() : 0);
}
void screenResolution(Runtime&, HostCall& c)
{
    const QScreen* s = screenAt(c.arg(0).asInt());
    // When no screen is found at all, the default QSize gives an invalid size instead of failing.
    const QSize size = s ? s->geometry().size() : QSize();
    c.result = makePoint(size.height(), size.width()); // TDWDimension: Height, Width
}
void fonts(Runtime& rt, HostCall& c)
{
    // The new list becomes the call's result before it is filled, so the result holds it from the
    // start.
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    for (const QString& f : QFontDatabase::families())
        list->add(f.toStdString());
    // Sorting is switched on only after every family has been added.
    list->setSorted(true);
}
void fontExists(Runtime&, HostCall& c)
{
    // The lookup ignores case, so "arial" matches a family listed as "Arial".
    c.result = Value::boolean(
        QFontDatabase::families().contains(QString::fromStdString(c.arg(0).asString()), Qt::CaseInsensitive));
}
void copyText(Runtime&, HostCall& c)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(c.arg(0).asString()));
}
void pasteText(Runtime&, HostCall& c)
{
    // QClipboard::text gives an empty string when the clipboard holds no text.
    c.result = Value::string(QGuiApplication::clipboard()->text().toStdString());
}
void sleep(Runtime&, HostCall& c)
{
    // Blocks the calling thread for the given number of milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<std::uint32_t>(c.arg(0).asInt())));
}
void processMessages(Runtime& rt, HostCall&)
{
    // Lets the host handle its pending events while the script keeps running.
    rt.host().processMessages();
}
void beep(Runtime&, HostCall&)
{
    QApplication::beep();
}
void processorCount(Runtime&, HostCall& c)
{
    // hardware_concurrency gives 0 when the count is unknown, and the max keeps the answer at
    // least 1.
    c.result = Value::integer(std::max(1u, std::thread::hardware_concurrency()));
}
void yes(Runtime&, HostCall& c)
{
    // MouseIsPresent answers true on every call without asking the system.
    c.result = Value::boolean(true);
}

// Each row pairs the name a script calls with its handler.
constexpr BindingRow kRows[] = {
    routine("MouseX", mouseX),
    routine("MouseY", mouseY),
    routine("ScreenWidth", screenWidth),
    routine("ScreenHeight", screenHeight),
    routine("ScreenColorDepth", screenColorDepth),
    routine("ScreenResolution", screenResolution),
    routine("Fonts", fonts),
    routine("FontExists", fontExists),
    routine("CopyTextToClipboard", copyText),
    routine("GetTextFromClipboard", pasteText),
    routine("Sleep", sleep),
    routine("ProcessMessages", processMessages),
    routine("Beep", beep),
    routine("ProcessorCount", processorCount),
    routine("MouseIsPresent", yes),
};

} // namespace

// The table lives in static storage, so the span stays valid for the whole run.
std::span<const BindingRow> desktopBindings()
{
    return kRows;
}

} // namespace player
