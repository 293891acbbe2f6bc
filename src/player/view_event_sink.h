// The events the run-mode views report, turned into the class library's handler calls: the sender
// first, then the event's parameters (Button, Shift as a set, X, Y; Key by reference), as the
// declared event types have them. A form with KeyPreview sees key events before the control does.
// A button with a ModalResult gives it to its form after its OnClick handler ran, as a click does.
#pragma once

#include "components/view_events.h"

#include <functional>

namespace player {

class Runtime;

class ViewEventSink final : public components::ViewEventSink {
public:
    explicit ViewEventSink(Runtime& rt) : m_rt(rt) {}

    // Told after a button's click asks the form to end with a modal result.
    void setModalResultHandler(std::function<void(vcl::Component& form, int result)> handler)
    {
        m_modalResult = std::move(handler);
    }

    void notifyEvent(vcl::Component& sender, components::ViewEvent event) override;
    void mouseEvent(vcl::Component& sender, components::MouseAction action, components::MouseButton button,
                    components::ShiftState shift, int x, int y) override;
    void keyEvent(vcl::Component& sender, components::KeyAction action, std::uint16_t& key,
                  components::ShiftState shift) override;
    void keyPress(vcl::Component& sender, char16_t& key) override;
    void showCredit(vcl::Component& sender, const std::string& creditText) override;

private:
    Runtime& m_rt;
    std::function<void(vcl::Component&, int)> m_modalResult;
};

} // namespace player
