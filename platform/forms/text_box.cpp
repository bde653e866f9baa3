/*
 * Shows a text read-only, wrapped into lines_ at the text area's width, painted from top_line_
 * down, with a vertical scroll bar it draws itself. Every piece of geometry derives from
 * ClientRect, the border style and the system scroll-bar width, so Relayout must run after any
 * change of text, font, border, bar setting or size. The mouse, timer repeat, wheel and keys all
 * scroll through SetTopLine, which clamps and repaints. held_ links the mouse handlers and
 * OnTimer: the press records which bar part is held, the timer repeats its action, and the release
 * clears it and stops the timer.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/forms/control_paint.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text_layout.h"
#include "platform/gfx/utf8.h"
#include "platform/ui/desktop.h"

namespace kes::forms {
namespace {

// Id of the auto-repeat timer. The first repeat comes after 400 ms, and later ones every 50 ms.
constexpr std::uintptr_t kRepeatTimer = 1;
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;
constexpr int kWheelLines = 3;

// The window starts with the same background value as the BackColor default, before any properties
// are read.
ui::WindowDesc box_window() {
    ui::WindowDesc d;
    d.background = 0x80000005u;
    return d;
}

}  // namespace

// The font is set at construction, so geometry and layout work before InitProperties or
// ReadProperties runs.
TextBox::TextBox(const ControlSite& site) : Control(site, box_window()) { font_ = gfx::Font(GetAmbient().font); }

void TextBox::InitProperties() { SetFont(GetAmbient().font); }

// Out-of-range settings are normalised as the setters do: any BorderStyle but 0 becomes 1, and any
// ScrollBars but 2 becomes 0. top_line_ is reset before Relayout, so a loaded box shows its first
// line.
void TextBox::ReadProperties(const PropertyBag& bag) {
    Control::SetEnabled(bag.read_bool("Enabled", true));
    font_ = gfx::Font(bag.read_font("Font", GetAmbient().font));
    SetBackColor(bag.read_color("BackColor", 0x80000005u));
    fore_color_ = bag.read_color("ForeColor", 0x80000008u);
    border_style_ = bag.read_int16("BorderStyle", 1) == 0 ? 0 : 1;
    scroll_bars_ = bag.read_int16("ScrollBars", 2) == 2 ? 2 : 0;
    text_ = bag.read_string("Text", "");
    top_line_ = 0;
    Relayout();
}

// Each writer drops a value equal to its default, so an unchanged box adds nothing to the bag.
void TextBox::WriteProperties(PropertyBag& bag) const {
    bag.write_string("Text", text_, "");
    bag.write_font("Font", font_.request(), GetAmbient().font);
    bag.write_color("BackColor", back_color_, 0x80000005u);
    bag.write_color("ForeColor", fore_color_, 0x80000008u);
    bag.write_int16("BorderStyle", std::int16_t(border_style_), 1);
    bag.write_int16("ScrollBars", std::int16_t(scroll_bars_), 2);
    bag.write_bool("Enabled", Enabled(), true);
}

// Drops a CR only when an LF follows it, so a lone CR stays. For example, "a\r\nb" gives "a\nb".
std::string TextBox::AccessibleText() const {
    // Lines end in one line feed, as assistive technology counts them.
    std::string out;
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (!(text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')) out += text_[i];
    return out;
}

// Equal text returns at once, with no Change event and no scroll reset. Relayout runs before
// Raise, so Change handlers already see the new lines.
void TextBox::SetText(std::string_view utf8) {
    if (text_ == utf8) return;
    text_ = std::string(utf8);
    AccessibleChanged();
    top_line_ = 0;
    Relayout();
    Raise(kChange);
}

void TextBox::SetFont(const FontSpec& f) {
    font_ = gfx::Font(f);
    Relayout();
}

// OnPaint fills with back_color_ in any case; the window background is updated only when a window
// exists.
void TextBox::SetBackColor(OleColor c) {
    back_color_ = c;
    if (hwnd()) SetBackground(c);
    Invalidate();
}

void TextBox::SetForeColor(OleColor c) {
    fore_color_ = c;
    Invalidate();
}

// Normalised like ReadProperties; the text area width changes, so the text is wrapped again.
void TextBox::SetBorderStyle(int v) {
    border_style_ = v == 0 ? 0 : 1;
    Relayout();
}

void TextBox::SetScrollBars(int v) {
    scroll_bars_ = v == 2 ? 2 : 0;
    Relayout();
}

// ---- geometry ----

int TextBox::LineHeight() const { return std::max(1, font_.metrics().height); }

// Sits inside the 2-pixel sunken frame at the right edge, at full inner height. Its width is the
// system scroll-bar width, capped at the inner width.
gfx::Rect TextBox::ScrollBarRect() const {
    if (!HasScrollBar()) return {};
    gfx::Rect inner = ClientRect();
    if (border_style_ == 1) inner = inner.inflated(-2, -2);
    const int w = std::min(inner.width, desktop().GetSystemMetrics(ui::SM_CXVSCROLL));
    return {inner.right() - w, inner.y, w, inner.height};
}

// The arrows are square when the bar is tall enough; otherwise each gets half its height. A 16x20
// bar gets 16x10 arrows.
gfx::Rect TextBox::UpArrowRect() const {
    gfx::Rect bar = ScrollBarRect();
    if (bar.is_empty()) return {};
    return {bar.x, bar.y, bar.width, std::min(bar.width, bar.height / 2)};
}

gfx::Rect TextBox::DownArrowRect() const {
    gfx::Rect bar = ScrollBarRect();
    if (bar.is_empty()) return {};
    const int h = std::min(bar.width, bar.height / 2);
    return {bar.x, bar.bottom() - h, bar.width, h};
}

gfx::Rect TextBox::ThumbRect() const {
    gfx::Rect bar = ScrollBarRect();
    const int max_top = MaxTopLine();
    if (bar.is_empty() || max_top == 0) return {};
    const gfx::Rect up = UpArrowRect(), down = DownArrowRect();
    const int track_top = up.bottom(), track_len = down.y - up.bottom();
    const int total = LineCount();
    int len = std::max(8, track_len * VisibleLines() / std::max(1, total));
    if (len >= track_len) return {};
    const int y = track_top + (track_len - len) * top_line_ / max_top;
    return {bar.x, y, bar.width, len};
}

// Takes away the frame and the bar. The bar's width is taken away whenever ScrollBars is 2, even
// when the text fits.
gfx::Rect TextBox::TextArea() const {
    gfx::Rect inner = ClientRect();
    if (border_style_ == 1) inner = inner.inflated(-2, -2);
    if (HasScrollBar()) inner.width -= ScrollBarRect().width;
    // A small margin, as multi-line fields keep off their border.
    return {inner.x + 2, inner.y + 1, std::max(0, inner.width - 4), std::max(0, inner.height - 1)};
}

// Only whole lines count, and there is at least 1, so paging always moves.
int TextBox::VisibleLines() const { return std::max(1, TextArea().height / LineHeight()); }

int TextBox::MaxTopLine() const { return std::max(0, LineCount() - VisibleLines()); }

// Clamping keeps every scroll source in range. An unchanged line skips the repaint.
void TextBox::SetTopLine(int line) {
    const int t = std::clamp(line, 0, MaxTopLine());
    if (t == top_line_) return;
    top_line_ = t;
    Invalidate();
}

void TextBox::ScrollBy(int lines) { SetTopLine(top_line_ + lines); }

// The layout box is as wide as the text area (at least 1 px) and 1 << 20 px tall, so every line is
// produced. "&" is not taken as an access key. Clamping top_line_ afterwards keeps it valid when
// the count of lines shrinks or more lines fit.
void TextBox::Relayout() {
    lines_.clear();
    const gfx::Rect area = TextArea();
    gfx::TextLayout layout = gfx::layout_text(font_, text_, {0, 0, std::max(1, area.width), 1 << 20},
                                              gfx::kTextWordBreak | gfx::kTextNoPrefix | gfx::kTextNoClip);
    for (const auto& l : layout.lines) lines_.push_back(gfx::encode_utf8(l.text));
    // A text ending in a line break ends there; no empty line after it.
    if (!lines_.empty() && lines_.back().empty() && !text_.empty() && (text_.back() == '\n' || text_.back() == '\r'))
        lines_.pop_back();
    top_line_ = std::clamp(top_line_, 0, MaxTopLine());
    Invalidate();
}

// ---- painting ----

void TextBox::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    const gfx::Rect all = ClientRect();
    // Drawn by its own state: inside a disabled container or under a modal dialog it keeps its look.
    const bool enabled = IsEnabled();
    // The whole client rect is filled, so the frame, margins and the area below the last line all
    // get the back colour.
    canvas.fill_rect(all, gfx::resolve_color(back_color_));
    if (border_style_ == 1) DrawSunkenBorder(canvas, all);

    const gfx::Rect area = TextArea();
    {
        // The saver restores the clip, font and colour, so the scroll bar drawn below is not
        // clipped to the text area.
        gfx::CanvasStateSaver saver(canvas);
        canvas.clip_rect(area);
        canvas.set_font(font_);
        canvas.set_text_color(gfx::resolve_color(enabled ? fore_color_ : kColorGrayText));
        const int h = LineHeight();
        for (int i = top_line_; i < LineCount(); ++i) {
            const int y = area.y + (i - top_line_) * h;
            // Stops at the first line that starts below the area. A partly visible last line is
            // drawn and clipped.
            if (y >= area.bottom()) break;
            canvas.draw_text(lines_[std::size_t(i)], gfx::Point{area.x, y});
        }
    }
    if (HasScrollBar()) {
        const gfx::Rect bar = ScrollBarRect(), up = UpArrowRect(), down = DownArrowRect();
        // Each arrow looks enabled only when it could still scroll its way.
        const bool can = enabled && MaxTopLine() > 0;
        DrawScrollTrack(canvas, {bar.x, up.bottom(), bar.width, down.y - up.bottom()});
        DrawScrollArrow(canvas, up, true, held_ == Held::Up, can && top_line_ > 0);
        DrawScrollArrow(canvas, down, false, held_ == Held::Down, can && top_line_ < MaxTopLine());
        const gfx::Rect thumb = ThumbRect();
        if (can && !thumb.is_empty()) DrawRaisedBox(canvas, thumb);
    }
}

// ---- input ----

void TextBox::OnMouseDown(const ui::MouseEvent& e) {
    // Only the left button acts. Focus is taken even for a press on the text.
    if (e.button != ui::kLeftButton) return;
    if (!HasFocus()) SetFocus();
    // A focus handler that ran the loop (a message dialog) until the button was up leaves
    // nothing held: no capture, no repeating scroll.
    if (!(desktop().GetMouseButtons() & ui::kLeftButton)) return;
    // A press outside the bar, or with nothing to scroll, does nothing more than take focus.
    if (!ScrollBarRect().contains(e.pos) || MaxTopLine() == 0) return;
    const gfx::Rect thumb = ThumbRect();
    if (UpArrowRect().contains(e.pos)) {
        held_ = Held::Up;
        ScrollBy(-1);
    } else if (DownArrowRect().contains(e.pos)) {
        held_ = Held::Down;
        ScrollBy(1);
    } else if (thumb.contains(e.pos)) {
        held_ = Held::Thumb;
        // Remembers where on the thumb it was grabbed, so dragging keeps that point under the
        // pointer.
        drag_offset_ = e.pos.y - thumb.y;
    } else if (e.pos.y < thumb.y) {
        held_ = Held::PageUp;
        ScrollBy(-VisibleLines());
    } else {
        held_ = Held::PageDown;
        ScrollBy(VisibleLines());
    }
    // The release comes back here wherever it lands: the desktop keeps the press's messages for us.
    if (held_ != Held::Thumb) SetTimer(kRepeatTimer, kFirstRepeatMs);
    Invalidate();
}

void TextBox::OnMouseMove(const ui::MouseEvent& e) {
    if (held_ != Held::Thumb) return;
    const gfx::Rect up = UpArrowRect(), down = DownArrowRect(), thumb = ThumbRect();
    // This is the room the thumb's top can move in: the track less the thumb.
    const int track_len = down.y - up.bottom() - thumb.height;
    if (track_len <= 0) return;
    const int y = std::clamp(e.pos.y - drag_offset_ - up.bottom(), 0, track_len);
    // Nearest line for the thumb's place.
    SetTopLine((y * MaxTopLine() * 2 + track_len) / (2 * track_len));
}

// Any left release while a part is held clears it, stops the timer and redraws the arrows
// unpressed.
void TextBox::OnMouseUp(const ui::MouseEvent& e) {
    if (e.button != ui::kLeftButton || held_ == Held::None) return;
    held_ = Held::None;
    KillTimer(kRepeatTimer);
    Invalidate();
}

void TextBox::OnTimer(std::uintptr_t id) {
    if (id != kRepeatTimer) return;
    // After the first firing the timer is re-armed at the faster rate. The current pointer
    // position decides each step, so holding an arrow scrolls only while the pointer is over it.
    SetTimer(kRepeatTimer, kRepeatMs);
    const gfx::Point p = CursorPos();
    const gfx::Rect thumb = ThumbRect();
    switch (held_) {
        case Held::Up:
            if (UpArrowRect().contains(p)) ScrollBy(-1);
            break;
        case Held::Down:
            if (DownArrowRect().contains(p)) ScrollBy(1);
            break;
        // Paging stops once the thumb reaches the pointer.
        case Held::PageUp:
            if (p.y < thumb.y) ScrollBy(-VisibleLines());
            break;
        case Held::PageDown:
            if (p.y >= thumb.bottom()) ScrollBy(VisibleLines());
            break;
        // Nothing or only the thumb is held, so the timer is stopped.
        default: KillTimer(kRepeatTimer); break;
    }
}

bool TextBox::OnMouseWheel(const ui::MouseEvent& e) {
    // With nothing to scroll, the wheel is reported unhandled.
    if (MaxTopLine() == 0) return false;
    // Fine-grained wheels send parts of a notch; they add up to whole notches.
    wheel_rest_ += e.wheel_delta;
    const int notches = wheel_rest_ / ui::WHEEL_DELTA;
    wheel_rest_ -= notches * ui::WHEEL_DELTA;
    ScrollBy(-notches * kWheelLines);
    return true;
}

bool TextBox::OnKeyDown(const ui::KeyEvent& e) {
    KeyArgs args{std::int16_t(e.key), std::int16_t(e.shift)};
    // When Raise returns false, the key counts as handled and nothing scrolls. Otherwise the
    // switch uses args.key_code after the event, not e.key.
    if (!Raise(kKeyDown, args)) return true;
    switch (ui::KeyCode(args.key_code)) {
        case ui::VK_UP: ScrollBy(-1); return true;
        case ui::VK_DOWN: ScrollBy(1); return true;
        case ui::VK_PRIOR: ScrollBy(-VisibleLines()); return true;
        case ui::VK_NEXT: ScrollBy(VisibleLines()); return true;
        case ui::VK_HOME: SetTopLine(0); return true;
        case ui::VK_END: SetTopLine(MaxTopLine()); return true;
        default: return false;
    }
}

// A new width changes where lines wrap, and a new height changes VisibleLines and MaxTopLine.
void TextBox::OnResize() { Relayout(); }

// The array is static, so the returned span stays valid.
std::span<const EventName* const> TextBox::EventNames() const {
    static constexpr const EventName* kEvents[] = {&kChange, &kKeyDown, &kGotFocus, &kLostFocus};
    return kEvents;
}

}  // namespace kes::forms
