/*
 * Shows a caption on a filled or transparent background, aligned left, right or centre, and, with
 * AutoSize, resizes itself to fit the text. Changes that can alter the text's size go through
 * Changed, which refits and then repaints, while colour and alignment changes only repaint. Mouse
 * input raises the mouse events, Click once ReleaseClicks accepts the release, and DblClick for
 * the left button. Setting a new caption also raises Change and tells accessibility the label
 * changed.
 */
#include "platform/forms/label.h"

#include "platform/forms/control_paint.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text_layout.h"
#include "platform/ui/desktop.h"

namespace kes::forms {
namespace {

ui::WindowDesc label_window() {
    ui::WindowDesc d;
    d.background = kColorButtonFace;
    return d;
}

}  // namespace

Label::Label(const ControlSite& site) : Control(site, label_window()) { font_ = gfx::Font(GetAmbient().font); }

void Label::InitProperties() {
    caption_ = Name();
    SetFont(GetAmbient().font);
}

// The fields are set directly rather than through the setters, so the label is refitted and
// repainted once, by Changed, at the end; the window is updated only when one exists.
void Label::ReadProperties(const PropertyBag& bag) {
    caption_ = bag.read_string("Caption", "");
    back_style_ = bag.read_int16("BackStyle", 1) == 0 ? 0 : 1;
    back_color_ = bag.read_color("BackColor", kColorButtonFace);
    fore_color_ = bag.read_color("ForeColor", kColorButtonText);
    font_ = gfx::Font(bag.read_font("Font", GetAmbient().font));
    auto_size_ = bag.read_bool("AutoSize", false);
    word_wrap_ = bag.read_bool("WordWrap", false);
    // An Alignment outside 0 to 2 falls back to 0, the left.
    alignment_ = bag.read_int16("Alignment", 0);
    if (alignment_ < 0 || alignment_ > 2) alignment_ = 0;
    use_mnemonic_ = bag.read_bool("UseMnemonic", true);
    Control::SetEnabled(bag.read_bool("Enabled", true));
    if (hwnd()) {
        SetTransparent(back_style_ == 0);
        SetBackground(back_color_);
    }
    Changed();
}

void Label::WriteProperties(PropertyBag& bag) const {
    bag.write_string("Caption", caption_, "");
    bag.write_int16("BackStyle", std::int16_t(back_style_), 1);
    bag.write_color("BackColor", back_color_, kColorButtonFace);
    bag.write_color("ForeColor", fore_color_, kColorButtonText);
    bag.write_font("Font", font_.request(), GetAmbient().font);
    bag.write_bool("AutoSize", auto_size_, false);
    bag.write_bool("WordWrap", word_wrap_, false);
    bag.write_int16("Alignment", std::int16_t(alignment_), 0);
    bag.write_bool("UseMnemonic", use_mnemonic_, true);
    bag.write_bool("Enabled", Enabled(), true);
}

void Label::SetCaption(std::string_view caption) {
    // Setting the caption it already has raises no Change and does not refit.
    if (caption_ == caption) return;
    caption_ = std::string(caption);
    AccessibleChanged();
    Changed();
    Raise(kChange);
}

// BackStyle 0 makes the window transparent; every other value is taken as 1, the filled
// background.
void Label::SetBackStyle(int v) {
    back_style_ = v == 0 ? 0 : 1;
    if (hwnd()) SetTransparent(back_style_ == 0);
    Invalidate();
}

void Label::SetBackColor(OleColor c) {
    back_color_ = c;
    if (hwnd()) SetBackground(c);
    Invalidate();
}

void Label::SetForeColor(OleColor c) {
    fore_color_ = c;
    Invalidate();
}

void Label::SetFont(const FontSpec& f) {
    font_ = gfx::Font(f);
    Changed();
}

void Label::SetAutoSize(bool v) {
    auto_size_ = v;
    Changed();
}

void Label::SetWordWrap(bool v) {
    word_wrap_ = v;
    Changed();
}

void Label::SetAlignment(int v) {
    alignment_ = (v >= 0 && v <= 2) ? v : 0;
    Invalidate();
}

void Label::SetEnabled(bool v) {
    Control::SetEnabled(v);
    Invalidate();
}

// With UseMnemonic off the prefix character is drawn as it stands and the label claims no access
// key.
std::u32string Label::AccessKeys() const {
    if (!use_mnemonic_) return {};
    char32_t k = AccessKeyOf(caption_);
    return k ? std::u32string(1, k) : std::u32string();
}

// Word breaking is always on here; Fit and OnPaint strip it for an auto-sized label without
// WordWrap, so any other label still breaks long lines within its width.
unsigned Label::TextFlags() const {
    unsigned f = gfx::kTextWordBreak;
    if (alignment_ == 1) f |= gfx::kTextRight;
    if (alignment_ == 2) f |= gfx::kTextCenter;
    if (!use_mnemonic_) f |= gfx::kTextNoPrefix;
    return f;
}

// With WordWrap the current width is kept (at least 1 pixel for the layout) and only the wrapped
// height is taken. Without it the text is laid out in a 2^20-pixel square, so only explicit breaks
// start new lines. The pixel size is turned into twips and the label keeps its Left and Top.
void Label::Fit() {
    if (!auto_size_ || !hwnd()) return;
    gfx::Rect r;
    if (word_wrap_) {
        gfx::TextLayout l = gfx::layout_text(font_, caption_, {0, 0, std::max(1, ClientSize().width), 1 << 20},
                                             TextFlags() | gfx::kTextNoClip);
        r = {0, 0, ClientSize().width, l.bounds.height};
    } else {
        // One line per explicit break; the width of the widest.
        gfx::TextLayout l = gfx::layout_text(font_, caption_, {0, 0, 1 << 20, 1 << 20},
                                             (TextFlags() & ~unsigned(gfx::kTextWordBreak)) | gfx::kTextNoClip);
        r = {0, 0, l.bounds.width, l.bounds.height};
    }
    // An empty caption measures zero high; one line's height keeps the label from collapsing.
    if (r.height <= 0) r.height = font_.metrics().height;
    Move(Left(), Top(), pixels_to_twips(r.width), pixels_to_twips(r.height));
}

void Label::Changed() {
    Fit();
    Invalidate();
}

void Label::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    const gfx::Rect all = ClientRect();
    if (back_style_ == 1) canvas.fill_rect(all, gfx::resolve_color(back_color_));
    canvas.set_font(font_);
    // An auto-sized label without WordWrap is drawn unclipped and unbroken, matching the size Fit
    // measured for it.
    const unsigned flags = TextFlags() | (auto_size_ && !word_wrap_ ? gfx::kTextNoClip : 0u);
    const unsigned wrap = auto_size_ && !word_wrap_ ? flags & ~unsigned(gfx::kTextWordBreak) : flags;
    if (IsEnabled()) {  // its own state, not its holders'
        canvas.set_text_color(gfx::resolve_color(fore_color_));
        canvas.draw_text(caption_, all, wrap);
    } else {
        DrawDisabledText(canvas, caption_, all, wrap);
    }
}

// NotePress records the press that ReleaseClicks later weighs when the button comes up.
void Label::OnMouseDown(const ui::MouseEvent& e) {
    NotePress(e);
    RaiseMouse(kMouseDown, e);
}

void Label::OnMouseMove(const ui::MouseEvent& e) { RaiseMouse(kMouseMove, e); }

void Label::OnMouseUp(const ui::MouseEvent& e) {
    RaiseMouse(kMouseUp, e);
    if (ReleaseClicks(e)) Raise(kClick);
}

// Only a left-button double click raises DblClick.
void Label::OnDoubleClick(const ui::MouseEvent& e) {
    if (e.button == ui::kLeftButton) Raise(kDblClick);
}

std::span<const std::string_view> Label::EventNames() const {
    // The list is static so the returned span stays valid after the call.
    static constexpr std::string_view kEvents[] = {kChange, kClick, kDblClick, kMouseDown, kMouseMove, kMouseUp};
    return kEvents;
}

}  // namespace kes::forms
