// The dialog page: the program's message dialog with each buttons code, the about text, a text
// too long for it, and a title. Each dialog is prepared as ShowMessage prepares it, pictured,
// and unloaded again; the pictures are laid out on the page. In a window, the buttons under
// them open each kind over the page for real.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dialog/for_msgx.h"
#include "dialog/show_message.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/desktop.h"
#include "tools/kestrane-gallery/page.h"
#include "widgets/button/kzbutton.h"

namespace {

// Nine kinds in three columns make three rows. The page is 3*350+10 = 1060 wide and 3*180+50 = 590
// tall, leaving room under the grid for the buttons.
constexpr int kColumns = 3;
constexpr int kKinds = 9;
constexpr int kCellWidth = 350, kCellHeight = 180;

// label is the caption drawn above each picture. text, flags and title go unchanged both to
// Prepare for the picture and to ShowMessage for the live dialog.
struct Shown {
    const char* label;
    const char* text;
    std::int32_t flags;
    const char* title;
};

const Shown kShown[kKinds] = {
    {"buttons code 0 (flags 16)", "软件已在运行...", 16, "提示"},
    {"buttons code 1", "是否保存当前的政策参数?", 1, "提示"},
    {"buttons code 2", "工资低于当地最低工资标准。", 2, "限制提示"},
    {"buttons code 3", "是否恢复默认值?", 3, "提示"},
    {"buttons code 4", "是否保存本月工资记录?", 4, "错误提示"},
    {"unknown code 9: no button", "只能用关闭按钮关闭。", 9, "提示"},
    {"the about text", "工资计算器 5.0\n2010年工资、社会保险、住房公积金与个人所得税\nKestrane", 0, "关于软件"},
    {"a text cut at the label's bottom",
     "第一行\n第二行\n第三行\n第四行\n第五行\n第六行: below the label, not shown\n第七行", 0, "提示"},
    {"a long title", "标题很长的对话框。", 0, "一个很长很长的标题，用来看看标题栏怎样处理它"},
};

kes::gallery::Page DialogPage() {
    kes::gallery::Page p;
    p.name = "dialog";
    p.title = "Message dialog";
    p.order = 60;
    p.size = {kColumns * kCellWidth + 10, 3 * kCellHeight + 50};
    p.build = [](kes::gallery::PageContext& ctx) {
        int i = 0;
        for (const Shown& s : kShown) {
            // The entry index picks the cell. For example, i = 4 gives column 1, row 1, so x = 360
            // and y = 186.
            const int x = 10 + (i % kColumns) * kCellWidth, y = 6 + (i / kColumns) * kCellHeight;
            auto picture = std::make_shared<kes::gfx::Surface>();
            {
                // The braces end the dialog's life right after Unload, before the next entry is
                // prepared.
                kes::dialog::ForMsgx dialog(ctx.desktop);
                // If Prepare returns null, picture stays a default Surface, and its width and
                // height still size the box below.
                if (kes::forms::Form* f = dialog.Prepare(s.text, s.flags, s.title, 0)) {
                    f->Show();
                    *picture = f->Picture();
                }
                // Unload runs whether or not Prepare produced a form.
                dialog.Unload();
            }
            kes::forms::ControlDesign caption =
                kes::gallery::Placed("Label", "Caption" + std::to_string(i), {x, y, kCellWidth - 10, 14});
            caption.settings.set("Caption", std::string(s.label));
            caption.settings.set("BackStyle", std::int64_t{0});
            kes::gallery::AddControl(ctx, caption);
            kes::forms::ControlDesign box = kes::gallery::Placed("PictureBox", "Dialog" + std::to_string(i),
                                                                 {x, y + 16, picture->width(), picture->height()});
            box.settings.set("BorderStyle", std::int64_t{0});
            if (auto* b = kes::gallery::AddControlAs<kes::forms::PictureBox>(ctx, box)) b->SetPicture(picture);
            ++i;
        }
        // The kzbutton kind is registered before the buttons that use it are added.
        kes::button::RegisterKzButton(ctx.factory);
        // After the loop, i equals the number of entries (9). The buttons step 116 pixels, so the
        // last starts at x = 10 + 8*116 = 938.
        for (int k = 0; k < i; ++k) {
            kes::forms::ControlDesign open =
                kes::gallery::Placed("kzbutton", "Open", {10 + k * 116, 3 * kCellHeight + 14, 110, 25}, k);
            // All buttons share the name "Open" and differ only by index, which the Click handler
            // receives as k and uses to pick kShown[k].
            open.index = k;
            open.settings.set("Caption", "Open " + std::to_string(k + 1));
            open.settings.set("ButtonStyle", std::int64_t{5});
            open.settings.set("BackColor", kes::forms::OleColor{0x404040});
            open.settings.set("ForeColor", kes::forms::OleColor{0xFFFFFF});
            kes::gallery::AddControl(ctx, open);
        }
        // The form is captured by reference, and its hwnd becomes the owner passed to ShowMessage.
        ctx.form.On("Open", kes::forms::kClick, [&form = ctx.form](int k) {
            const Shown& s = kShown[k];
            // What the user answered, for whoever drives the window (the real-window test).
            std::printf("result %d\n", kes::dialog::ShowMessage(s.text, s.flags, s.title, form.hwnd()));
            // The flush puts each result line out at once rather than when the buffer fills.
            std::fflush(stdout);
        });
    };
    return p;
}

}  // namespace

KES_GALLERY_PAGE(DialogPage);
