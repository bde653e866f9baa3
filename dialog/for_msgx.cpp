/*
 * Runs each message through one dialog that is loaded for it. dwMessageBox calls Prepare, which
 * loads the design when no window exists, fills in the text and title, then shows and centres the
 * buttons the flags select. After the modal show ends, the dialog is unloaded. The free functions
 * turn flags into captions, captions into results and widths into left edges. result_ outlives
 * every load, so a show closed without a press returns the last press's result.
 */
#include "dialog/for_msgx.h"

#include <array>

#include "dialog/dialog_pictures.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/ui/desktop.h"
#include "widgets/button/kzbutton.h"
#include "widgets/frame/kzforms.h"

namespace kes::dialog {

namespace {

// In twips: the top edge of the buttons and the space between neighbouring buttons.
constexpr float kButtonTop = 1680;
constexpr float kButtonGap = 120;

// The style values a flags value may carry besides its buttons code.
constexpr std::array<std::int32_t, 4> kStyles = {16, 32, 48, 64};

}  // namespace

// A value within 16 above a style loses that style: 36 gives 4, which is Yes/No/Cancel. A value
// below 16, or 80 and above, comes back unchanged.
std::int32_t ButtonsCode(std::int32_t flags) {
    for (std::int32_t style : kStyles)
        if (flags >= style && flags < style + 16) return flags - style;
    return flags;
}

std::vector<std::string> CaptionsFor(std::int32_t buttons_code) {
    switch (buttons_code) {
        case 0: return {"OK"};
        case 1: return {"OK", "Cancel"};
        case 2: return {"OK", "Ignore"};
        case 3: return {"Yes", "No"};
        case 4: return {"Yes", "No", "Cancel"};
        default: return {};
    }
}

std::vector<float> ButtonLefts(const std::vector<float>& widths, float window_width) {
    std::vector<float> lefts;
    // Returning early keeps widths.size() - 1 from wrapping below zero.
    if (widths.empty()) return lefts;
    float total = 0;
    for (float w : widths) total += w;
    // Half the space left after the buttons and their gaps. Widths of 1,215 and 1,215 in 4,800
    // twips give (4,800 − 2,430 − 120) / 2 = 1,125, and then 2,460.
    float left = (window_width - total - kButtonGap * static_cast<float>(widths.size() - 1)) / 2;
    for (float w : widths) {
        lefts.push_back(left);
        left = left + w + kButtonGap;
    }
    return lefts;
}

std::int32_t ResultOf(std::string_view caption) {
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 5> kResults = {{{"OK", kResultOK},
                                                                                           {"Cancel", kResultCancel},
                                                                                           {"Ignore", kResultIgnore},
                                                                                           {"Yes", kResultYes},
                                                                                           {"No", kResultNo}}};
    for (const auto& [text, result] : kResults)
        if (caption == text) return result;
    return kResultNone;
}

// result_ starts from the kept result, so a first message closed through its frame returns it.
ForMsgx::ForMsgx(ui::Desktop& desktop, std::int32_t kept_result)
    : desktop_(desktop), factory_(forms::ControlFactory::WithBuiltins()), result_(kept_result) {
    // The design's buttons and frame are created through these registrations, so they have to come
    // before any Load.
    button::RegisterKzButton(factory_);
    frame::RegisterKzForms(factory_);
}

ForMsgx::~ForMsgx() { Unload(); }

services::Status ForMsgx::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForMsgxDesign(), owner);
    // A click on any button of the cmdButton array arrives with that button's index.
    form_->On("cmdButton", forms::kClick, [this](int index) { ButtonClick(index); });
    // What the window was given goes with its controls, however it is closed.
    form_->On("ForMsgx", forms::kUnload, [this] { parts_ = {}; });
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the message dialog's design"); !loaded)
        return loaded;
    // The program's icon, in the title bar and on the desktop, and the frame as every message has it.
    if (auto* kz = frame::GiveProgramIcon(*form_)) {
        kz->SetMaxButton(false);
        kz->SetMinButton(false);
        kz->SetBorderStyle(0);
        kz->SetStyle(5);
    }
    forms::PartFinder find(*form_);
    std::array<forms::Image*, 9> images{};
    // Image1 to Image9 take picture cells 0 to 8 in that order.
    for (std::size_t i = 0; i < images.size(); ++i) find(images[i], "Image" + std::to_string(i + 1));
    find(parts_.text, "lbText");
    find(parts_.buttons, "cmdButton");
    // When a part is not found, the load ends here with Done's status, before any picture or
    // button is touched.
    if (services::Status found = find.Done("kestrane: the message dialog's design"); !found) return found;
    for (std::size_t i = 0; i < images.size(); ++i) images[i]->SetPicture(PictureCell(static_cast<int>(i)));
    // Every button starts hidden; Prepare shows only the ones it gives a caption.
    for (button::KzButton* b : parts_.buttons) b->SetVisible(false);
    return services::Status::success();
}

// The dialog may be answered from inside one of its own buttons' events.
void ForMsgx::Unload() { forms::ReleaseWindow(desktop_, form_); }

forms::Form* ForMsgx::Prepare(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner) {
    buttons_code_ = ButtonsCode(flags);
    // Loads again after an unload, when there is no form or no window.
    if (!form_ || !form_->hwnd())
        if (!Load(owner)) return nullptr;
    parts_.text->SetCaption(text);
    form_->SetCaption(std::string(title));
    // An alert: a screen reader reads its title and then its text, from the label, once.
    form_->SetAccessibleRole(a11y::Role::Alert);
    const std::vector<std::string> captions = CaptionsFor(buttons_code_);
    std::vector<forms::Control*> shown;
    std::vector<float> widths;
    // At most three buttons get captions; an unknown code shows and places none.
    for (std::size_t i = 0; i < captions.size() && i < parts_.buttons.size(); ++i) {
        button::KzButton* b = parts_.buttons[i];
        b->SetCaption(captions[i]);
        b->SetVisible(true);
        shown.push_back(b);
        widths.push_back(static_cast<float>(b->Width()));
    }
    // Centred against the design's client width, in twips.
    const std::vector<float> lefts = ButtonLefts(widths, static_cast<float>(form_->Design().client_width));
    for (std::size_t k = 0; k < shown.size(); ++k) shown[k]->Move(lefts[k], kButtonTop);
    return form_.get();
}

std::int32_t ForMsgx::dwMessageBox(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner) {
    forms::Form* form = Prepare(text, flags, title, owner);
    if (!form) return kResultNone;
    form->ShowModal(owner);
    // Read before Unload; result_ keeps this value for the next call.
    const std::int32_t result = result_;
    Unload();
    return result;
}

void ForMsgx::ButtonClick(int index) {
    // Ignores a click that comes after the unload or carries an index beyond the three buttons.
    if (!form_ || index < 0 || static_cast<std::size_t>(index) >= parts_.buttons.size()) return;
    button::KzButton* b = parts_.buttons[static_cast<std::size_t>(index)];
    if (!b) return;
    // A caption that ResultOf does not know leaves the last result in place.
    if (const std::int32_t r = ResultOf(b->Caption()); r != kResultNone) result_ = r;
    form_->Hide();
}

}  // namespace kes::dialog
