// The frames page: every look of kzForms in every theme, active and inactive; hot and pressed
// caption buttons, a cut caption, a large icon, the program's own frame, its system menu and a
// tooltip. The page itself is framed by a live kzForms that can be dragged, minimized and closed.
#include <memory>
#include <string>

#include "platform/forms/picture_box.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/tooltip.h"
#include "platform/gfx/canvas.h"
#include "tools/kestrane-gallery/page.h"
#include "widgets/frame/frame_model.h"
#include "widgets/frame/frame_painter.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_icon.h"

namespace {

using namespace kes;
using frame::FrameLook;

// The grid is six themes across and twelve rows (six styles, each active and inactive). That gives
// kExtrasTop = 60+768+16 = 844, kPageW = 70+1044+16 = 1130 and kPageH = 1074.
constexpr int kCellW = 168, kCellH = 58, kStepX = 174, kStepY = 64;
constexpr int kGridLeft = 70, kGridTop = 60;
constexpr int kExtrasTop = kGridTop + 12 * kStepY + 16;
constexpr int kPageW = kGridLeft + 6 * kStepX + 16, kPageH = kExtrasTop + 230;

// The font is built once on first use and shared by every look.
const gfx::Font& BoldSong() {
    static const gfx::Font f("宋体", 9, 700, 134);
    return f;
}

// The bar height comes from the caption bar the font and icon size need, passed through the
// style's TitleBarHeight. The buttons are then laid out from the width and that bar height.
FrameLook Look(int style, frame::ThemeColors colors, int width, int height, std::string caption,
               std::array<bool, 3> buttons = {true, true, true}, int icon_size = 16) {
    FrameLook l;
    l.style = style;
    l.dark = gfx::resolve_color(colors.dark);
    l.light = gfx::resolve_color(colors.light);
    l.background = gfx::resolve_color(forms::kColorButtonFace);
    l.width = width;
    l.height = height;
    l.icon_size = icon_size;
    l.bar_height = frame::TitleBarHeight(style, frame::CaptionBarHeight(BoldSong(), icon_size));
    l.icon = frame::ProgramIcon(icon_size).get();
    l.caption = std::move(caption);
    l.font = BoldSong();
    l.buttons = frame::LayOutButtons(width, l.bar_height, style, buttons);
    return l;
}

// Paints a frame at (x, y) on its own surface, then whatever `extra` adds over it.
template <class Extra>
void Cell(gfx::Canvas& c, int x, int y, const FrameLook& l, Extra extra) {
    // Each frame is painted on its own surface filled with the look's background, then copied onto
    // the page. The extra drawing comes after the title bar so it paints over it.
    gfx::Surface s(l.width, l.height, l.background.argb());
    gfx::Canvas sc(s);
    frame::DrawTitleBarInitial(sc, l);
    frame::DrawTitleBar(sc, l);
    extra(sc);
    c.draw_bitmap(s, {x, y});
}
// The plain cell passes a lambda that draws nothing.
void Cell(gfx::Canvas& c, int x, int y, const FrameLook& l) {
    Cell(c, x, y, l, [](gfx::Canvas&) {});
}

void Label(gfx::Canvas& c, const std::string& text, int x, int y) {
    static const gfx::Font f("Tahoma", 8.25, 400, 0);
    c.set_font(f);
    c.set_text_color(gfx::kBlack);
    c.draw_text(text, {x, y});
}

void DrawPage(gfx::Canvas& c) {
    c.fill_rect({0, 0, kPageW, kPageH}, gfx::kWhite);
    static const char* const kThemes[] = {"0 blue", "1 silver", "2 olive", "3 grey-green", "4 golden", "5 custom"};
    for (int t = 0; t < 6; ++t)
        Label(c, std::string("ThemeColor ") + kThemes[t], kGridLeft + t * kStepX + 4, kGridTop - 16);
    for (int style = 0; style < 6; ++style)
        for (int inactive = 0; inactive < 2; ++inactive) {
            // For example, style 3 inactive is row 7, at y = 60+7*64 = 508.
            const int row = style * 2 + inactive, y = kGridTop + row * kStepY;
            Label(c, "Style " + std::to_string(style), 6, y + 8);
            Label(c, inactive ? "inactive" : "active", 6, y + 24);
            for (int t = 0; t < 6; ++t) {
                // The theme colours are worked out for each column from the default colours.
                // EffectiveColors then picks the active or inactive set.
                const frame::ThemeColors theme =
                    frame::ApplyThemeRules({}, t, frame::kDefaultColorFrom, frame::kDefaultColorTo, {});
                const frame::ThemeColors eff = frame::EffectiveColors(theme, !inactive);
                // Look 1 needs ten more pixels of bar.
                Cell(c, kGridLeft + t * kStepX, y, Look(style, eff, kCellW, style == 1 ? kCellH + 4 : kCellH, "薪酬"));
            }
        }

    // The program's own frame: dark &H404040, light &HFFFFFF, no maximize button.
    const frame::ThemeColors program{0x404040, 0xFFFFFF};
    int y = kExtrasTop;
    Label(c, "program frame: normal, close hot, minimize pressed", 6, y - 14);
    // The look has style 5 with the maximize button off, as on the program's window.
    const FrameLook main = Look(5, program, 260, 90, "工资计算器", {true, false, true});
    Cell(c, 6, y, main);
    // The second copy repaints the close button hot and minimize pressed over the plain bar.
    Cell(c, 276, y, main, [&](gfx::Canvas& sc) {
        frame::DrawCaptionBtn(sc, main, frame::kSlotClose, frame::ButtonLook::Hot, main.dark);
        frame::DrawCaptionBtn(sc, main, frame::kSlotMin, frame::ButtonLook::Pressed, main.dark);
    });
    Label(c, "a cut caption; IconSize 24", 546, y - 14);
    Cell(c, 546, y, Look(5, program, 150, 90, "操作步骤及相关说明与帮助", {true, false, false}));
    // This cell uses style 0, theme 0 and a 24-pixel icon, so the bar height follows the larger
    // icon.
    Cell(c, 706, y, Look(0, frame::ApplyThemeRules({}, 0, 0, 0, {}), 200, 90, "IconSize 24", {true, true, true}, 24));

    // The system menu as the program's window shows it, and a tooltip.
    frame::FrameModel model;
    // The model gets the same no-maximize setting as the program frame. Only entries that are both
    // visible and existing go into the popup.
    model.props().max_button = false;
    model.ChooseCaptions("Chinese");
    std::vector<forms::PopupItem> items;
    for (const frame::MenuEntry& m : model.menu())
        if (m.visible && m.exists) items.push_back({m.caption, m.enabled, m.checked, true, m.is_default});
    y += 100;
    Label(c, "system menu (Chinese), item 3 lit; tooltip", 6, y);
    // The translate moves the menu's origin to its spot; save and restore undo it before the
    // tooltip.
    c.save();
    c.translate(6, y + 16);
    forms::PaintPopupMenu(c, items, 1);
    c.restore();
    // The tooltip text is the model's tooltip for the close button, sized by SizeFor before
    // painting.
    const std::string tip = model.Tooltips()[frame::kSlotClose];
    c.save();
    c.translate(260, y + 16);
    forms::ToolTip::PaintTip(c, tip, forms::ToolTip::SizeFor(tip));
    c.restore();
    Label(c, "the program icon at 16, 24, 32, 48, 64", 360, y);
    int x = 360;
    // Icons are placed left to right with a 12-pixel gap after each.
    for (int s : frame::kIconSizes) {
        c.draw_bitmap(*frame::ProgramIcon(s), {x, y + 16});
        x += s + 12;
    }
    // The small sizes enlarged, to check their pixels.
    x += 8;
    // The enlarged copies are 16 at 4x (64), 24 at 4x (96) and 32 at 2x (64), 10 pixels apart.
    for (auto [s, zoom] : {std::pair{16, 4}, {24, 4}, {32, 2}}) {
        c.draw_bitmap(*frame::ProgramIcon(s), {0, 0, s, s}, {x, y + 16, s * zoom, s * zoom});
        x += s * zoom + 10;
    }
}

gallery::Page FramesPage() {
    gallery::Page p;
    p.name = "frames";
    p.title = "窗体外框 kzForms";
    p.order = 45;
    // The page is 55 pixels taller than the drawing, to hold the frame's bar above it.
    p.size = {kPageW, kPageH + 55};
    p.build = [](gallery::PageContext& ctx) {
        frame::RegisterKzForms(ctx.factory);
        forms::ControlDesign f = gallery::Placed("kzForms", "kzForms1", {0, 0, kPageW, kPageH + 55});
        // The live frame uses style 5 with custom theme 5 and the same dark and light colours as
        // the program frame drawn in the extras.
        f.settings.set("ThemeColor", std::int64_t{5});
        f.settings.set("Style", std::int64_t{5});
        f.settings.set("BorderStyle", std::int64_t{0});
        f.settings.set("MaxButton", false);
        f.settings.set("ColorFrom", forms::OleColor{0x404040});
        f.settings.set("ColorTo", forms::OleColor{0xFFFFFF});
        auto* kz = gallery::AddControlAs<frame::KzForms>(ctx, f);
        if (kz) kz->SetIcon(frame::ProgramIcon(16));
        // Twenty pixels below the bar, where the frame keeps what it holds.
        forms::ControlDesign d = gallery::Placed("PictureBox", "Canvas", {4, 51, kPageW - 8, kPageH});
        d.container = "kzForms1";
        d.settings.set("BorderStyle", std::int64_t(0));
        if (auto* box = gallery::AddControlAs<forms::PictureBox>(ctx, d))
            box->SetPainter([](gfx::Canvas& c, gfx::Rect) { DrawPage(c); });
    };
    return p;
}

}  // namespace

KES_GALLERY_PAGE(FramesPage);
