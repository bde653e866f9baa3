// The tabs page: the main window's two tab strips as its design sets them, live (switch them by
// mouse, Right / Left, Ctrl+Page Down / Up, the access key and the wheel, and watch each page's
// controls come with it), and every theme and style painted side by side with a disabled tab,
// the hover band, the focus look, pictures and close boxes.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/group_box.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "tools/kestrane-gallery/page.h"
#include "widgets/tabstrip/tab_painter.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace {

using kes::forms::ControlDesign;
using kes::forms::OleColor;
using kes::forms::TwipsRect;
using kes::tabstrip::UcXTab;

// Used for the strips' backgrounds and both ends of their active-tab gradient, and as the back
// colour of the frames and the grid.
constexpr OleColor kWhite = 0x00FFFFFF;
// Controls on a page that is not shown are laid out one pitch off to the side. For example, the
// Policy frame sits at 120 - 10000 = -9880 twips while its strip is on tab 0.
constexpr double kPitch = 10000;  // both strips are narrower than 10000 twips
// This is the pixel x where the painted grid begins, to the right of the two main-window copies.
constexpr int kGridLeft = 680;
// All values are pixels. Cells are 200 x 44, columns are 212 apart (a 12 px gap) and rows are 58
// apart (a 14 px gap). The first row starts at 28, below the column labels drawn at y 8.
constexpr int kCellW = 200, kCellH = 44, kColumnStep = 212, kRowStep = 58, kGridTop = 28;

// Converts pixels to twips at 15 twips a pixel, so Tw(8) = 120.
constexpr double Tw(int pixels) { return pixels * 15.0; }

// Builds a design with no settings. The container defaults to empty, as the headings and the outer
// strips use it, while page controls name their strip here.
ControlDesign Place(const char* kind, std::string name, TwipsRect rect, std::string container = "") {
    ControlDesign d;
    d.kind = kind;
    d.name = std::move(name);
    d.rect = rect;
    d.container = std::move(container);
    return d;
}

// Makes a bold Tahoma caption in a 400 x 14 px box at pixel (x, y), with a transparent background
// and AutoSize on.
void Heading(kes::forms::Form& form, const std::string& name, const char* caption, int x, int y) {
    ControlDesign d = Place("Label", name, {Tw(x), Tw(y), Tw(400), Tw(14)});
    d.settings.set("Caption", std::string(caption));
    d.settings.set("BackStyle", std::int64_t{0});
    d.settings.set("AutoSize", true);
    d.settings.set("Font", kes::forms::tahoma_font(8.25, 700));
    form.Create<kes::forms::Label>(d);
}

// The stored settings of the outer strip of the main window.
ControlDesign OuterStrip(std::string name, TwipsRect rect) {
    // No ActiveTab is stored here, unlike InnerStrip, and MainWindowStrips lays this strip's pages
    // out as if tab 0 were active.
    ControlDesign d = Place("ucXTab", std::move(name), rect);
    kes::forms::PropertyBag& s = d.settings;
    // These placeholder captions are replaced at load by MainWindowStrips.
    s.set("TabCount", std::int64_t{2});
    s.set("TabCaption(0)", std::string("Tab 0"));
    s.set("TabCaption(1)", std::string("Tab 1"));
    s.set("ActiveTabBackEndColor", kWhite);
    s.set("ActiveTabBackStartColor", kWhite);
    s.set("ActiveTabFont", kes::forms::song_font(9, 700));
    s.set("InActiveTabFont", kes::forms::song_font(9, 400));
    s.set("BackColor", kWhite);
    s.set("BottomRightInnerBorderColor", OleColor{0x00A0A0A0});
    s.set("DisabledTabBackColor", OleColor{0x8000000F});
    s.set("DisabledTabForeColor", OleColor{0x00A0A0A0});
    s.set("FocusedColor", OleColor{0x00404040});
    s.set("ForeColor", OleColor{0x80000012});
    s.set("HoverColor", OleColor{0x00C0C0C0});
    s.set("InActiveTabBackEndColor", OleColor{0x00EAF0F0});
    s.set("InActiveTabBackStartColor", kWhite);
    s.set("OuterBorderColor", OleColor{0x009B9C91});
    s.set("ShowFocusRect", false);
    s.set("TabStyle", std::int64_t{1});
    s.set("TabTheme", std::int64_t{1});
    s.set("TopLeftInnerBorderColor", kWhite);
    return d;
}

