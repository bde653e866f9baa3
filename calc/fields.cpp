/*
 * Holds one table of the main window's controls and derives from it every list and lookup the
 * engine uses: field counts, flat slot numbers, roles, names and the settings keys. The table's
 * order must match the Group enum's, since info indexes it by enum value, and a static_assert
 * checks this at compile time. The derived lists are built on the first call inside function-local
 * statics and then shared, so every later call returns the same vector. Slots number the fields in
 * table order: PerMes 0 to 11, JiaBan 12 to 23, PerJia 24 to 30, ComJia 31 to 37, Finall 38 to 47,
 * ZhenCe 48 to 53, XiShus 54 to 63 and TextOld 64.
 */
#include "calc/fields.h"

#include <iterator>
#include <span>

namespace kes::calc {

namespace {

// The results of each array, in the order a refusal empties them; every other field is typed.
constexpr int kPerMesResults[] = {10, 11};
constexpr int kJiaBanResults[] = {1, 5, 9, 2, 6, 10, 3, 7, 11};  // rates, net rates, pay
constexpr int kPerJiaResults[] = {0, 1, 2, 3, 5, 6};
constexpr int kComJiaResults[] = {0, 1, 2, 3, 4, 5, 6};
constexpr int kFinallResults[] = {0, 3, 4, 6, 7, 8, 9};

struct GroupInfo {
    Group group;
    const char* name;
    int count;  // fields of the group: 1 for TextOld, 0 for the other single controls
    // These are indices within the group, not slots; each must be below count, because field_index
    // writes roles through them without a range check.
    std::span<const int> results;
};

// The one table of the window's controls: the enum's order, design names, sizes and roles.
constexpr GroupInfo kGroups[] = {
    {Group::PerMes, "TextPerMes", 12, kPerMesResults},
    {Group::JiaBan, "TextJiaBan", 12, kJiaBanResults},
    {Group::PerJia, "TextPerJia", 7, kPerJiaResults},
    {Group::ComJia, "TextComJia", 7, kComJiaResults},
    {Group::Finall, "TextFinall", 10, kFinallResults},
    {Group::ZhenCe, "TextZhenCe", 6, {}},
    {Group::XiShus, "TextXiShus", 10, {}},
    {Group::Old, "TextOld", 1, {}},
    {Group::CheckOld, "CheckOld", 0, {}},
    {Group::CheckJi, "CheckJi", 0, {}},
    {Group::Label37, "Label37", 0, {}},
    {Group::ComSave, "ComSave", 0, {}},
};

constexpr bool InEnumOrder() {
    for (std::size_t g = 0; g < std::size(kGroups); ++g)
        if (static_cast<std::size_t>(kGroups[g].group) != g) return false;
    return true;
}
static_assert(InEnumOrder(), "kGroups is indexed by Group");

// There is no range check: this is valid for every Group because the table holds one entry per
// enumerator, in order.
const GroupInfo& info(Group g) { return kGroups[static_cast<int>(g)]; }

// Each field's place in all_fields and its role, worked out once from the table.
struct FieldIndex {
    int start[std::size(kGroups)] = {};
    std::vector<Role> roles;
};

// For TextFinall(3), Finall starts at 38, after 12, 12, 7 and 7 fields, so its slot is 41; 3
// appears in kFinallResults, so roles[41] is Result.
const FieldIndex& field_index() {
    static const FieldIndex index = [] {
        FieldIndex x;
        for (const GroupInfo& g : kGroups) {
            x.start[static_cast<int>(g.group)] = static_cast<int>(x.roles.size());
            // Every field starts as Input, and only the listed result indices are then turned to
            // Result.
            x.roles.insert(x.roles.end(), static_cast<std::size_t>(g.count), Role::Input);
            for (const int i : g.results)
                x.roles[static_cast<std::size_t>(x.start[static_cast<int>(g.group)] + i)] = Role::Result;
        }
        return x;
    }();
    return index;
}

}  // namespace

std::string_view group_name(Group group) { return info(group).name; }

bool is_array(Group group) { return info(group).count > 1; }

int field_count(Group group) { return info(group).count; }

bool is_field(ControlId id) {
    const int count = field_count(id.group);
    // A count of 0 rules out the single non-field controls at any index, and TextOld passes only
    // at index 0.
    return count > 0 && id.index >= 0 && id.index < count;
}

int field_slot(ControlId id) {
    if (!is_field(id)) return -1;
    return field_index().start[static_cast<int>(id.group)] + id.index;
}

std::string control_name(ControlId id) {
    const GroupInfo& g = info(id.group);
    // TextOld and the other single controls have a bare name only at index 0; any other index
    // gives "?".
    if (!is_array(id.group)) return id.index == 0 ? g.name : "?";
    if (id.index < 0 || id.index >= g.count) return "?";
    return std::string(g.name) + "(" + std::to_string(id.index) + ")";
}

std::optional<ControlId> control_named(std::string_view name, int index) {
    for (const GroupInfo& g : kGroups) {
        if (name != g.name) continue;
        // Arrays take an index in range and single controls take only -1; since each name occurs
        // once in the table, a misfit ends the search with nullopt.
        const bool fits = is_array(g.group) ? index >= 0 && index < g.count : index == -1;
        if (!fits) return std::nullopt;
        return ControlId{g.group, is_array(g.group) ? index : 0};
    }
    return std::nullopt;
}

Role field_role(ControlId field) {
    const int slot = field_slot(field);
    // A control that is no field reads as Input rather than failing.
    return slot < 0 ? Role::Input : field_index().roles[static_cast<std::size_t>(slot)];
}

const std::vector<Group>& field_groups() {
    static const std::vector<Group> groups = [] {
        std::vector<Group> list;
        for (const GroupInfo& g : kGroups)
            if (g.count > 0) list.push_back(g.group);
        return list;
    }();
    return groups;
}

const std::vector<ControlId>& all_fields() {
    static const std::vector<ControlId> fields = [] {
        std::vector<ControlId> list;
        for (const GroupInfo& g : kGroups) {
            for (int i = 0; i < g.count; ++i) list.push_back({g.group, i});
        }
        return list;
    }();
    return fields;
}

const std::vector<ControlId>& all_controls() {
    static const std::vector<ControlId> controls = [] {
        std::vector<ControlId> list = all_fields();
        for (const GroupInfo& g : kGroups)
            if (g.count == 0) list.push_back({g.group, 0});
        return list;
    }();
    return controls;
}

const std::vector<ControlId>& result_fields() {
    static const std::vector<ControlId> fields = [] {
        std::vector<ControlId> list;
        // The order is the table's, then each group's own list, so TextPerMes(10) and
        // TextPerMes(11) come first, followed by TextJiaBan(1), (5), (9) and so on.
        for (const GroupInfo& g : kGroups)
            for (const int i : g.results) list.push_back({g.group, i});
        return list;
    }();
    return fields;
}

const std::vector<SettingKey>& pay_record_keys() {
    // Fourteen keys, each with the text its field takes when the store has none; ShouRu alone
    // defaults to a nonzero wage.
    static const std::vector<SettingKey> keys = {
        {kPayRecordGroup, "ShouRu", TextPerMes(0), "5600"}, {kPayRecordGroup, "NianDu", TextPerMes(1), "0"},
        {kPayRecordGroup, "JiaoTong", TextPerMes(2), "0"},  {kPayRecordGroup, "YongCan", TextPerMes(3), "0"},
        {kPayRecordGroup, "FuLi", TextPerMes(4), "0"},      {kPayRecordGroup, "BanZhi", TextPerMes(5), "0"},
        {kPayRecordGroup, "YueDu", TextPerMes(6), "0"},     {kPayRecordGroup, "QuanQin", TextPerMes(7), "0"},
        {kPayRecordGroup, "Others", TextPerMes(8), "0"},    {kPayRecordGroup, "KouChu", TextPerMes(9), "0"},
        {kPayRecordGroup, "Otherx", TextPerJia(4), "0"},    {kPayRecordGroup, "TiaoZhengA", TextFinall(1), "0"},
        {kPayRecordGroup, "TiAn", TextFinall(2), "0"},      {kPayRecordGroup, "TiaoZhengB", TextFinall(5), "0"},
    };
    return keys;
}

const std::vector<SettingKey>& start_up_keys() {
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> list = pay_record_keys();
        // The XiShus keys list index 4 last, after 9, so their load order differs from their index
        // order; together with the 14 pay keys this makes 30.
        const std::vector<SettingKey> policy = {
            {kPolicyGroup, "GongJijing", TextZhenCe(0), "9800"},
            {kPolicyGroup, "YangLaoUp", TextZhenCe(1), "9711"},
            {kPolicyGroup, "YangLaoDown", TextZhenCe(2), "2639"},
            {kPolicyGroup, "ShuiShou", TextZhenCe(3), "2000"},
            {kPolicyGroup, "GongZuoTianShu", TextZhenCe(4), "21.75"},
            {kPolicyGroup, "ZuiDiGongZi", TextZhenCe(5), "1200"},
            {kRatesGroup, "PerYanglao", TextXiShus(0), "8"},
            {kRatesGroup, "PerYiliao", TextXiShus(1), "2"},
            {kRatesGroup, "PerShiye", TextXiShus(2), "1"},
            {kRatesGroup, "PerGongji", TextXiShus(3), "12"},
            {kRatesGroup, "ComYanglao", TextXiShus(5), "20"},
            {kRatesGroup, "ComYiliao", TextXiShus(6), "9.2"},
            {kRatesGroup, "ComShiye", TextXiShus(7), "2"},
            {kRatesGroup, "ComGongji", TextXiShus(8), "12"},
            {kRatesGroup, "ComGongShang", TextXiShus(9), "0.6"},
            {kRatesGroup, "ComShenyu", TextXiShus(4), "0.9"},
        };
        list.insert(list.end(), policy.begin(), policy.end());
        return list;
    }();
    return keys;
}

std::vector<std::string> settings_groups() {
    std::vector<std::string> groups;
    // Only a change from the previous key's section adds a group, so a section is listed once only
    // while start_up_keys keeps its keys together.
    for (const SettingKey& k : start_up_keys())
        if (groups.empty() || groups.back() != k.section) groups.push_back(k.section);
    return groups;
}

}  // namespace kes::calc
