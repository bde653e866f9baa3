#include "platform/forms/popup_menu.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/notify.h"
#include "platform/gfx/color.h"
#include "platform/gfx/text_layout.h"
#include "platform/gfx/utf8.h"
#include "platform/ui/window.h"

namespace kes::forms {
namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 9;
constexpr int kTextLeft = 22;   // room for the check mark
constexpr int kTextRight = 20;  // room after the longest caption
constexpr int kBorder = 3;

bool IsSeparator(const PopupItem& i) { return i.caption == "-"; }

const gfx::Font& MenuFont(bool bold) {
    static const gfx::Font regular("宋体", 9, 400, 134);
    static const gfx::Font heavy("宋体", 9, 700, 134);
    return bold ? heavy : regular;
}

// The caption's access key, upper case; 0 for none.
char32_t AccessKey(const std::string& caption) {
    const std::u32string s = gfx::decode_utf8(caption);
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&') continue;
        if (s[i + 1] == U'&') {
            ++i;
            continue;
        }
        return static_cast<char32_t>(std::towupper(static_cast<wint_t>(s[i + 1])));
    }
    return 0;
}

int ItemHeight(const PopupItem& i) { return IsSeparator(i) ? kSeparatorHeight : kItemHeight; }

// The top of each visible item, and -1 for the hidden ones.
std::vector<int> ItemTops(const std::vector<PopupItem>& items) {
    std::vector<int> tops(items.size(), -1);
    int y = kBorder;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].visible) continue;
        tops[i] = y;
        y += ItemHeight(items[i]);
    }
    return tops;
}

bool Selectable(const PopupItem& i) { return i.visible && i.enabled && !IsSeparator(i); }