// The inner strip, stored with its second tab active.
ControlDesign InnerStrip(std::string name, TwipsRect rect, std::string container) {
    ControlDesign d = Place("ucXTab", std::move(name), rect, std::move(container));
    kes::forms::PropertyBag& s = d.settings;
    s.set("TabCount", std::int64_t{2});
    s.set("TabCaption(0)", std::string("Tab 0"));
    s.set("TabCaption(1)", std::string("Tab 1"));
    // Because the stored active tab is 1, the first page's controls are laid out one pitch to the
    // right (see Text1).
    s.set("ActiveTab", std::int64_t{1});
    s.set("ActiveTabBackEndColor", kWhite);
    s.set("ActiveTabBackStartColor", kWhite);
    s.set("ActiveTabFont", kes::forms::song_font(9, 700));
    s.set("InActiveTabFont", kes::forms::song_font(9, 400));
    s.set("BackColor", kWhite);
    s.set("BottomRightInnerBorderColor", OleColor{0x00A0A0A0});
    s.set("DisabledTabBackColor", OleColor{0x8000000F});
    s.set("DisabledTabForeColor", OleColor{0x80000015});
    s.set("FocusedColor", OleColor{0x00CBBDAF});
    s.set("ForeColor", OleColor{0x80000012});
    s.set("HoverColor", OleColor{0x00EBDDCF});
    s.set("InActiveTabBackEndColor", kWhite);
    s.set("InActiveTabBackStartColor", kWhite);
    s.set("InActiveTabForeColor", OleColor{0x00808080});
    s.set("OuterBorderColor", OleColor{0x00A0A0A0});
    s.set("PictureMaskColor", OleColor{0x00FF00FF});
    s.set("ShowFocusRect", false);
    s.set("TabStripBackColor", kWhite);
    s.set("TabStyle", std::int64_t{1});
    // Theme 2, against theme 1 on the outer strip.
    s.set("TabTheme", std::int64_t{2});
    return d;
}

// Makes a captioned frame inside `container`, with a white back and bold 9-point font; the
// rectangle is in twips.
void Group(kes::forms::Form& form, const std::string& name, const char* caption, TwipsRect r,
           const std::string& container) {
    ControlDesign d = Place("Frame", name, r, container);
    d.settings.set("Caption", std::string(caption));
    d.settings.set("BackColor", kWhite);
    d.settings.set("Font", kes::forms::song_font(9, 700));
    form.Create<kes::forms::GroupBox>(d);
}

// Makes a transparent, word-wrapping label inside `container`; the rectangle is in twips.
void Notes(kes::forms::Form& form, const std::string& name, const char* text, TwipsRect r,
           const std::string& container) {
    ControlDesign d = Place("Label", name, r, container);
    d.settings.set("Caption", std::string(text));
    d.settings.set("BackStyle", std::int64_t{0});
    d.settings.set("WordWrap", true);
    form.Create<kes::forms::Label>(d);
}

