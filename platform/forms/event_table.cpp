#include "platform/forms/event_table.h"

#include <algorithm>
#include <charconv>

#include "platform/forms/property_bag.h"

namespace kes::forms {

std::optional<ControlRef> ParseControlRef(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) {
        if (text.empty() || text.find(')') != std::string_view::npos) return std::nullopt;
        return ControlRef{text, -1};
    }
    if (open == 0 || text.back() != ')') return std::nullopt;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    if (digits.empty()) return std::nullopt;
    // from_chars takes a leading '-'; an index never has one.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int index = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc())
        return std::nullopt;  // too large for an index
    return ControlRef{text.substr(0, open), index};
}

namespace {
// An unparsable name is kept whole: it names no control, so nothing raises it.
ControlRef RefOf(std::string_view text) { return ParseControlRef(text).value_or(ControlRef{text, -1}); }
}  // namespace

std::size_t EventTable::Position(std::string_view control, std::string_view event) const {
    const ControlRef ref = RefOf(control);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.index == ref.index && equal_names(e.control, ref.name) && equal_names(e.event, event);
    });
    return std::size_t(it - entries_.begin());
}

void EventTable::Add(std::string_view control, std::string_view event, std::type_index args,
                     std::function<void(int, void*)> call) {
    if (const std::size_t at = Position(control, event); at < entries_.size()) {
        Entry& e = entries_[at];
        e.name = std::string(control);
        e.args = args;
        e.call = std::move(call);
        return;
    }
    const ControlRef ref = RefOf(control);
    entries_.push_back(
        {std::string(control), std::string(ref.name), ref.index, std::string(event), args, std::move(call)});
}

void EventTable::Off(std::string_view control, std::string_view event) {
    if (const std::size_t at = Position(control, event); at < entries_.size())
        entries_.erase(entries_.begin() + std::ptrdiff_t(at));
}

bool EventTable::Has(std::string_view control, std::string_view event) const {
    return Position(control, event) < entries_.size();
}

std::vector<EventTable::Binding> EventTable::Bindings() const {
    std::vector<Binding> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back({e.name, e.control, e.index, e.event});
    return out;
}

bool EventTable::Dispatch(std::string_view control, int index, std::string_view event, const std::type_info& args,
                          void* data) const {
    const Entry* found = nullptr;
    for (const auto& e : entries_) {
        if (!equal_names(e.control, control) || !equal_names(e.event, event)) continue;
        if (index >= 0 && e.index == index) {
            found = &e;
            break;
        }
        if (e.index < 0 && !found) found = &e;
    }
    if (!found || found->args != std::type_index(args)) return false;
    // A copy: the handler may replace itself (or others) while it runs.
    auto call = found->call;
    call(index, data);
    return true;
}

}  // namespace kes::forms
