/*
 * Checks a settings store one entry at a time, after first returning any parse failure the store
 * reports. Each section/key pair goes to the rule for its kind: a check box that takes only "0" or
 * "1", a tax table name, the special-deductions text, a plan setting, or the field a start-up key
 * is bound to. The field rules run the value through Holdable, which feeds each character to the
 * numeric key filter, writes the text into the field, applies the field's change rule and accepts
 * the value only if the text comes back unchanged. The first failing entry ends the check, and the
 * message names it as section/key=text.
 */
#include "tools/kestrane-drive/settings_check.h"

#include <string>
#include <string_view>

#include "app/for_main.h"
#include "calc/entry_rules.h"
#include "calc/fields.h"
#include "calc/memory_window.h"
#include "calc/pay_engine.h"
#include "calc/plan_settings.h"
#include "calc/policy.h"
#include "calc/tax_year.h"
#include "platform/services/settings_store.h"

namespace kes::drive {

namespace {

bool Holdable(calc::ControlId field, const std::string& text) {
    // The sign and exponent marks of the result texts ("-1.5E+07").
    constexpr std::string_view kResultMarks = "-+E";
    // Each call gets its own window and engine, so no value checked earlier can affect this one.
    // The engine is attached before any text is written.
    calc::MemoryWindow window;
    calc::PayEngine engine(window);
    window.attach(&engine);
    for (const char c : text) {
        // A pasted result such as "-1.5E+07" is judged only by its other characters, because these
        // marks never pass the key filter.
        if (kResultMarks.find(c) != std::string_view::npos) continue;
        // A zero from the filter means the key would be refused. One refused character rejects the
        // whole text.
        if (calc::KeyFilter(window, static_cast<unsigned char>(c), calc::kNumericKeys, false) == 0) return false;
    }
    window.set_text(field, text);
    // Writing the text a field already has raises no change; the rule is applied all the same.
    engine.change(field);
    // If the change rule rewrites the text in any way, the value is one the field could not keep.
    return window.text(field) == text;
}

}  // namespace

services::Status CheckSettings(const services::SettingsStore& store) {
    using services::Status;
    if (Status parsed = store.check(); !parsed) return parsed;
    for (const services::SettingEntry& e : store.entries()) {
        const std::string where = e.section + "/" + e.key + "=" + e.text;
        if (e.section == calc::kPayRecordGroup && e.key == calc::kCheckJiKey) {
            if (e.text != "0" && e.text != "1") return Status::failure("the check box cannot hold " + where);
            continue;
        }
        if (e.section == calc::kPolicyGroup && e.key == app::kTaxTableKey) {
            if (!calc::parse_tax_table(e.text)) return Status::failure("no tax table is called " + where);
            continue;
        }
        if (e.section == calc::kPolicyGroup && e.key == app::kSpecialKey) {
            // The special deductions' field takes what a policy field takes.
            if (!Holdable(calc::TextZhenCe(0), e.text))
                return Status::failure("TextZhuanXiang cannot hold the stored " + where);
            continue;
        }
        if (e.section == calc::kPlanGroup) {
            // The plan reads back every figure it writes.
            calc::PlanChoices plan;
            if (!calc::ReadPlanSetting(plan, e.key, e.text))
                return Status::failure("the year plan cannot hold " + where);
            continue;
        }
        const calc::SettingKey* kept = nullptr;
        for (const calc::SettingKey& k : calc::start_up_keys())
            if (e.section == k.section && e.key == k.key) kept = &k;
        // Any key outside the groups handled above that is not a start-up key fails the whole
        // check.
        if (!kept) return Status::failure("the program keeps no setting " + where);
        if (!Holdable(kept->field, e.text))
            return Status::failure(calc::control_name(kept->field) + " cannot hold the stored " + where);
    }
    return Status::success();
}

}  // namespace kes::drive