// One copy of the main window's strips at `top` (pixels), with `active` the outer tab shown.
void MainWindowStrips(kes::forms::Form& form, const std::string& suffix, int top, int active) {
    // The suffix keeps the two copies' control names apart ("" and "b"), and the names of
    // contained controls are built from it.
    const std::string outer = "ucXTab1" + suffix, inner = "ucXTab2" + suffix;
    // Stored with tab 0 active: the policy page's controls lie one pitch to the left.
    auto* t1 = form.Create<UcXTab>(OuterStrip(outer, {Tw(8), Tw(top), 9705, 6300}));
    // Personal, Overtime and Settlement sit at their real positions because they belong to tab 0,
    // the page treated as active.
    Group(form, "Personal" + suffix, "个人相关资料 ", {120, 450, 6975, 1850}, outer);
    Group(form, "Overtime" + suffix, "加班情况汇总 ", {120, 2400, 6975, 1850}, outer);
    Group(form, "Settlement" + suffix, "工资最后结算", {7200, 450, 2400, 2920}, outer);
    // Policy and Rates belong to tab 1, so they sit one pitch to the left.
    Group(form, "Policy" + suffix, "国家相关政策", {120 - kPitch, 450, 3975, 2200}, outer);
    Group(form, "Rates" + suffix, "相关缴纳系数", {4200 - kPitch, 450, 5400, 2200}, outer);
    // The inner strip lies on the outer strip's tab 1 page, so it is shifted by -kPitch as well.
    auto* t2 = form.Create<UcXTab>(InnerStrip(inner, {120 - kPitch, 2760, 9465, 2925}, outer));
    // The inner strip was stored on its second tab: the first page lies one pitch to the right.
    Notes(form, "Text1" + suffix,
          "1. 低于500元,税率5%,速算扣除数为0\n2. 超过500元至2000元的部分,税率10%,速算扣除数为25",
          {240 + kPitch, 480, 9015, 2175}, inner);
    // Text2 belongs to the inner strip's stored active tab 1, so it stays in place while Text1
    // lies one pitch to the right.
    Notes(form, "Text2" + suffix, "1. 基本养老保险28%(其中个人8%)\n\n2. 医疗保险11.2%(其中个人2%)",
          {240, 480, 9015, 2295}, inner);
    // What the main window does at load.
    t1->SetActiveTab(0);
    // The captions keep the padding spaces around the words that the stored captions lack.
    t1->SetTabCaption(0, " 工资计算 ");
    t1->SetTabCaption(1, " 国家政策 ");
    // This moves the inner strip from its stored tab 1 to its first page before the outer strip is
    // switched.
    t2->SetActiveTab(0);
    t2->SetTabCaption(0, " 个人所得税说明 ");
    t2->SetTabCaption(1, " 社会保险缴费比例 ");
    // The outer strip is switched to the requested page only after the load steps. The second copy
    // (active 1) therefore shows the policy page with the inner strip already on its first tab.
    t1->SetActiveTab(active);
}

// A 16 x 16 picture on the mask colour.
std::shared_ptr<kes::gfx::Surface> Glyph() {
    // Fills the whole 16 x 16 surface, then draws a blue rounded rectangle with a black outline,
    // inset 2 px from each edge.
    auto s = std::make_shared<kes::gfx::Surface>(16, 16);
    kes::gfx::Canvas c(*s);
    c.fill_rect({0, 0, 16, 16}, kes::gfx::Color::from_bgr(0x00C0C0C0));
    c.set_pen(kes::gfx::kBlack);
    c.set_brush(kes::gfx::Color::from_rgb(0x3C, 0x78, 0xD8));
    c.round_rect({2, 2, 12, 12}, 12, 12);
    return s;
}

// Selects the one extra state a grid cell shows on top of the plain strip.
enum class Cell { Plain, Hover, Focus, Pictures, CloseBoxes };

