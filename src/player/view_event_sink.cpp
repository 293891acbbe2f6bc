// View events to handler calls; see view_event_sink.h.
#include "player/view_event_sink.h"

#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"

namespace player {
namespace {

using pascal::Value;

// The form that previews the keys of its controls, or nullptr.
vcl::Component* previewingForm(vcl::Component& sender)
{
    // Only a control's own form can preview: when the sender is the form itself, it returns
    // nullptr so the handler is not fired twice, and a form class without a KeyPreview property
    // never previews.
    vcl::Component& form = sender.root();
    if (&form == &sender || !form.classInfo().findProperty("KeyPreview") || !form.boolean("KeyPreview"))
        return nullptr;
    return &form;
}

} // namespace

// Fires the event's handler first; only a Click that left the run going then reads the sender's
// integer ModalResult, and a nonzero one goes to the sender's root form.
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
    // Move events carry no Button, so their handler gets Shift, X and Y only.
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
    // The form and the control share these arguments, so a key the form's handler changes is what
    // the control's handler sees.
    std::vector<Value> args{Value::integer(key), makeSetFromBits(shift)};
    if (vcl::Component* form = previewingForm(sender)) {
        m_rt.fire(*form, event, args);
        // A form handler that sets Key to 0 swallows the key, and the control's handler never
        // runs.
        if (args[0].asInt() == 0) {
            key = 0;
            return;
        }
    }
    m_rt.fire(sender, event, args);
    // Writes the handler's Key back so the view acts on the changed key.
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
    // For example, U+4E2D reaches the handler as '?' (63); if it stays 63, the key keeps U+4E2D,
    // and if the handler sets 'A', the key becomes 65.
    const auto now = static_cast<char16_t>(args[0].asInt() & 0xFF);
    if (now != static_cast<unsigned char>(shown))
        key = now;
}

void ViewEventSink::showCredit(vcl::Component& sender, const std::string& creditText)
{
    std::vector<Value> args{Value::string(creditText)};
    m_rt.fire(sender, "OnShowCredit", args);
}

} // namespace player
