/*
 * Turns a control's caption into an accessible name by trimming edge blanks and tabs and dropping
 * blanks or dot runs that only space letters apart; g_change_listener holds the object told of
 * window changes, null while none is set.
 */
#include "platform/accessibility/accessible.h"

#include "platform/accessibility/notify.h"

namespace kes::a11y {

ChangeListener* g_change_listener = nullptr;

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAsciiWordChar(unsigned char c) { return c < 0x80 && !IsBlank(static_cast<char>(c)); }
}  // namespace

std::string CaptionAsName(std::string_view caption) {
    while (!caption.empty() && IsBlank(caption.front())) caption.remove_prefix(1);
    while (!caption.empty() && IsBlank(caption.back())) caption.remove_suffix(1);
    std::string out;
    for (std::size_t i = 0; i < caption.size();) {
        if (caption[i] == '.') {
            // Dots between two Chinese letters only space them out ("法定工作...天数").
            std::size_t end = i;
            while (end < caption.size() && caption[end] == '.') ++end;
            // A dot run is dropped only between two non-ASCII bytes: "工作...天数" gives "工作天数", while
            // "Save..." keeps its dots.
            const bool spacer = !out.empty() && static_cast<unsigned char>(out.back()) >= 0x80 &&
                                end < caption.size() && static_cast<unsigned char>(caption[end]) >= 0x80;
            if (spacer) {
                i = end;
                continue;
            }
        }
        if (!IsBlank(caption[i])) {
            out += caption[i++];
            continue;
        }
        std::size_t end = i;
        while (end < caption.size() && IsBlank(caption[end])) ++end;
        // Blanks between two Latin words separate them; any other blanks only space letters out.
        const bool words = !out.empty() && IsAsciiWordChar(static_cast<unsigned char>(out.back())) &&
                           IsAsciiWordChar(static_cast<unsigned char>(caption[end]));
        if (words) out += ' ';
        i = end;
    }
    return out;
}

}  // namespace kes::a11y