// Starts from the default properties, applies the theme's colour preset, then overrides the theme,
// style and tab count. Every cell has three tabs, with "&Policy" carrying an access key and "Off"
// disabled.
void PaintCell(kes::gfx::Canvas& canvas, int theme, int style, Cell cell) {
    using namespace kes::tabstrip;
    // The static glyph is made once, and it outlives each look that holds raw pointers to it.
    static const auto glyph = Glyph();
    TabProperties p = NewTabProperties({kes::forms::song_font(9), kes::forms::kColorButtonFace});
    ApplyColorPreset(p, theme);
    p.tab_theme = theme;
    p.tab_style = style;
    p.tab_count = 3;
    p.use_control_box = cell == Cell::CloseBoxes;
    std::vector<TabRecord> tabs(3);
    tabs[0].caption = "Pay";
    tabs[1].caption = "&Policy";
    tabs[2].caption = "Off";
    tabs[2].enabled = false;
    StripLook look(p);
    look.width = kCellW;
    look.height = kCellH;
    look.active_font = kes::gfx::Font(p.active_tab_font);
    look.inactive_font = kes::gfx::Font(p.inactive_tab_font);
    look.focused = cell == Cell::Focus;
    // Only the first two tabs get a picture; the disabled third tab gets nullptr.
    if (cell == Cell::Pictures) look.pictures = {glyph.get(), glyph.get(), nullptr};
    PaintStrip(canvas, look, tabs);
    // The hover band is XOR-painted over tab 1 only when HasBand reports a band for these
    // properties; otherwise the hover cell looks plain.
    if (cell == Cell::Hover && HasBand(p, 1)) XorPatch(canvas, BandPixels(p, tabs, 1)).Apply(canvas);
    if (cell == Cell::CloseBoxes) {
        // Tab 0 gets a hot box and tab 1 a pressed box, leaving tab 2's box in its normal look, as
        // the row label says.
        PaintCloseBox(canvas, look, tabs, 0, BoxLook::Hot);
        PaintCloseBox(canvas, look, tabs, 1, BoxLook::Pressed);
    }
}

// Draws three column labels, then 2 styles x 5 themes = 10 rows of three cells, then a last row
// for pictures and close boxes. Coordinates are pixels in the grid box.
void DrawGrid(kes::gfx::Canvas& canvas) {
    static const char* const columns[] = {"plain (tab 2 disabled)", "hover band on tab 1", "focus look"};
    const kes::gfx::Font label_font("Tahoma", 8.25, 400, 0);
    canvas.set_text_color(kes::gfx::kBlack);
    for (int col = 0; col < 3; ++col) {
        canvas.set_font(label_font);
        canvas.draw_text(columns[col], {64 + col * kColumnStep, 8});
    }
    int row = 0;
    // Style 1 comes first. The row counter advances with each theme across both styles, so style
    // 0, theme 0 is row 5, at y = 28 + 5 * 58 = 318.
    for (int style = 1; style >= 0; --style) {
        for (int theme = 0; theme <= 4; ++theme, ++row) {
            const int y = kGridTop + row * kRowStep;
            canvas.set_font(label_font);
            canvas.set_text_color(kes::gfx::kBlack);
            canvas.draw_text("style " + std::to_string(style), {4, y + 8});
            canvas.draw_text("theme " + std::to_string(theme), {4, y + 22});
            for (int col = 0; col < 3; ++col) {
                // The saver undoes this cell's translate and clip on scope exit, so the next
                // cell's offset starts from the grid origin again.
                kes::gfx::CanvasStateSaver keep(canvas);
                canvas.translate(64 + col * kColumnStep, y);
                // The clip keeps a strip that paints past 200 x 44 from spilling into its
                // neighbours.
                canvas.clip_rect({0, 0, kCellW, kCellH});
                PaintCell(canvas, theme, style, col == 1 ? Cell::Hover : col == 2 ? Cell::Focus : Cell::Plain);
            }
        }
    }
    // After the loops row is 10, so y = 28 + 580 = 608: the label goes at 608 and the two cells at
    // 624.
    const int y = kGridTop + row * kRowStep;
    canvas.set_font(label_font);
    canvas.draw_text("pictures, close boxes (hot, pressed, normal)", {64, y});
    for (int col = 0; col < 2; ++col) {
        kes::gfx::CanvasStateSaver keep(canvas);
        canvas.translate(64 + col * kColumnStep, y + 16);
        canvas.clip_rect({0, 0, kCellW, kCellH});
        // Both cells use theme 1, style 1.
        PaintCell(canvas, 1, 1, col == 0 ? Cell::Pictures : Cell::CloseBoxes);
    }
}

