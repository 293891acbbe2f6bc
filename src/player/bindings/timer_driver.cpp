// Timers of the form; see timer_driver.h.
#include "player/bindings/timer_driver.h"

#include "player/bindings/runtime.h"

namespace player {

namespace {

bool isTimer(const vcl::Component& c)
{
    // Descendants of TTimer count as timers too.
    return c.classInfo().inheritsFrom("TTimer");
}

} // namespace

TimerDriver::TimerDriver(Runtime& rt) : m_rt(rt)
{
    rt.form().addObserver(this);
    // Assigning any handler to a timer component re-checks that timer, because an OnTimer
    // assignment can start or stop it. Freed objects are skipped.
    rt.setHandlerListener([this](pascal::HostObject* target, std::string_view event) {
        auto* object = dynamic_cast<ComponentObject*>(target);
        if (object && !object->freed() && isTimer(object->get()))
            refresh(object->get());
        (void)event;
    });
    // Timers that already exist are checked once here, so those already enabled with a handler
    // start ticking.
    rt.form().forEachOwned([this](vcl::Component& c) {
        if (isTimer(c))
            refresh(c);
    });
}

TimerDriver::~TimerDriver()
{
    // The listener is cleared first so no callback can reach a driver that is being destroyed.
    m_rt.setHandlerListener({});
    m_rt.form().removeObserver(this);
}

bool TimerDriver::running(const vcl::Component& timer) const
{
    auto it = m_timers.find(&timer);
    return it != m_timers.end() && it->second && it->second->isActive();
}

void TimerDriver::refresh(vcl::Component& timer)
{
    const pascal::Value object = m_rt.objects().objectOf(&timer);
    // Only a handler that is a script procedure counts as assigned.
    const bool assigned = m_rt.handler(object.asObject(), "OnTimer").procKind() == pascal::ProcKind::Script;
    const std::int64_t interval = timer.integer("Interval");
    // For example, an Interval of 0 or Enabled set to False stops the timer. The map slot is still
    // created, with an empty value.
    const bool on = timer.boolean("Enabled") && interval > 0 && assigned;
    auto& slot = m_timers[&timer];
    if (!on) {
        if (slot)
            slot->stop();
        return;
    }
    if (!slot) {
        // The QTimer is made only once per component. Its connection uses the driver as context,
        // so it ends with the driver.
        slot = std::make_unique<QTimer>();
        vcl::Component* c = &timer;
        QObject::connect(slot.get(), &QTimer::timeout, this, [this, c] { m_rt.fire(*c, "OnTimer"); });
    }
    // start() restarts the countdown. QTimer takes an int, so the interval is clamped to INT32_MAX
    // milliseconds.
    slot->start(static_cast<int>(std::min<std::int64_t>(interval, INT32_MAX)));
}

void TimerDriver::propertyChanged(vcl::Component& component, std::string_view path)
{
    // Handler changes do not come through here; the listener set in the constructor handles them.
    if (isTimer(component) && (path == "Enabled" || path == "Interval"))
        refresh(component);
}

void TimerDriver::componentInserted(vcl::Component& component)
{
    if (isTimer(component))
        refresh(component);
}

void TimerDriver::componentRemoving(vcl::Component& component)
{
    auto it = m_timers.find(&component);
    if (it == m_timers.end())
        return;
    // The timer may be the one whose tick runs now: it goes when control is back in the event loop.
    it->second->stop();
    // release() keeps the unique_ptr from deleting the timer immediately. Erasing the entry means
    // a removed component's address never maps to an old timer.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

} // namespace player
