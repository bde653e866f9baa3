// Events a control raises to the window that holds it, and the holder's handlers for them.
//
// A holder keeps one EventTable. Handlers are registered by control name and event token
// (names compared without regard to case): the change handler of the TextPerMes array is
// `events.On("TextPerMes", kChange, [](int index) { ... })`; "TextPerMes(0)" binds that
// one member only, and wins over the array's handler for it. A handler may take the array
// index first (it is -1 for a control that is not in an array) and, for an event with
// arguments, the argument record by reference so it can change what the control gets
// back (KeyPressArgs::key_ascii = 0 swallows the key).
//
// Accepted handler shapes, for an Event<> (no arguments): void(), void(int index); for an
// Event<A>: void(A&), void(int index, A&). Any other shape does not compile.
//
// A raiser does not search the table on every raise: its EventSlots keep the handler each of
// its events resolved to, and look again only after the table has changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/forms/control_ref.h"
#include "platform/forms/events.h"

namespace kes::forms {

class EventTable {
public:
    // What a raise calls: the raiser's array index and its argument record (nullptr for none).
    using Handler = std::function<void(int index, void* args)>;

    EventTable();

    // Registers a handler; a later one for the same control (and index) and event replaces
    // it. A control name that does not parse is kept whole, so it matches no control.
    template <class A, class F>
    void On(std::string_view control, const Event<A>& event, F handler);

    // Removes the handler, if any; the name is matched as On took it ("A(0)" is not "A").
    void Off(std::string_view control, const EventName& event);
    bool Has(std::string_view control, const EventName& event) const;

    // A registered handler, for checking the names against the controls that exist.
    struct Binding {
        std::string_view name;     // as registered: "TextPerMes(0)"
        std::string_view control;  // "TextPerMes"
        int index = -1;            // -1: every member of the array
        EventName event;           // the name as registered, and the record the handler takes
    };
    // Every handler in registration order; the views last until the table next changes.
    std::vector<Binding> Bindings() const;

    // The handler a raise of `event` by this control reaches: the member's own, else the
    // array's; nullptr when there is none or it takes another argument record.
    std::shared_ptr<const Handler> Resolve(std::string_view control, int index, const EventName& event) const;
    // Changes whenever a handler is added, replaced or removed; no two tables share one.
    std::uint64_t Version() const { return version_; }

private:
    struct Entry {
        std::string name;
        std::string control;
        int index;
        std::string event;
        const void* args;
        std::shared_ptr<const Handler> call;
    };

    void Add(std::string_view control, const EventName& event, Handler call);
    // Where the entry registered under exactly this name and event is; size() when absent.
    std::size_t Position(std::string_view control, std::string_view event) const;
    void Changed();

    std::vector<Entry> entries_;
    std::uint64_t version_ = 0;
};

// One raiser's resolved handlers (a control's, or a form's for its own events): a slot per
// event it raises, keyed by the event's token, filled from the table the first time and again
// only once the table has changed.
class EventSlots {
public:
    // The handler `event` reaches; nullptr for none. The caller holds the pointer while it
    // calls, so a handler that replaces itself finishes its run.
    std::shared_ptr<const EventTable::Handler> Find(const EventTable& table, std::string_view control, int index,
                                                    const EventName& event);
    void Clear() { slots_.clear(); }

private:
    struct Slot {
        // The token raised (a control raises the same one every time), and a copy that tells a
        // token made for one raise from another made later at the same address.
        const EventName* token;
        EventName event;
        std::shared_ptr<const EventTable::Handler> handler;
    };
    std::vector<Slot> slots_;
    std::uint64_t version_ = 0;
};

template <class A, class F>
void EventTable::On(std::string_view control, const Event<A>& event, F handler) {
    if constexpr (std::is_void_v<A>) {
        if constexpr (std::is_invocable_v<F&>) {
            Add(control, event, [h = std::move(handler)](int, void*) { h(); });
        } else {
            static_assert(std::is_invocable_v<F&, int>,
                          "this event carries no argument record: its handler takes () or (int index)");
            Add(control, event, [h = std::move(handler)](int i, void*) { h(i); });
        }
    } else {
        if constexpr (std::is_invocable_v<F&, A&>) {
            Add(control, event, [h = std::move(handler)](int, void* p) { h(*static_cast<A*>(p)); });
        } else {
            static_assert(std::is_invocable_v<F&, int, A&>,
                          "the handler does not take this event's argument record: (Args&) or (int index, Args&)");
            Add(control, event, [h = std::move(handler)](int i, void* p) { h(i, *static_cast<A*>(p)); });
        }
    }
}

}  // namespace kes::forms
