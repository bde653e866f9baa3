/*
 * Implements the caret, selection and editing rules of EditModel over a UTF-32 copy of the text,
 * and re-encodes the UTF-8 copy each time the text changes so that Text() can return it without
 * work. Selection commands move only the caret and the anchor. ReplaceSelection is the one place
 * here that alters the text, and Backspace and Delete reduce to it by first selecting one
 * character. Word moves and double clicks share one three-way character class: blanks, word
 * characters and everything else.
 */
#include "platform/forms/edit_model.h"

#include <algorithm>

#include "platform/gfx/utf8.h"

namespace kes::forms {
namespace {

// Character classes for word moves and double clicks.
int class_of(char32_t c) {
    // Class 0 is a blank: space, tab or ideographic space. Class 1 is an ASCII letter, a digit, an
    // underscore or any code point from 0x80 up, so non-ASCII letters join words. Class 2 is the
    // remaining ASCII punctuation and symbols.
    if (c == U' ' || c == U'\t' || c == 0x3000) return 0;
    if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || c >= 0x80)
        return 1;
    return 2;
}

}  // namespace

void EditModel::SetText(std::string_view utf8) {
    text_ = gfx::decode_utf8(utf8);
    utf8_ = gfx::encode_utf8(text_);
    caret_ = anchor_ = text_.size();
}

std::string EditModel::SelectedText() const { return gfx::encode_utf8(text_.substr(SelStart(), SelLength())); }

void EditModel::SetCaret(std::size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend) anchor_ = caret_;
}

void EditModel::Select(std::size_t start, std::size_t length) {
    anchor_ = std::min(start, text_.size());
    // The length is clipped to what lies after the anchor: Select(3, 10) on a 5-character text
    // gives anchor 3 and caret 3 + min(10, 2) = 5.
    caret_ = std::min(anchor_ + std::min(length, text_.size() - anchor_), text_.size());
}

void EditModel::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void EditModel::SelectWordAt(std::size_t pos) {
    if (text_.empty()) {
        caret_ = anchor_ = 0;
        return;
    }
    // A position at or past the end is read as the last character, so a double click right of the
    // text selects the final run.
    pos = std::min(pos, text_.size() - 1);
    const int k = class_of(text_[pos]);
    std::size_t a = pos, b = pos + 1;
    // A class 2 character stays alone, with b = pos + 1. For example, in "ab  cd" a double click
    // at 1 gives a = 0 and b = 2, and the blanks then carry b to 4.
    if (k != 2) {
        while (a > 0 && class_of(text_[a - 1]) == k) --a;
        while (b < text_.size() && class_of(text_[b]) == k) ++b;
    }
    // A word takes the blanks after it, as double clicks in text fields do.
    if (k == 1)
        while (b < text_.size() && class_of(text_[b]) == 0) ++b;
    anchor_ = a;
    caret_ = b;
}

void EditModel::MoveLeft(bool extend, bool word) {
    // Without Shift a selection collapses to its left edge instead of moving. With Ctrl it still
    // moves by word from the caret and drops the anchor.
    if (!extend && HasSelection() && !word) {
        SetCaret(SelStart());
        return;
    }
    std::size_t p = caret_;
    if (word) {
        while (p > 0 && class_of(text_[p - 1]) == 0) --p;
        if (p > 0) {
            const int k = class_of(text_[p - 1]);
            while (p > 0 && class_of(text_[p - 1]) == k) --p;
        }
    } else if (p > 0) {
        --p;
    }
    SetCaret(p, extend);
}

void EditModel::MoveRight(bool extend, bool word) {
    if (!extend && HasSelection() && !word) {
        SetCaret(SelStart() + SelLength());
        return;
    }
    std::size_t p = caret_;
    if (word) {
        // Skips the run under the caret, then the blanks after it, landing at the start of the
        // next run.
        if (p < text_.size()) {
            const int k = class_of(text_[p]);
            while (p < text_.size() && class_of(text_[p]) == k) ++p;
        }
        while (p < text_.size() && class_of(text_[p]) == 0) ++p;
    } else if (p < text_.size()) {
        ++p;
    }
    SetCaret(p, extend);
}

bool EditModel::ReplaceSelection(std::u32string_view with) {
    const std::size_t s = SelStart(), n = SelLength();
    // A span replaced by identical characters leaves both copies of the text untouched and returns
    // false, so no Change follows. The caret still moves to the end of the inserted span.
    const bool same = n == with.size() && text_.compare(s, n, with) == 0;
    if (!same) {
        text_.replace(s, n, with);
        utf8_ = gfx::encode_utf8(text_);
    }
    caret_ = anchor_ = s + with.size();
    return !same;
}

bool EditModel::ReplaceSelection(std::string_view utf8) { return ReplaceSelection(gfx::decode_utf8(utf8)); }

bool EditModel::Backspace() {
    if (HasSelection()) return ReplaceSelection(std::u32string_view{});
    if (caret_ == 0) return false;
    // Removes the one character before the caret as an empty replacement. At position 0 with
    // nothing selected, nothing changes.
    Select(caret_ - 1, 1);
    return ReplaceSelection(std::u32string_view{});
}

bool EditModel::Delete() {
    if (HasSelection()) return ReplaceSelection(std::u32string_view{});
    if (caret_ >= text_.size()) return false;
    Select(caret_, 1);
    return ReplaceSelection(std::u32string_view{});
}

}  // namespace kes::forms
