/*
 * Draws a captioned frame that holds other controls: the client area is filled with the back
 * colour, an etched frame is drawn whose top line runs through the middle of the caption's line,
 * and the caption is painted over a gap cut in that line. Settings come from a property bag and
 * are written back with the same defaults they are read with. The box's own colours become the
 * ambient back and fore colours of the controls inside it. It takes no focus and raises no events,
 * but its caption can still yield an access key.
 */
#include "platform/forms/group_box.h"

#include "platform/forms/control_paint.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text_layout.h"
#include "platform/ui/desktop.h"

namespace kes::forms {
namespace {

// The caption starts this far from the left edge, with a blank's worth of the back colour
// on each side of it cutting the frame line.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPad = 2;

// The window starts on button face, the same colour the BackColor setting falls back to, so
// nothing shows a different colour before the settings are read.
ui::WindowDesc frame_window() {
    ui::WindowDesc d;
    d.background = kColorButtonFace;
    return d;
}

}  // namespace

// The font comes from the ambient here, before any settings are read, so a paint that comes first
// still has a font to measure with.
GroupBox::GroupBox(const ControlSite& site) : Control(site, frame_window()) { font_ = gfx::Font(GetAmbient().font); }

// A newly placed box takes its own name as its caption.
void GroupBox::InitProperties() {
    caption_ = Name();
    SetFont(GetAmbient().font);
}

void GroupBox::ReadProperties(const PropertyBag& bag) {
    caption_ = bag.read_string("Caption", "");
    SetBackColor(bag.read_color("BackColor", kColorButtonFace));
    fore_color_ = bag.read_color("ForeColor", kColorButtonText);
    SetFont(bag.read_font("Font", GetAmbient().font));
    // Any BorderStyle other than 0 counts as 1; a stored 3, say, still draws the frame.
    border_style_ = bag.read_int16("BorderStyle", 1) == 0 ? 0 : 1;
    Control::SetEnabled(bag.read_bool("Enabled", true));
}

void GroupBox::WriteProperties(PropertyBag& bag) const {
    bag.write_string("Caption", caption_, "");
    bag.write_color("BackColor", back_color_, kColorButtonFace);
    bag.write_color("ForeColor", fore_color_, kColorButtonText);
    bag.write_font("Font", font_.request(), GetAmbient().font);
    bag.write_int16("BorderStyle", std::int16_t(border_style_), 1);
    bag.write_bool("Enabled", Enabled(), true);
}

// Controls inside get the box's colours, but the font of the box's own ambient, not its Font
// setting.
Ambient GroupBox::AmbientForChildren() const {
    Ambient a = GetAmbient();
    a.back_color = back_color_;
    a.fore_color = fore_color_;
    return a;
}

void GroupBox::SetCaption(std::string_view caption) {
    caption_ = std::string(caption);
    Invalidate();
}

// The window's background follows only once a window exists; the stored colour is what OnPaint
// fills with either way.
void GroupBox::SetBackColor(OleColor c) {
    back_color_ = c;
    if (hwnd()) SetBackground(c);
    Invalidate();
}

void GroupBox::SetForeColor(OleColor c) {
    fore_color_ = c;
    Invalidate();
}

void GroupBox::SetFont(const FontSpec& f) {
    font_ = gfx::Font(f);
    Invalidate();
}

void GroupBox::SetBorderStyle(int v) {
    border_style_ = v == 0 ? 0 : 1;
    Invalidate();
}

std::u32string GroupBox::AccessKeys() const {
    char32_t k = AccessKeyOf(caption_);
    return k ? std::u32string(1, k) : std::u32string();
}

void GroupBox::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    const gfx::Rect all = ClientRect();
    canvas.fill_rect(all, gfx::resolve_color(back_color_));
    const int lh = font_.metrics().height;
    // The frame starts half a line down: with a line height of 16 its top is at y = 8 and it is 8
    // pixels shorter than the client area.
    if (border_style_ == 1) DrawEtchedFrame(canvas, {0, lh / 2, all.width, all.height - lh / 2});
    if (caption_.empty()) return;
    canvas.set_font(font_);
    // The caption box starts 8 pixels in and keeps 8 clear on the right as well; it has zero width
    // when the box is under 16 pixels wide.
    gfx::Rect text{kCaptionLeft, 0, std::max(0, all.width - kCaptionLeft * 2), lh};
    gfx::Rect used = canvas.measure_text(caption_, text, gfx::kTextSingleLine);
    // The measured text, widened by 2 pixels on each side, is refilled with the back colour so the
    // frame line is erased under the caption before the text goes on.
    canvas.fill_rect({used.x - kCaptionPad, 0, used.width + 2 * kCaptionPad, lh}, gfx::resolve_color(back_color_));
    if (IsEnabled()) {  // its own state, not its holders'
        canvas.set_text_color(gfx::resolve_color(fore_color_));
        canvas.draw_text(caption_, text, gfx::kTextSingleLine);
    } else {
        DrawDisabledText(canvas, caption_, text, gfx::kTextSingleLine);
    }
}

std::span<const std::string_view> GroupBox::EventNames() const { return {}; }

}  // namespace kes::forms