// A caption without its access-key marks, as a screen reader says it.
std::string SpokenCaption(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// The menu is a menu of items for assistive technology, each chosen by a click on it.
class PopupWindow : public ui::Window, public a11y::Accessible {
public:
    PopupWindow(ui::Desktop& desktop, ui::Hwnd owner, const std::vector<PopupItem>& items, gfx::Point at)
        : ui::Window(desktop, Desc(desktop, owner, items, at)), owner_(owner), items_(items), tops_(ItemTops(items)) {}

    int result() const { return result_; }

    a11y::Role AccessibleRole() const override { return a11y::Role::Menu; }
    int AccessiblePartCount() const override { return static_cast<int>(Shown().size()); }
    a11y::Role AccessiblePartRole(int) const override { return a11y::Role::MenuItem; }
    std::string AccessiblePartName(int part) const override {
        const int i = ItemOf(part);
        return i < 0 ? std::string() : SpokenCaption(items_[static_cast<std::size_t>(i)].caption);
    }
    a11y::States AccessiblePartStates(int part) const override {
        const int i = ItemOf(part);
        if (i < 0) return 0;
        const PopupItem& item = items_[static_cast<std::size_t>(i)];
        return a11y::kSelectable | (i == hot_ ? a11y::kSelected : 0) | (item.checked ? a11y::kChecked : 0);
    }
    gfx::Rect AccessiblePartBounds(int part) const override {
        const int i = ItemOf(part);
        if (i < 0) return {};
        return {kBorder, tops_[static_cast<std::size_t>(i)], ClientSize().width - 2 * kBorder,
                ItemHeight(items_[static_cast<std::size_t>(i)])};
    }
    std::string_view AccessiblePartAction(int part) const override {
        const int i = ItemOf(part);
        return i >= 0 && Selectable(items_[static_cast<std::size_t>(i)]) ? a11y::kClickAction : std::string_view();
    }
    bool DoAccessiblePartAction(int part) override {
        const gfx::Rect r = AccessiblePartBounds(part);
        if (r.is_empty() || AccessiblePartAction(part).empty() || !hwnd()) return false;
        desktop().SimulateClick(hwnd(), {r.x + r.width / 2, r.y + r.height / 2});
        return true;
    }

    ui::LResult HandleMessage(ui::Message msg, ui::WParam wParam, ui::LParam lParam) override {
        if (msg == ui::WM_SHOWWINDOW && wParam == 1) {
            SetCapture();
            Focus();
        } else if (msg == ui::WM_ACTIVATE && ui::LoWord(wParam) == ui::WA_INACTIVE && IsVisible()) {
            // The desktop handing the focus back to the owner late (after a move) is no reason to
            // close: the menu asks for it again, a few times at most.
            if (static_cast<ui::Hwnd>(lParam) == owner_ && owner_ != 0 && retakes_ < 3) {
                ++retakes_;
                desktop().PostMessage(hwnd(), kRetakeFocus);
            } else {
                End(kNoChoice);
            }
        } else if (msg == kRetakeFocus) {
            if (IsVisible() && !ended_) Focus();
            return 0;
        } else if (msg == ui::WM_CAPTURECHANGED && IsVisible() && static_cast<ui::Hwnd>(lParam) != hwnd()) {
            // Another window took the pointer: the menu is no longer in charge.
            End(kNoChoice);
        }
        return ui::Window::HandleMessage(msg, wParam, lParam);
    }

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect) override { PaintPopupMenu(canvas, items_, hot_); }

    void OnMouseMove(const ui::MouseEvent& e) override { SetHot(ItemAt(e.pos)); }

    void OnMouseDown(const ui::MouseEvent& e) override {
        if (!gfx::Rect{0, 0, ClientSize().width, ClientSize().height}.contains(e.pos)) End(kNoChoice);
    }

    void OnMouseUp(const ui::MouseEvent& e) override {
        const int at = ItemAt(e.pos);
        if (at >= 0) End(at);
    }

    bool OnKeyDown(const ui::KeyEvent& e) override {
        switch (e.key) {
            case ui::VK_ESCAPE: End(kNoChoice); return true;
            case ui::VK_RETURN:
                if (hot_ >= 0) End(hot_);
                return true;
            case ui::VK_UP: Step(hot_ < 0 ? static_cast<int>(items_.size()) : hot_, -1); return true;
            case ui::VK_DOWN: Step(hot_, +1); return true;
            case ui::VK_HOME: Step(-1, +1); return true;
            case ui::VK_END: Step(static_cast<int>(items_.size()), -1); return true;
            default: return true;  // a menu keeps every key from the window beneath
        }
    }

    void OnChar(char32_t ch, ui::ShiftState) override {
        const auto key = static_cast<char32_t>(std::towupper(static_cast<wint_t>(ch)));
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (Selectable(items_[i]) && AccessKey(items_[i].caption) == key) {
                End(static_cast<int>(i));
                return;
            }
    }

private:
    static ui::WindowDesc Desc(ui::Desktop& desktop, ui::Hwnd owner, const std::vector<PopupItem>& items,
                               gfx::Point at) {
        ui::WindowDesc d;
        d.owner = owner;
        d.visible = false;
        d.topmost = true;
        d.show_in_taskbar = false;
        d.double_clicks = false;
        d.background = gfx::system_color_value(gfx::SystemColor::Menu);
        const gfx::Size size = PopupMenuSize(items);
        const gfx::Rect work = desktop.GetWorkAreaAt(at);
        const int x = std::max(work.x, std::min(at.x, work.right() - size.width));
        const int y = std::max(work.y, std::min(at.y, work.bottom() - size.height));
        d.rect = {x, y, size.width, size.height};
        return d;
    }

    int ItemAt(gfx::Point p) const {
        if (p.x < kBorder || p.x >= ClientSize().width - kBorder) return -1;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (tops_[i] >= 0 && p.y >= tops_[i] && p.y < tops_[i] + ItemHeight(items_[i]))
                return Selectable(items_[i]) ? static_cast<int>(i) : -1;
        return -1;
    }

    void SetHot(int hot) {
        if (hot == hot_) return;
        hot_ = hot;
        a11y::WindowChanged(hwnd(), a11y::Change::State);
        Invalidate();
    }

    // The items a reader is offered: every shown one but the separators.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].visible && !IsSeparator(items_[i])) shown.push_back(static_cast<int>(i));
        return shown;
    }
    int ItemOf(int part) const {
        const std::vector<int> shown = Shown();
        return part >= 0 && part < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(part)] : -1;
    }

    // Moves the highlight from `from` to the next selectable item in `dir`, wrapping round.
    void Step(int from, int dir) {
        const int n = static_cast<int>(items_.size());
        for (int k = 1; k <= n + 1; ++k) {
            const int i = ((from + dir * k) % (n + 1) + (n + 1)) % (n + 1);
            if (i < n && Selectable(items_[static_cast<std::size_t>(i)])) {
                SetHot(i);
                return;
            }
        }
    }

    // The first ending counts: releasing the pointer on the way out is no cancel.
    void End(int result) {
        if (ended_) return;
        ended_ = true;
        result_ = result;
        ReleaseCapture();
        Show(false);
    }

    static constexpr ui::Message kRetakeFocus = ui::WM_USER + 1;
    ui::Hwnd owner_;
    int retakes_ = 0;
    std::vector<PopupItem> items_;
    std::vector<int> tops_;
    int hot_ = -1;
    int result_ = kNoChoice;
    bool ended_ = false;
};

}  // namespace

