// ForMsgx: the program's own modal message dialog. Every notice, warning and the about text
// goes through it (see show_message.h): a text, up to three buttons centred under it, a block
// of small pictures on the left, the program's frame around it. It is loaded for each message
// and unloaded again when the user has answered; the answer it keeps lives on between calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/services/status.h"
#include "platform/ui/message.h"

namespace kes::ui {
class Desktop;
}
namespace kes::forms {
class Label;
}
namespace kes::button {
class KzButton;
}

namespace kes::dialog {

// What a press of a button returns, by its caption.
enum MessageResult : std::int32_t {
    kResultNone = 0,
    kResultOK = 1,
    kResultCancel = 2,
    kResultIgnore = 3,
    kResultYes = 4,
    kResultNo = 5,
};

// The buttons code of a flags value: the style part (16, 32, 48 or 64) is dropped.
std::int32_t ButtonsCode(std::int32_t flags);
// The captions the buttons code puts on cmdButton(0), (1), (2); none for an unknown code.
std::vector<std::string> CaptionsFor(std::int32_t buttons_code);
// The left edges, in twips, of buttons of these widths centred in a window `window_width`
// twips wide with 120 twips between them; single precision, the half twip kept.
std::vector<float> ButtonLefts(const std::vector<float>& widths, float window_width);
// The result a button with this caption gives (exact, case-sensitive); 0 for another caption.
std::int32_t ResultOf(std::string_view caption);

// The dialog's design: the window, the text, the three buttons and the nine pictures.
forms::FormDesign ForMsgxDesign();

class ForMsgx {
public:
    // `kept_result`: what the last press answered, for a call closed through the frame to return.
    explicit ForMsgx(ui::Desktop& desktop, std::int32_t kept_result = kResultNone);
    ~ForMsgx();
    ForMsgx(const ForMsgx&) = delete;
    ForMsgx& operator=(const ForMsgx&) = delete;

    ui::Desktop& desktop() const { return desktop_; }

    // Shows `text` with the buttons the flags select, titled `title`, modally over `owner`
    // (0: none, centred on the screen), and returns the result of the button pressed, or the
    // one kept from the last press when the dialog was closed through its frame.
    std::int32_t dwMessageBox(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner);

    // The steps before the modal show: loads the dialog and fills it. The gallery pictures it
    // this way; dwMessageBox goes on to show it. nullptr when the dialog's design does not load
    // (said on the error output); no message shows then, and the result is kResultNone.
    forms::Form* Prepare(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner);
    // Unloads the dialog (nothing when it is not loaded).
    void Unload();
    // The dialog while it is loaded; nullptr otherwise.
    forms::Form* LoadedForm() const { return form_.get(); }

private:
    // The controls each message fills, found once the dialog is loaded and forgotten as it goes.
    struct Parts {
        forms::Label* text = nullptr;                // lbText
        std::array<button::KzButton*, 3> buttons{};  // cmdButton(i)
    };
    services::Status Load(ui::Hwnd owner);
    void ButtonClick(int index);

    ui::Desktop& desktop_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    Parts parts_;
    std::int32_t result_ = kResultNone;
    std::int32_t buttons_code_ = 0;
};

}  // namespace kes::dialog
