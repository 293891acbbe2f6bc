// The event property names of the reports views make.
#include "components/view_events.h"

namespace components {

// Each event maps to the property that names its handler on the model component. AfterLastCredit
// keeps its bare name, without the "On" prefix the others share.
const char* eventPropertyName(ViewEvent event)
{
    switch (event) {
    case ViewEvent::Click:
        return "OnClick";
    case ViewEvent::DblClick:
        return "OnDblClick";
    case ViewEvent::Change:
        return "OnChange";
    case ViewEvent::Select:
        return "OnSelect";
    case ViewEvent::Enter:
        return "OnEnter";
    case ViewEvent::Exit:
        return "OnExit";
    case ViewEvent::MouseEnter:
        return "OnMouseEnter";
    case ViewEvent::MouseLeave:
        return "OnMouseLeave";
    case ViewEvent::DropDown:
        return "OnDropDown";
    case ViewEvent::CloseUp:
        return "OnCloseUp";
    case ViewEvent::PageChanged:
        return "OnPageChanged";
    case ViewEvent::Complete:
        return "OnComplete";
    case ViewEvent::AfterLastCredit:
        return "AfterLastCredit";
    }
    // Reached only when the value is none of the listed enumerators, such as an integer cast into
    // the enum; the caller then gets an empty name.
    return "";
}

const char* eventPropertyName(MouseAction action)
{
    switch (action) {
    case MouseAction::Down:
        return "OnMouseDown";
    case MouseAction::Up:
        return "OnMouseUp";
    case MouseAction::Move:
        return "OnMouseMove";
    }
    return "";
}

const char* eventPropertyName(KeyAction action)
{
    // Any action other than Down yields "OnKeyUp", which with two enumerators means Up.
    return action == KeyAction::Down ? "OnKeyDown" : "OnKeyUp";
}

} // namespace components
