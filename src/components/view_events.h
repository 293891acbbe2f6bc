// What run-mode views report to whoever runs the form: the class library's events of a control, in
// the class library's terms, through one small interface.
//
// The runtime implements ViewEventSink and hands it to the FormView; every run-mode view then calls
// it when the user acts on it. The sender is always the model component, so the runtime looks the
// handler up by component and event name (eventPropertyName gives "OnClick" ...). Views never report
// anything in design mode.
//
// Order of reports, as the class library raises them:
//   - mouse: MouseDown; then Click (when the left button went down and comes up over the control) and
//     MouseUp; a double click gives DblClick, MouseDown with DoubleClick in the shift state, MouseUp.
//     MouseMove while the pointer moves
//     over the control (or while a button pressed on it is held). MouseEnter and MouseLeave when the
//     pointer crosses the control's edge.
//   - keys, to the control with the focus: KeyDown, KeyPress (for keys that give a character), KeyUp.
//     A handler that sets the key (or the character) to 0 swallows it: the control never sees it. A
//     handler that changes the character makes the control receive the new one.
//   - Change after the control's value changed through the user (and was written into the model);
//     Click for buttons (mouse or keyboard), check boxes, radio buttons and a radio group's items;
//     Select when a combo box item is picked; Enter and Exit when a control gains or loses the focus;
//     PageChanged, Complete (a text fader at the end of its repetitions), AfterLastCredit and
//     ShowCredit (scrolling credits).
//
// Coordinates are pixels of the control's own area, in model units (what Left/Top/Width/Height use).
#pragma once

#include <cstdint>
#include <string>

namespace vcl {
class Component;
}

namespace components {

// TMouseButton, in the class library's order.
enum class MouseButton : std::uint8_t { Left, Right, Middle };

// TShiftState as bits, in the order of its elements (ssShift, ssAlt, ssCtrl, ssLeft, ssRight,
// ssMiddle, ssDouble).
enum ShiftFlag : std::uint8_t {
    ShiftKey = 1,
    AltKey = 2,
    CtrlKey = 4,
    LeftButton = 8,
    RightButton = 16,
    MiddleButton = 32,
    DoubleClick = 64,
};
using ShiftState = std::uint8_t;

// Events without parameters beyond the sender (TNotifyEvent), plus ShowCredit which carries a text.
enum class ViewEvent : std::uint8_t {
    Click,
    DblClick,
    Change,
    Select,
    Enter,
    Exit,
    MouseEnter,
    MouseLeave,
    DropDown,
    CloseUp,
    PageChanged,
    Complete,
    AfterLastCredit,
};

enum class MouseAction : std::uint8_t { Down, Up, Move };
enum class KeyAction : std::uint8_t { Down, Up };

// The event property that names the handler: "OnClick", "OnMouseDown", "OnKeyPress" ...
const char* eventPropertyName(ViewEvent event);
const char* eventPropertyName(MouseAction action);
const char* eventPropertyName(KeyAction action);

class ViewEventSink {
public:
    virtual ~ViewEventSink() = default;
    virtual void notifyEvent(vcl::Component& sender, ViewEvent event) = 0;
    // OnMouseDown / OnMouseUp (button given) and OnMouseMove (button unused).
    virtual void mouseEvent(vcl::Component& sender, MouseAction action, MouseButton button, ShiftState shift,
                            int x, int y) = 0;
    // OnKeyDown / OnKeyUp with the virtual-key code (VK_RETURN = 13, 'A' = 65 ...).
    virtual void keyEvent(vcl::Component& sender, KeyAction action, std::uint16_t& key, ShiftState shift) = 0;
    // OnKeyPress with the character typed (UTF-16 unit).
    virtual void keyPress(vcl::Component& sender, char16_t& key) = 0;
    // OnShowCredit of scrolling credits: the credit line that scrolled into view.
    virtual void showCredit(vcl::Component& /*sender*/, const std::string& /*creditText*/) {}
};

} // namespace components