// A strip to switch by access key: Alt+P, Alt+O, Alt+N, with a label on each page.
void AccessKeyStrip(kes::forms::Form& form, int left, int top) {
    // The strip is 420 x 120 px at pixel (left, top), with no TabCount stored; the three captions
    // are set through SetTabCaption below.
    ControlDesign d = Place("ucXTab", "Keys", {Tw(left), Tw(top), Tw(420), Tw(120)});
    d.settings.set("TabStyle", std::int64_t{1});
    d.settings.set("TabTheme", std::int64_t{4});
    d.settings.set("BackColor", kWhite);
    auto* strip = form.Create<UcXTab>(d);
    strip->SetTabTheme(4);
    static const char* const captions[] = {"&Pay", "P&olicy", "&Notes"};
    static const char* const texts[] = {"the pay page (Alt+P)", "the policy page (Alt+O)", "the notes page (Alt+N)"};
    for (int k = 0; k < 3; ++k) {
        // The "&" in each caption marks the access key: P, O and N.
        strip->SetTabCaption(k, captions[k]);
        ControlDesign label =
            Place("Label", "KeysPage" + std::to_string(k), {240 - k * kPitch, 600, 4500, 300}, "Keys");
        label.settings.set("Caption", std::string(texts[k]));
        label.settings.set("BackStyle", std::int64_t{0});
        label.settings.set("Font", kes::forms::tahoma_font(8.25, 700));
        form.Create<kes::forms::Label>(label);
    }
}

// Describes the page; its build lambda creates every control on the context's form when the page
// is shown.
kes::gallery::Page TabsPage() {
    kes::gallery::Page page;
    page.name = "tabs";
    page.title = "Tab strips";
    page.order = 60;
    // The width is 680 + 64 + 3 * 212 = 1380 px, which reaches the right edge of the grid; the
    // height is 900 px.
    page.size = {kGridLeft + 64 + 3 * kColumnStep, 900};
    page.build = [](kes::gallery::PageContext& ctx) {
        // The UcXTab kind is registered before any "ucXTab" design is created below.
        kes::tabstrip::RegisterUcXTab(ctx.factory);
        kes::forms::Form& form = ctx.form;
        form.SetBackColor(0x00E0E0E0);
        Heading(form, "MainHeading", "ForMain: ucXTab1 (theme 1) on its pay page", 8, 8);
        // The first copy is at top 26 px on the pay tab; the second starts at 470, just under its
        // heading at 452.
        MainWindowStrips(form, "", 26, 0);
        Heading(form, "PolicyHeading", "the same on its policy page, with ucXTab2 (theme 2)", 8, 452);
        MainWindowStrips(form, "b", 470, 1);
        // The grid box runs from x 680 px to 1380 px over the full 900 px height, with no border.
        ControlDesign grid = Place("PictureBox", "Grid", {Tw(kGridLeft), 0, Tw(64 + 3 * kColumnStep), Tw(900)});
        grid.settings.set("BorderStyle", std::int64_t{0});
        grid.settings.set("BackColor", kWhite);
        // The painter ignores the rectangle it is given and redraws the whole grid each time.
        form.Create<kes::forms::PictureBox>(grid)->SetPainter([](kes::gfx::Canvas& c, kes::gfx::Rect) { DrawGrid(c); });
        // Placed at y 684, below the grid's last cells (624 to 668); the live strip follows at
        // 702.
        Heading(form, "KeysHeading", "live, theme 4: Alt+P, Alt+O, Alt+N, the wheel, Right / Left", kGridLeft + 64,
                684);
        AccessKeyStrip(form, kGridLeft + 64, 702);
    };
    return page;
}

}  // namespace

// Registers TabsPage with the gallery.
KES_GALLERY_PAGE(TabsPage);
