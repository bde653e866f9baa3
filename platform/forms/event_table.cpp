/*
 * Keeps the holder's handlers as a vector of entries, searched linearly by case-insensitive
 * control name, array index and event name, and gives the table a fresh version on every add,
 * replace or removal. Resolve prefers a member's own handler over an array-wide one and refuses a
 * handler whose argument tag differs from the raised event's. EventSlots caches Resolve's answers
 * per event token and drops them all as soon as the table's version moves.
 */
#include "platform/forms/event_table.h"

#include <algorithm>
#include <atomic>

#include "platform/forms/property_bag.h"

namespace kes::forms {

namespace {
// An unparsable name is kept whole: it names no control, so nothing raises it.
ControlRef RefOf(std::string_view text) { return ParseControlRef(text).value_or(ControlRef{text, -1}); }

// Versions are unique across tables, so a raiser moved to another holder never keeps a slot
// resolved in the old one.
std::uint64_t NextVersion() {
    // One process-wide atomic counter means no two tables share a version. Because the first value
    // handed out is 1, a fresh EventSlots, at version 0, never matches any table and resolves on
    // its first Find.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
}  // namespace

EventTable::EventTable() : version_(NextVersion()) {}

void EventTable::Changed() { version_ = NextVersion(); }

std::size_t EventTable::Position(std::string_view control, std::string_view event) const {
    const ControlRef ref = RefOf(control);
    // Matches on the parsed name and index, so "A(0)" and "A" are separate entries. An unparsable
    // name is compared whole with index -1.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.index == ref.index && equal_names(e.control, ref.name) && equal_names(e.event, event);
    });
    return std::size_t(it - entries_.begin());
}

void EventTable::Add(std::string_view control, const EventName& event, Handler call) {
    auto shared = std::make_shared<const Handler>(std::move(call));
    if (const std::size_t at = Position(control, event.name); at < entries_.size()) {
        Entry& e = entries_[at];
        e.name = std::string(control);
        e.args = event.args;
        // Replacing keeps the entry's place in registration order and updates only the spelling,
        // the record tag and the handler. A raise already holding the old shared handler keeps it
        // alive until it returns.
        e.call = std::move(shared);
    } else {
        const ControlRef ref = RefOf(control);
        entries_.push_back({std::string(control), std::string(ref.name), ref.index, std::string(event.name), event.args,
                            std::move(shared)});
    }
    Changed();
}

void EventTable::Off(std::string_view control, const EventName& event) {
    if (const std::size_t at = Position(control, event.name); at < entries_.size()) {
        entries_.erase(entries_.begin() + std::ptrdiff_t(at));
        Changed();
    }
}

bool EventTable::Has(std::string_view control, const EventName& event) const {
    return Position(control, event.name) < entries_.size();
}

std::vector<EventTable::Binding> EventTable::Bindings() const {
    std::vector<Binding> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back({e.name, e.control, e.index, EventName{e.event, e.args}});
    return out;
}

std::shared_ptr<const EventTable::Handler> EventTable::Resolve(std::string_view control, int index,
                                                               const EventName& event) const {
    const Entry* found = nullptr;
    for (const auto& e : entries_) {
        if (!equal_names(e.control, control) || !equal_names(e.event, event.name)) continue;
        // An exact index match ends the search. The first array-wide entry (index -1) is kept as
        // the fallback, so for member 2 an "A(2)" entry wins over an "A" entry whichever was
        // registered first.
        if (index >= 0 && e.index == index) {
            found = &e;
            break;
        }
        if (e.index < 0 && !found) found = &e;
    }
    // The tag is checked after the choice is made, so a member's handler with the wrong record
    // yields nullptr rather than falling back to the array's.
    if (!found || found->args != event.args) return nullptr;
    return found->call;
}

std::shared_ptr<const EventTable::Handler> EventSlots::Find(const EventTable& table, std::string_view control,
                                                            int index, const EventName& event) {
    // Any change to the table, or a different table, empties every slot, and each event resolves
    // again on its next Find.
    if (version_ != table.Version()) {
        slots_.clear();
        version_ = table.Version();
    }
    for (const Slot& s : slots_)
        if (s.token == &event && s.event.name.data() == event.name.data() && s.event.name.size() == event.name.size() &&
            s.event.args == event.args)
            return s.handler;
    // A miss resolves once and stores the answer, nullptr included, so an event with no handler is
    // not looked up again until the table changes.
    slots_.push_back({&event, event, table.Resolve(control, index, event)});
    return slots_.back().handler;
}

}  // namespace kes::forms
