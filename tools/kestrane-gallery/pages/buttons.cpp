// The buttons page: every look of kzbutton in each state, painted side by side, then the
// program's own buttons and one live button of each look to hover, press and tab through.
#include <memory>
#include <string>
#include <tuple>

#include "platform/forms/group_box.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "tools/kestrane-gallery/page.h"
#include "widgets/button/button_painter.h"
#include "widgets/button/button_style.h"
#include "widgets/button/kzbutton.h"

namespace {

using kes::button::DrawState;
using kes::button::KzButton;
using kes::button::PaintInputs;
using kes::forms::ControlDesign;
using kes::forms::TwipsRect;

// Every painted cell and live button is drawn against this white, which is also passed to the
// painter as the container's back colour.
constexpr kes::forms::OleColor kWhite = 0x00FFFFFF;
// Cell (row r, column c) is 88 by 26 pixels at x = 64 + 96c, y = 24 + 32r. For example, look 3 in
// the "down" column starts at (256, 120).
constexpr int kCellW = 88, kCellH = 26;  // each painted button
constexpr int kColumnStep = 96, kRowStep = 32;
constexpr int kGridLeft = 64, kGridTop = 24;
// Rows 0 to 15 show looks 0 to 15. Row 16 repeats look 1 with the two glyph pictures.
constexpr int kPictureRow = 16;  // after the sixteen looks
// The panels and live buttons start at x = 590, while the grid's picture box stops 10 pixels short
// of that.
constexpr int kLiveLeft = 590;

// Fifteen twips to a pixel, so Tw(300) is 4500.
constexpr double Tw(int pixels) { return pixels * 15.0; }

// Unlike Placed, this takes its rectangle in twips and also sets the array index and the container
// name. The single controls here pass -1 as their index.
ControlDesign Place(const char* kind, std::string name, int index, TwipsRect rect, std::string container = "") {
    ControlDesign d;
    d.kind = kind;
    d.name = std::move(name);
    d.index = index;
    d.rect = rect;
    d.container = std::move(container);
    return d;
}

void Heading(kes::forms::Form& form, const std::string& name, const char* caption, int x, int y) {
    // The label starts out 300 by 14 pixels, but AutoSize is on, so its caption decides the final
    // size.
    ControlDesign d = Place("Label", name, -1, {Tw(x), Tw(y), Tw(300), Tw(14)});
    d.settings.set("Caption", std::string(caption));
    d.settings.set("BackStyle", std::int64_t{0});
    d.settings.set("AutoSize", true);
    d.settings.set("Font", kes::forms::tahoma_font(8.25, 700));
    form.Create<kes::forms::Label>(d);
}

// A 16 x 16 picture on the default mask colour, in two tints for the normal and hover pictures.
std::shared_ptr<kes::gfx::Surface> Glyph(kes::gfx::Color tint) {
    // The background is filled with the default mask colour, and the picture row turns
    // use_mask_color on.
    auto s = std::make_shared<kes::gfx::Surface>(16, 16);
    kes::gfx::Canvas c(*s);
    c.fill_rect({0, 0, 16, 16}, kes::gfx::Color::from_bgr(kes::button::kDefaultMaskColor));
    c.set_pen(kes::gfx::kBlack);
    c.set_brush(tint);
    c.round_rect({2, 2, 12, 12}, 12, 12);
    c.fill_rect({6, 5, 4, 6}, kes::gfx::kWhite);
    return s;
}

void DrawGrid(kes::gfx::Canvas& canvas) {
    // The column decides the state: 1 is Hot, 2 is Down, 3 is disabled, 4 has the focus, and the
    // rest are painted Normal.
    static const char* const columns[] = {"normal", "hot", "down", "disabled", "focused"};
    // Being static, the glyphs are made on the first paint and reused on every repaint after it.
    static const auto picture = Glyph(kes::gfx::Color::from_rgb(0x3C, 0x78, 0xD8));
    static const auto hover = Glyph(kes::gfx::Color::from_rgb(0xE8, 0x8A, 0x1C));
    const kes::gfx::Font label_font("Tahoma", 8.25, 400, 0);
    const kes::gfx::Font caption_font("Tahoma", 8.25, 400, 0);
    canvas.set_font(label_font);
    canvas.set_text_color(kes::gfx::kBlack);
    for (int col = 0; col < 5; ++col) canvas.draw_text(columns[col], {kGridLeft + col * kColumnStep + 4, 6});
    // The loop runs to kPictureRow inclusive, giving 17 rows in all.
    for (int row = 0; row <= kPictureRow; ++row) {
        const int style = row == kPictureRow ? 1 : row;
        const int y = kGridTop + row * kRowStep;
        canvas.set_font(label_font);
        canvas.set_text_color(kes::gfx::kBlack);
        canvas.draw_text(row == kPictureRow ? "picture" : "look " + std::to_string(row), {8, y + 7});
        const kes::button::StyleColours colours = kes::button::StyleDefaults(style);
        for (int col = 0; col < 5; ++col) {
            PaintInputs in;
            in.style = style;
            in.back_color = colours.back_color;
            in.fore_color = colours.fore_color;
            in.caption = row == kPictureRow ? "Picture" : "Button";
            in.container_back = kWhite;
            in.state = col == 1 ? DrawState::Hot : col == 2 ? DrawState::Down : DrawState::Normal;
            in.enabled = col != 3;
            // The focused column turns on form_active, has_focus and show_focus_rect together.
            // Every other column leaves all three false.
            in.form_active = in.has_focus = in.show_focus_rect = col == 4;
            if (row == kPictureRow) {
                in.picture = picture.get();
                in.picture_hover = hover.get();
                in.use_mask_color = true;
            }
            const int x = kGridLeft + col * kColumnStep;
            // Saving the canvas state undoes this cell's translation and clip before the next
            // cell. Without it, offsets would add up: the second cell would land at 64 + 160
            // instead of 160.
            kes::gfx::CanvasStateSaver keep(canvas);
            canvas.translate(x, y);
            // Clipping to the look's own button area cuts off anything the painter draws outside
            // that look's shape.
            canvas.clip_region(kes::button::ButtonArea(style, kCellW, kCellH));
            kes::button::PaintButton(canvas, kCellW, kCellH, in, caption_font);
        }
    }
}

// The kind is forced here, so whatever kind Place set is replaced by kzbutton.
KzButton* AddButton(kes::forms::Form& form, ControlDesign d, const char* caption, kes::forms::FontSpec font) {
    d.kind = "kzbutton";
    d.settings.set("Caption", std::string(caption));
    d.settings.set("Font", std::move(font));
    return form.Create<KzButton>(d);
}

// The dark command buttons both windows of the program use.
KzButton* Command(kes::forms::Form& form, ControlDesign d, const char* caption, kes::forms::FontSpec font,
                  bool focus_rect) {
    // Every command button shares this look and these colours. Only the focus rectangle differs,
    // set by the caller.
    d.settings.set("ButtonStyle", std::int64_t{5});
    d.settings.set("BackColor", kes::forms::OleColor{0x404040});
    d.settings.set("ForeColor", kes::forms::OleColor{0xFFFFFF});
    if (focus_rect) d.settings.set("ShowFocusRect", true);
    return AddButton(form, std::move(d), caption, std::move(font));
}

// A "Frame" design is made as a GroupBox, and the live buttons name it as their container.
void Panel(kes::forms::Form& form, const char* name, const char* caption, kes::forms::OleColor back, TwipsRect r) {
    ControlDesign d = Place("Frame", name, -1, r);
    d.settings.set("Caption", std::string(caption));
    d.settings.set("BackColor", back);
    d.settings.set("Font", kes::forms::tahoma_font(8.25));
    form.Create<kes::forms::GroupBox>(d);
}

void LiveButtons(kes::forms::Form& form) {
    // Each call to `at` takes the current value of tab and then increments it, so setting tab just
    // before a call picks that button's tab index.
    int tab = 0;
    auto at = [&](const char* name, int index, TwipsRect r, const char* container = "") {
        ControlDesign d = Place("kzbutton", name, index, r, container);
        d.tab_index = tab++;
        return d;
    };
    const auto song = kes::forms::song_font(9);

    // ForMain's pay tab and policy tab, on the white of the tab pages.
    Panel(form, "ForMainPage", "ForMain: 宋体 9", kWhite, {Tw(kLiveLeft), Tw(8), Tw(300), Tw(136)});
    // The three large buttons overlap, compute on top: made bottom first, tabbed top first.
    tab = 2;
    // These rectangles are raw twips relative to the panel: 120, 1060, 2445, 405 is about 8, 71,
    // 163, 27 pixels.
    Command(form, at("ComExit", -1, {120, 1060, 2445, 405}, "ForMainPage"), "退  出", song, true);
    tab = 1;
    Command(form, at("ComReset", -1, {120, 680, 2445, 405}, "ForMainPage"), "复  位", song, true);
    tab = 0;
    // ComComputer is made last, so it sits on top while taking tab index 0. Setting tab to 3
    // afterwards numbers the remaining buttons 3 to 9 in the order they are made, and the live
    // buttons from 10.
    Command(form, at("ComComputer", -1, {120, 300, 2445, 405}, "ForMainPage"), "计  算", song, true);
    tab = 3;
    Command(form, at("ComDefult", -1, {120, 1560, 1215, 375}, "ForMainPage"), "初始值", song, false);
    Command(form, at("ComSave", -1, {1455, 1560, 1215, 375}, "ForMainPage"), "保  存", song, false);
    Command(form, at("ComCancel", -1, {2790, 1560, 1215, 375}, "ForMainPage"), "取  消", song, false);

    // Help and about sit on the window frame's light grey.
    Panel(form, "ForMainFrame", "ForMain frame: 宋体 9 bold", 0xE0E0E0, {Tw(kLiveLeft), Tw(146), Tw(300), Tw(44)});
    // Each tuple gives name, caption, left, width and height. The integers are widened to double
    // to fit a twips rectangle, and the top edge is fixed at 240.
    for (const auto& [name, caption, left, width, height] :
         {std::tuple{"ComHelp", "帮助", 120, 795, 285}, std::tuple{"ComAbout", "关于", 980, 800, 280}}) {
        ControlDesign d = at(name, -1, {double(left), 240, double(width), double(height)}, "ForMainFrame");
        d.settings.set("ButtonStyle", std::int64_t{8});
        d.settings.set("MaskColor", kes::forms::OleColor{0xA36B22});
        AddButton(form, std::move(d), caption, kes::forms::song_font(9, 700));
    }

    // The message dialog's buttons.
    Panel(form, "ForMsgx", "ForMsgx: Tahoma 8.25", 0xF4F4F4, {Tw(kLiveLeft), Tw(198), Tw(300), Tw(44)});
    const auto tahoma = kes::forms::tahoma_font(8.25);
    Command(form, at("cmdButton", 0, {120, 240, 1005, 375}, "ForMsgx"), "OK", tahoma, true);
    Command(form, at("cmdButton", 1, {1200, 240, 1000, 375}, "ForMsgx"), "Cancel", tahoma, true);

    // One live button of each look, with the look's own colours.
    Heading(form, "LiveHeading", "every look, live: hover, press, Tab", kLiveLeft, 252);
    for (int style = 0; style < kes::button::kStyleCount; ++style) {
        // Looks fill two columns of eight. For example, look 9 goes to x = 590 + 150 = 740, y =
        // 272 + 32 = 304.
        const int x = kLiveLeft + (style / 8) * 150, y = 272 + (style % 8) * 32;
        ControlDesign d = at("Live", style, {Tw(x), Tw(y), Tw(140), Tw(26)});
        KzButton* b = AddButton(form, std::move(d), ("Look " + std::to_string(style)).c_str(), tahoma);
        // The design carries no ButtonStyle setting, so the look is set on the button after it is
        // created.
        b->SetButtonStyle(style);
    }
}

kes::gallery::Page ButtonsPage() {
    kes::gallery::Page page;
    page.name = "buttons";
    page.title = "Multi-style buttons";
    page.order = 50;
    // The height fits the 17 grid rows: 24 + 17 × 32 + 8 = 576 pixels.
    page.size = {900, kGridTop + (kPictureRow + 1) * kRowStep + 8};
    page.build = [](kes::gallery::PageContext& ctx) {
        // The kzbutton kind must be in this factory before any design of that kind is created.
        kes::button::RegisterKzButton(ctx.factory);
        kes::forms::Form& form = ctx.form;
        form.SetBackColor(kWhite);
        ControlDesign grid =
            Place("PictureBox", "Grid", -1, {0, 0, Tw(kLiveLeft - 10), Tw(ctx.form.ClientSize().height)});
        grid.settings.set("BorderStyle", std::int64_t{0});
        grid.settings.set("BackColor", kWhite);
        // Each paint redraws the whole grid and ignores the rectangle it is handed.
        form.Create<kes::forms::PictureBox>(grid)->SetPainter([](kes::gfx::Canvas& c, kes::gfx::Rect) { DrawGrid(c); });
        LiveButtons(form);
    };
    return page;
}

}  // namespace

// Registers the buttons page when the program starts, before main runs.
KES_GALLERY_PAGE(ButtonsPage);
