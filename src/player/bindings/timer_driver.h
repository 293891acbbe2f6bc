// TTimer at run time: a real timer for each timer component of the form. A timer ticks while its
// Enabled is true, its Interval is above 0 and a handler is assigned to OnTimer, as in the class
// library; changing any of the three (in the model, or by assigning the handler) restarts it. Each
// tick calls the OnTimer handler.
#pragma once

#include "vcl/component.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace player {

class Runtime;

class TimerDriver : public QObject, private vcl::ComponentObserver {
public:
    explicit TimerDriver(Runtime& rt);
    ~TimerDriver() override;

    // Whether the timer of a component ticks now (for tests).
    bool running(const vcl::Component& timer) const;

private:
    void propertyChanged(vcl::Component& component, std::string_view path) override;
    void componentInserted(vcl::Component& component) override;
    void componentRemoving(vcl::Component& component) override;
    void refresh(vcl::Component& timer);

    Runtime& m_rt;
    std::map<const vcl::Component*, std::unique_ptr<QTimer>> m_timers;
};

} // namespace player
