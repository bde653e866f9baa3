#include "calc/entry_rules.h"

#include <string>

#include "calc/number_text.h"

namespace kes::calc {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of the character after the first `count` characters of text
// (characters, not bytes, so a cut never splits a multi-byte character).
std::size_t offset_of_char(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(text[i])) continue;
        if (chars == count) return i;
        ++chars;
    }
    return text.size();
}

std::size_t char_count(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += is_continuation(c) ? 0 : 1;
    return n;
}

}  // namespace

int KeyFilter(WindowView& window, int key, std::string_view allowed, bool allow_backspace) {
    std::string list;
    for (const char c : allowed) list += upper(c);
    if (allow_backspace) list += static_cast<char>(kBackspace);
    if (key > 0 && key < 256 && list.find(upper(static_cast<char>(key))) != std::string::npos) {
        return key;
    }
    window.beep();
    return 0;
}

std::string normalized_entry(std::string_view text) {
    if (text.empty()) return "0";
    std::string t(text);
    const std::size_t point = t.find('.');
    if (point == std::string::npos) return t;
    const std::size_t p = char_count(t.substr(0, point)) + 1;  // counted from 1
    if (char_count(t) - p > 2) t.resize(offset_of_char(t, p + 2));
    return t;
}

void NormalizeEntry(WindowView& window, ControlId field) {
    if (window.text(field).empty()) window.set_text(field, "0");
    const std::string text = window.text(field);
    const std::string cut = normalized_entry(text);
    if (cut != text) window.set_text(field, cut);
}

void EntryRules::key_press(ControlId field, int& key_ascii) {
    if (!is_field(field)) return;
    key_ascii = KeyFilter(window_, key_ascii, kNumericKeys, true);
}

void EntryRules::change(ControlId field) {
    if (!is_field(field)) return;
    switch (field.group) {
        case Group::ZhenCe:
        case Group::XiShus: window_.set_enabled(ComSave, true); break;
        // Every element's change normalises the one input of the array.
        case Group::PerJia: NormalizeEntry(window_, TextPerJia(4)); break;
        // A typed pay figure stays a number; what the compute writes is left as written.
        default:
            if (field_role(field) == Role::Input) NormalizeEntry(window_, field);
            break;
    }
}

void EntryRules::lost_focus(ControlId field) {
    // Else a low set wage and a low old wage would hand the focus, and a new message, back and
    // forth for ever.
    if (!is_field(field) || warning_) return;
    if (field.group == Group::PerMes) wage_warning(field.index);
    if (field.group == Group::Old) old_wage_warning();
}

void EntryRules::wage_warning(int index) {
    const double minimum = read_val(window_.text(TextZhenCe(5)));
    // A wage that is not a number gets no warning: the compute command refuses it.
    const auto wage = read_strict(window_.text(TextPerMes(0)));
    if (!wage || !(minimum > *wage) || !model_.WarnSet || index != 0) return;
    warning_ = true;
    window_.show_message("您当前输入的 [设定工资] 低于本地最低工资标准,请核实...", "错误提示");
    window_.focus(TextPerMes(0));
    warning_ = false;
}

void EntryRules::old_wage_warning() {
    const double minimum = read_val(window_.text(TextZhenCe(5)));
    if (!(minimum > read_val(window_.text(TextOld))) || !model_.WarnOld) return;
    warning_ = true;
    window_.show_message("您当前输入的 [老工资] 低于本地最低工资标准,请核实...", "错误提示");
    window_.focus(TextOld);
    warning_ = false;
}

void EntryRules::check_old_click() {
    window_.set_visible(TextOld, !window_.visible(TextOld));
    window_.set_visible(Label37, !window_.visible(Label37));
    if (window_.visible(TextOld)) window_.focus(TextOld);
}

}  // namespace kes::calc
