/*
 * Turns the check box's settings into property-bag keys and back. The host's display name and
 * ambient font supply the default caption and font. Both reading and writing rebuild those
 * defaults first, so a key equal to its default is left out on write and comes back from the same
 * default on read.
 */
#include "widgets/fields/check_settings.h"

namespace kes::fields {

CheckSettings DefaultCheckSettings(const CheckHostDefaults& host) {
    CheckSettings s;
    s.caption = std::string(host.display_name);
    s.font = host.ambient_font;
    return s;
}

// d supplies each key's fallback; every field of s is overwritten, so the plain struct defaults of
// s never survive.
CheckSettings ReadCheckSettings(const forms::PropertyBag& bag, const CheckHostDefaults& host) {
    const CheckSettings d = DefaultCheckSettings(host);
    CheckSettings s;
    s.value = bag.read_int32("Value", d.value);
    s.caption = bag.read_string("Caption", d.caption);
    s.enabled = bag.read_bool("Enabled", d.enabled);
    s.font = bag.read_font("Font", d.font);
    s.back_color = bag.read_color("BackColor", d.back_color);
    s.fore_color = bag.read_color("ForeColor", d.fore_color);
    return s;
}

void WriteCheckSettings(forms::PropertyBag& bag, const CheckSettings& s, const CheckHostDefaults& host) {
    const CheckSettings d = DefaultCheckSettings(host);
    // Font goes first on write, ahead of Value, though it is read fifth.
    bag.write_font("Font", s.font, d.font);
    bag.write_int32("Value", s.value, d.value);
    bag.write_string("Caption", s.caption, d.caption);
    bag.write_bool("Enabled", s.enabled, d.enabled);
    bag.write_color("BackColor", s.back_color, d.back_color);
    bag.write_color("ForeColor", s.fore_color, d.fore_color);
}

}  // namespace kes::fields