gfx::Size PopupMenuSize(const std::vector<PopupItem>& items) {
    int width = 0, height = 2 * kBorder;
    for (const PopupItem& i : items) {
        if (!i.visible) continue;
        height += ItemHeight(i);
        if (IsSeparator(i)) continue;
        gfx::Surface scratch(1, 1);
        gfx::Canvas c(scratch);
        c.set_font(MenuFont(i.is_default));
        width = std::max(width, c.measure_text(i.caption, {0, 0, 2000, 100}, gfx::kTextSingleLine).width);
    }
    return {width + kTextLeft + kTextRight + 2 * kBorder, height};
}

void PaintPopupMenu(gfx::Canvas& c, const std::vector<PopupItem>& items, int hot) {
    const gfx::Size size = PopupMenuSize(items);
    const std::vector<int> tops = ItemTops(items);
    c.fill_rect({0, 0, size.width, size.height}, gfx::system_color(gfx::SystemColor::Menu));
    c.edge({0, 0, size.width, size.height}, gfx::Edge::Raised);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PopupItem& item = items[i];
        if (tops[i] < 0) continue;
        const int y = tops[i];
        if (IsSeparator(item)) {
            c.line({kBorder + 1, y + 4}, {size.width - kBorder - 1, y + 4},
                   gfx::system_color(gfx::SystemColor::ButtonShadow));
            c.line({kBorder + 1, y + 5}, {size.width - kBorder - 1, y + 5},
                   gfx::system_color(gfx::SystemColor::ButtonHighlight));
            continue;
        }
        const bool lit = static_cast<int>(i) == hot && item.enabled;
        const gfx::Rect row{kBorder, y, size.width - 2 * kBorder, kItemHeight};
        if (lit) c.fill_rect(row, gfx::system_color(gfx::SystemColor::Highlight));
        const gfx::Color ink = !item.enabled ? gfx::system_color(gfx::SystemColor::GrayText)
                               : lit         ? gfx::system_color(gfx::SystemColor::HighlightText)
                                             : gfx::system_color(gfx::SystemColor::MenuText);
        if (item.checked) {
            // A tick, two pixels thick.
            const int x = kBorder + 6, m = y + kItemHeight / 2;
            for (int d = 0; d < 2; ++d) {
                c.line({x, m - 1 + d}, {x + 3, m + 2 + d}, ink);
                c.line({x + 3, m + 2 + d}, {x + 9, m - 4 + d}, ink);
            }
        }
        c.save();
        c.set_font(MenuFont(item.is_default));
        c.set_text_color(ink);
        c.draw_text(item.caption, {kBorder + kTextLeft, y, row.width - kTextLeft, kItemHeight},
                    gfx::kTextVCenter | gfx::kTextSingleLine);
        c.restore();
    }
}

int TrackPopupMenu(ui::Desktop& desktop, ui::Hwnd owner, const std::vector<PopupItem>& items, gfx::Point screen) {
    bool any = false;
    for (const PopupItem& i : items) any = any || i.visible;
    if (!any) return kNoChoice;
    auto menu = std::make_unique<PopupWindow>(desktop, owner, items, screen);
    desktop.ShowModal(menu->hwnd());
    const int result = menu->result();
    desktop.DeleteLater(std::move(menu));
    return result;
}

}  // namespace kes::forms
