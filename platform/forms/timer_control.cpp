/*
 * Raises the Timer event every Interval milliseconds while Enabled, from a control with no visible
 * area. Apply matches the window's timer to interval_ and enabled_ after each change. An interval
 * of 0 or a disabled control stops it, and without a window Apply does nothing.
 */
#include "platform/forms/timer_control.h"

#include "platform/forms/events.h"
#include "platform/ui/desktop.h"

namespace kes::forms {
namespace {

constexpr std::uintptr_t kTick = 1;

// Whatever the site says, the control is invisible and zero-sized.
ControlSite hidden(ControlSite s) {
    s.visible = false;
    s.rect.width = s.rect.height = 0;
    return s;
}

}  // namespace

TimerControl::TimerControl(const ControlSite& site) : Control(hidden(site)) {}

TimerControl::~TimerControl() {
    if (hwnd()) KillTimer(kTick);
}

void TimerControl::ReadProperties(const PropertyBag& bag) {
    // Negative stored intervals become 0. An int32-out-of-range value reads as the default 0, so
    // the timer stays stopped.
    interval_ = std::max(0, int(bag.read_int32("Interval", 0)));
    enabled_ = bag.read_bool("Enabled", true);
    Apply();
}

void TimerControl::WriteProperties(PropertyBag& bag) const {
    bag.write_int32("Interval", interval_, 0);
    bag.write_bool("Enabled", enabled_, true);
}

void TimerControl::SetInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    Apply();
}

void TimerControl::SetEnabled(bool v) {
    enabled_ = v;
    Apply();
}

void TimerControl::Apply() {
    // Interval and Enabled may be set from code after the form was unloaded: no timer then.
    if (!hwnd()) return;
    // Setting the same id again re-arms the timer with the current interval.
    if (enabled_ && interval_ > 0)
        SetTimer(kTick, interval_);
    else
        KillTimer(kTick);
}

void TimerControl::OnTimer(std::uintptr_t id) {
    if (id == kTick) Raise(kTimer);
}

std::span<const EventName* const> TimerControl::EventNames() const {
    static constexpr const EventName* kEvents[] = {&kTimer};
    return kEvents;
}

}  // namespace kes::forms
