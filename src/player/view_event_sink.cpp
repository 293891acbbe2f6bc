// View events to handler calls; see view_event_sink.h.
#include "player/view_event_sink.h"

#include "platform/path_macros.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/sound_hook.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>

namespace player {
namespace {

using pascal::Value;

// The form that previews the keys of its controls, or nullptr.
vcl::Component* previewingForm(vcl::Component& sender)
{
    vcl::Component& form = sender.root();
    if (&form == &sender || !form.classInfo().findProperty("KeyPreview") || !form.boolean("KeyPreview"))
        return nullptr;
    return &form;
}

} // namespace

void ViewEventSink::notifyEvent(vcl::Component& sender, components::ViewEvent event)
{
    m_rt.fire(sender, components::eventPropertyName(event));
    if (event != components::ViewEvent::Click || m_rt.ended())
        return;
    const vcl::PropInfo* p = sender.classInfo().findProperty("ModalResult");
    if (p && sender.owner() && p->type->kind == vcl::TypeKind::Integer)
        if (const std::int64_t mr = sender.integer("ModalResult"); mr != 0 && m_modalResult)
            m_modalResult(sender.root(), static_cast<int>(mr));
}

void ViewEventSink::mouseEvent(vcl::Component& sender, components::MouseAction action,
                               components::MouseButton button, components::ShiftState shift, int x, int y)
{
    std::vector<Value> args;
    if (action != components::MouseAction::Move)
        args.push_back(Value::integer(static_cast<int>(button)));
    args.push_back(makeSetFromBits(shift));
    args.push_back(Value::integer(x));
    args.push_back(Value::integer(y));
    m_rt.fire(sender, components::eventPropertyName(action), args);
}

void ViewEventSink::keyEvent(vcl::Component& sender, components::KeyAction action, std::uint16_t& key,
                             components::ShiftState shift)
{
    const char* event = components::eventPropertyName(action);
    std::vector<Value> args{Value::integer(key), makeSetFromBits(shift)};
    if (vcl::Component* form = previewingForm(sender)) {
        m_rt.fire(*form, event, args);
        if (args[0].asInt() == 0) {
            key = 0;
            return;
        }
    }
    m_rt.fire(sender, event, args);
    key = static_cast<std::uint16_t>(args[0].asInt());
}

void ViewEventSink::keyPress(vcl::Component& sender, char16_t& key)
{
    // Scripts hold characters as bytes of their text: a character beyond that range reaches the
    // handler as '?', and stays what it was unless the handler changes it.
    const char shown = key < 256 ? static_cast<char>(key) : '?';
    std::vector<Value> args{Value::character(shown)};
    if (vcl::Component* form = previewingForm(sender)) {
        m_rt.fire(*form, "OnKeyPress", args);
        if (args[0].asInt() == 0) {
            key = 0;
            return;
        }
    }
    m_rt.fire(sender, "OnKeyPress", args);
    const auto now = static_cast<char16_t>(args[0].asInt() & 0xFF);
    if (now != static_cast<unsigned char>(shown))
        key = now;
}

void ViewEventSink::showCredit(vcl::Component& sender, const std::string& creditText)
{
    std::vector<Value> args{Value::string(creditText)};
    m_rt.fire(sender, "OnShowCredit", args);
}

namespace {

// A name as it stands when it names a file, else with its path macros expanded.
std::string expandedName(const std::string& name)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::u8path(name), ec))
        return name;
    return platform::ExpandPathMacros(name);
}

} // namespace

void ViewEventSink::playSound(vcl::Component&, const std::string& file)
{
    const std::string path = expandedName(file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::u8path(path), ec))
        playSoundOnce(path);
}

void ViewEventSink::runFile(vcl::Component&, const std::string& file)
{
    const QString target = QString::fromStdString(platform::ExpandPathMacros(file));
    const QFileInfo info(target);
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(info.absoluteFilePath(), {});
        return;
    }
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    const QString arg = info.exists() ? info.absoluteFilePath() : target;
    if (!opener.isEmpty())
        QProcess::startDetached(opener, {arg});
    else
        QDesktopServices::openUrl(info.exists() ? QUrl::fromLocalFile(arg) : QUrl(arg));
}

} // namespace player
