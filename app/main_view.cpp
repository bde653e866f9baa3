/*
 * The window's own view for the pay engine: Attach stores, by group and then index, each control
 * the engine names together with its text-field and checkbox casts, and every accessor reaches
 * them through SlotFor. Once the form is detached or has released its controls, SlotFor yields
 * nothing, so reads give empty text, 0 or false and writes do nothing. Settings writes are dropped
 * while the window is not loaded, and between BeginWrites and CommitWrites they are queued and
 * sent to the store in one call.
 */
#include "app/main_view.h"

#include <cstddef>
#include <utility>

#include "dialog/show_message.h"
#include "platform/forms/form.h"
#include "platform/services/beep.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"

namespace kes::app {

using calc::ControlId;

ControlTableView::ControlTableView(services::SettingsStore& store, std::function<void()> close)
    : store_(store), close_(std::move(close)) {}

void ControlTableView::Attach(forms::Form& form) {
    form_ = &form;
    slots_.clear();
    for (const ControlId id : calc::all_controls()) {
        const auto group = static_cast<std::size_t>(id.group);
        // Rows grow as ids arrive, in any order; an id first seen as group 3, index 5 makes four
        // groups and a row of six, and the gaps stay empty Slots with null pointers.
        if (slots_.size() <= group) slots_.resize(group + 1);
        std::vector<Slot>& row = slots_[group];
        if (row.size() <= static_cast<std::size_t>(id.index)) row.resize(static_cast<std::size_t>(id.index) + 1);
        // Groups that are not arrays are found by name alone, with index -1; a cast that does not
        // match leaves its pointer null, so text() on a checkbox is empty.
        forms::Control* c = form.Find(calc::group_name(id.group), calc::is_array(id.group) ? id.index : -1);
        row[static_cast<std::size_t>(id.index)] = {c, dynamic_cast<fields::XpText*>(c),
                                                   dynamic_cast<fields::XpCheckbox*>(c)};
    }
}

void ControlTableView::Detach() {
    form_ = nullptr;
    slots_.clear();
}

const ControlTableView::Slot* ControlTableView::SlotFor(ControlId id) const {
    // A form that has unloaded keeps no controls, and their objects may be on their way out.
    if (!form_ || form_->Controls().empty()) return nullptr;
    const auto group = static_cast<std::size_t>(id.group);
    // A negative index is turned away before the cast to size_t, where it would become a huge
    // value.
    if (group >= slots_.size() || id.index < 0 || static_cast<std::size_t>(id.index) >= slots_[group].size())
        return nullptr;
    return &slots_[group][static_cast<std::size_t>(id.index)];
}

forms::Control* ControlTableView::ControlFor(ControlId id) const {
    const Slot* s = SlotFor(id);
    return s ? s->control : nullptr;
}

bool ControlTableView::Loaded() const { return form_ && form_->hwnd(); }

std::string ControlTableView::text(ControlId field) const {
    const Slot* s = SlotFor(field);
    return s && s->field ? s->field->Text() : std::string();
}

void ControlTableView::set_text(ControlId field, std::string_view text) {
    if (const Slot* s = SlotFor(field); s && s->field) s->field->SetText(text);
}

int ControlTableView::check_value(ControlId check_box) const {
    const Slot* s = SlotFor(check_box);
    return s && s->check_box ? s->check_box->Value() : 0;
}

bool ControlTableView::visible(ControlId control) const {
    const forms::Control* c = ControlFor(control);
    return c && c->Visible();
}

void ControlTableView::set_visible(ControlId control, bool shown) {
    if (forms::Control* c = ControlFor(control)) c->SetVisible(shown);
}

void ControlTableView::set_enabled(ControlId control, bool enabled) {
    if (forms::Control* c = ControlFor(control)) c->SetEnabled(enabled);
}

void ControlTableView::show_message(std::string_view text, std::string_view title) {
    // A command that let the exit button run while it waited has nothing left to tell.
    if (!Loaded()) return;
    dialog::ShowMessage(text, 0, title, form_->hwnd());
}

void ControlTableView::focus(ControlId control) {
    if (forms::Control* c = ControlFor(control)) c->SetFocus();
}

void ControlTableView::BeginWrites() {
    write_failed_ = false;
    batching_writes_ = true;
}

void ControlTableView::CommitWrites() {
    batching_writes_ = false;
    std::vector<services::SettingEntry> writes = std::move(pending_writes_);
    // Clearing after the move leaves the queue surely empty for the next batch.
    pending_writes_.clear();
    if (writes.empty()) return;
    // A failed batch sets the flag, which stays set until BeginWrites or TakeWriteFailure.
    if (!store_.write(writes)) write_failed_ = true;
}

// Gives the flag as it was and resets it, so each failure is reported once.
bool ControlTableView::TakeWriteFailure() { return std::exchange(write_failed_, false); }

void ControlTableView::write_setting(std::string_view section, std::string_view key, std::string_view text) {
    // Fields read after the window has gone are empty, not the user's figures: keep the record.
    if (!Loaded()) return;
    if (batching_writes_) {
        pending_writes_.push_back({std::string(section), std::string(key), std::string(text)});
        return;
    }
    if (!store_.write(section, key, text)) write_failed_ = true;
}

void ControlTableView::close() {
    if (close_) close_();
}

void ControlTableView::beep() { services::beep(); }

}  // namespace kes::app
