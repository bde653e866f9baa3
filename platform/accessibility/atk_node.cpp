#include "platform/accessibility/atk_node.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/desktop.h"

namespace kes::a11y {

namespace {

struct KesNode {
    AtkObject parent;
    NodeData* data;
};
struct KesNodeClass {
    AtkObjectClass parent_class;
};

AtkObject* g_root = nullptr;

NodeData* Data(gpointer object) { return reinterpret_cast<KesNode*>(object)->data; }
Accessible* Describe(gpointer object) {
    const NodeData* d = Data(object);
    return d->bridge && !d->application ? d->bridge->Describe(d->key.hwnd) : nullptr;
}

// ---- AtkObject ------------------------------------------------------------------------

const gchar* GetName(AtkObject* object) {
    NodeData* d = Data(object);
    if (d->bridge) d->name = NodeName(object);
    return d->name.c_str();
}

const gchar* GetDescription(AtkObject* object) {
    static thread_local std::string text;
    text.clear();
    if (const Accessible* a = Describe(object); a && Data(object)->key.part < 0) text = a->AccessibleDescription();
    return text.c_str();
}

AtkObject* GetParent(AtkObject* object) {
    NodeData* d = Data(object);
    if (d->application || !d->bridge) return nullptr;
    return d->bridge->ParentOf(d->key);
}

gint GetNChildren(AtkObject* object) {
    NodeData* d = Data(object);
    if (!d->bridge) return 0;
    return static_cast<gint>(d->bridge->Children(d->application ? nullptr : &d->key).size());
}

AtkObject* RefChild(AtkObject* object, gint i) {
    NodeData* d = Data(object);
    if (!d->bridge || i < 0) return nullptr;
    const std::vector<NodeKey> kids = d->bridge->Children(d->application ? nullptr : &d->key);
    if (static_cast<std::size_t>(i) >= kids.size()) return nullptr;
    AtkObject* child = d->bridge->NodeOf(kids[static_cast<std::size_t>(i)]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
    NodeData* d = Data(object);
    if (!d->bridge || d->application) return -1;
    AtkObject* parent = d->bridge->ParentOf(d->key);
    if (!parent) return -1;
    NodeData* pd = Data(parent);
    const std::vector<NodeKey> kids = d->bridge->Children(pd->application ? nullptr : &pd->key);
    const auto it = std::find(kids.begin(), kids.end(), d->key);
    return it == kids.end() ? -1 : static_cast<gint>(it - kids.begin());
}

AtkRole GetRole(AtkObject* object) {
    NodeData* d = Data(object);
    if (d->application) return ATK_ROLE_APPLICATION;
    const Accessible* a = Describe(object);
    if (!a) return object->role == ATK_ROLE_INVALID ? ATK_ROLE_UNKNOWN : object->role;
    // Remembered for the answers a defunct object still gives.
    object->role = AtkRoleOf(d->key.part < 0 ? a->AccessibleRole() : a->AccessiblePartRole(d->key.part));
    return object->role;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    NodeData* d = Data(object);
    if (!d->bridge) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (d->application) return set;
    const std::uint64_t bits = d->bridge->AtkStates(d->key);
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
        if (bits & (std::uint64_t{1} << s)) atk_state_set_add_state(set, static_cast<AtkStateType>(s));
    return set;
}

AtkAttributeSet* GetAttributes(AtkObject* object) {
    (void)object;
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("toolkit");
    attribute->value = g_strdup("Kestrane");
    return g_slist_append(nullptr, attribute);
}

// ---- AtkComponent ---------------------------------------------------------------------

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    NodeData* d = Data(component);
    if (!d->bridge || d->application) return;
    int ix = 0, iy = 0, iw = 0, ih = 0;
    if (d->bridge->Extents(d->key, &ix, &iy, &iw, &ih, coords == ATK_XY_WINDOW)) {
        *x = ix;
        *y = iy;
        *width = iw;
        *height = ih;
    }
}

gboolean GrabFocus(AtkComponent* component) {
    NodeData* d = Data(component);
    return d->bridge && !d->application && d->bridge->PostFocus(d->key);
}

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
}

// ---- AtkAction ------------------------------------------------------------------------

std::string_view ActionName(gpointer object) {
    const Accessible* a = Describe(object);
    if (!a) return {};
    const int part = Data(object)->key.part;
    return part < 0 ? a->AccessibleAction() : a->AccessiblePartAction(part);
}

gint GetNActions(AtkAction* action) { return ActionName(action).empty() ? 0 : 1; }

const gchar* GetActionName(AtkAction* action, gint i) {
    static thread_local std::string name;
    name = i == 0 ? std::string(ActionName(action)) : std::string();
    return name.empty() ? nullptr : name.c_str();
}

gboolean DoAction(AtkAction* action, gint i) {
    NodeData* d = Data(action);
    return i == 0 && !ActionName(action).empty() && d->bridge->PostAction(d->key);
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetActionName;
    iface->get_localized_name = GetActionName;
    iface->do_action = DoAction;
}

// ---- AtkText and AtkEditableText ------------------------------------------------------

glong CharCount(const std::string& s) { return g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size())); }

gchar* Substring(const std::string& s, glong start, glong end) {
    const glong n = CharCount(s);
    if (end < 0 || end > n) end = n;
    start = std::clamp<glong>(start, 0, end);
    return g_utf8_substring(s.c_str(), start, end);
}

gchar* GetText(AtkText* text, gint start, gint end) { return Substring(NodeText(ATK_OBJECT(text)), start, end); }

gint GetCharacterCount(AtkText* text) { return static_cast<gint>(CharCount(NodeText(ATK_OBJECT(text)))); }

gint GetCaretOffset(AtkText* text) {
    const Accessible* a = Describe(text);
    return a ? a->AccessibleCaret() : 0;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
    const std::string s = NodeText(ATK_OBJECT(text));
    if (offset < 0 || offset >= CharCount(s)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

// A field holds one line of one word: a character is itself, every larger unit the whole text.
gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    const std::string s = NodeText(ATK_OBJECT(text));
    const gint n = static_cast<gint>(CharCount(s));
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) {
        *start = std::clamp(offset, 0, n);
        *end = std::min(*start + 1, n);
    } else {
        *start = 0;
        *end = n;
    }
    return Substring(s, *start, *end);
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    return GetTextAtOffset(
        text, offset, granularity == ATK_TEXT_GRANULARITY_CHAR ? ATK_TEXT_BOUNDARY_CHAR : ATK_TEXT_BOUNDARY_LINE_START,
        start, end);
}

void TextInit(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_string_at_offset = GetStringAtOffset;
}

void SetTextContents(AtkEditableText* text, const gchar* contents) {
    NodeData* d = Data(text);
    if (d->bridge && contents) d->bridge->PostSetText(d->key, contents);
}

// Inserting and deleting type the whole new text, so each goes through the same rules.
void InsertText(AtkEditableText* text, const gchar* piece, gint length, gint* position) {
    NodeData* d = Data(text);
    if (!d->bridge || !piece || !position) return;
    const std::string now = NodeText(ATK_OBJECT(text));
    const glong n = CharCount(now);
    const glong at = std::clamp<glong>(*position, 0, n);
    const std::string inserted = length < 0 ? std::string(piece) : std::string(piece, static_cast<std::size_t>(length));
    gchar* head = Substring(now, 0, at);
    gchar* tail = Substring(now, at, n);
    d->bridge->PostSetText(d->key, std::string(head) + inserted + tail);
    g_free(head);
    g_free(tail);
    *position = static_cast<gint>(at + CharCount(inserted));
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
    NodeData* d = Data(text);
    if (!d->bridge) return;
    const std::string now = NodeText(ATK_OBJECT(text));
    const glong n = CharCount(now);
    gchar* head = Substring(now, 0, std::clamp<glong>(start, 0, n));
    gchar* tail = Substring(now, end < 0 ? n : std::clamp<glong>(end, 0, n), n);
    d->bridge->PostSetText(d->key, std::string(head) + tail);
    g_free(head);
    g_free(tail);
}

void EditableTextInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = SetTextContents;
    iface->insert_text = InsertText;
    iface->delete_text = DeleteText;
}

void WindowInit(AtkWindowIface* iface) { (void)iface; }

// ---- the types ------------------------------------------------------------------------

void NodeFinalize(GObject* object);

void NodeClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_parent = GetParent;
    atk->get_n_children = GetNChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->get_role = GetRole;
    atk->ref_state_set = RefStateSet;
    atk->get_attributes = GetAttributes;
    G_OBJECT_CLASS(klass)->finalize = NodeFinalize;
}

GType g_node_type = 0;

void NodeFinalize(GObject* object) {
    delete Data(object);
    reinterpret_cast<KesNode*>(object)->data = nullptr;
    G_OBJECT_CLASS(g_type_class_peek_parent(g_type_class_peek(g_node_type)))->finalize(object);
}

template <class Iface>
void AddInterface(GType type, GType iface_type, void (*init)(Iface*)) {
    GInterfaceInfo info{};
    info.interface_init = reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(init));
    g_type_add_interface_static(type, iface_type, &info);
}

GType DerivedType(const char* name) {
    GTypeInfo info{};
    info.class_size = sizeof(KesNodeClass);
    info.instance_size = sizeof(KesNode);
    return g_type_register_static(g_node_type, name, &info, GTypeFlags(0));
}

GType TypeOf(NodeKind kind) {
    static GType window = 0, text = 0, action = 0;
    if (!g_node_type) {
        GTypeInfo info{};
        info.class_size = sizeof(KesNodeClass);
        info.class_init = NodeClassInit;
        info.instance_size = sizeof(KesNode);
        g_node_type = g_type_register_static(ATK_TYPE_OBJECT, "KesAccessible", &info, GTypeFlags(0));
        AddInterface(g_node_type, ATK_TYPE_COMPONENT, ComponentInit);
        window = DerivedType("KesAccessibleWindow");
        AddInterface(window, ATK_TYPE_WINDOW, WindowInit);
        text = DerivedType("KesAccessibleText");
        AddInterface(text, ATK_TYPE_TEXT, TextInit);
        AddInterface(text, ATK_TYPE_EDITABLE_TEXT, EditableTextInit);
        action = DerivedType("KesAccessibleAction");
        AddInterface(action, ATK_TYPE_ACTION, ActionInit);
    }
    switch (kind) {
        case NodeKind::Window: return window;
        case NodeKind::Text: return text;
        case NodeKind::Action: return action;
        case NodeKind::Application:
        case NodeKind::Plain: break;
    }
    return g_node_type;
}

// ---- AtkUtil --------------------------------------------------------------------------

AtkObject* UtilGetRoot() { return g_root; }
const gchar* UtilToolkitName() { return "Kestrane"; }
const gchar* UtilToolkitVersion() { return "1.0"; }

}  // namespace

AtkObject* NewNode(NodeKind kind, AccessibilityBridge* bridge, NodeKey key) {
    AtkObject* object = ATK_OBJECT(g_object_new(TypeOf(kind), nullptr));
    auto* data = new NodeData;
    data->bridge = bridge;
    data->key = key;
    data->application = kind == NodeKind::Application;
    reinterpret_cast<KesNode*>(object)->data = data;
    atk_object_initialize(object, nullptr);
    object->role = data->application ? ATK_ROLE_APPLICATION : ATK_ROLE_UNKNOWN;
    if (!data->application) GetRole(object);
    return object;
}

NodeData* DataOf(AtkObject* object) { return Data(object); }

std::string NodeName(AtkObject* object) {
    NodeData* d = Data(object);
    if (!d->bridge) return d->name;
    if (d->application) return d->bridge->AppName();
    const Accessible* a = d->bridge->Describe(d->key.hwnd);
    if (!a) return d->name;
    return d->key.part < 0 ? a->AccessibleName() : a->AccessiblePartName(d->key.part);
}

std::string NodeText(AtkObject* object) {
    NodeData* d = Data(object);
    const Accessible* a = d->bridge && !d->application ? d->bridge->Describe(d->key.hwnd) : nullptr;
    if (!a) return d->told_text;
    return a->HasAccessibleText() ? a->AccessibleText() : std::string();
}

AtkRole AtkRoleOf(Role role) {
    switch (role) {
        case Role::Frame: return ATK_ROLE_FRAME;
        case Role::Dialog: return ATK_ROLE_DIALOG;
        case Role::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
        case Role::PageTab: return ATK_ROLE_PAGE_TAB;
        case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
        case Role::Text: return ATK_ROLE_TEXT;
        case Role::Label: return ATK_ROLE_LABEL;
        case Role::Panel: return ATK_ROLE_PANEL;
        case Role::Menu: return ATK_ROLE_MENU;
        case Role::MenuItem: return ATK_ROLE_MENU_ITEM;
        case Role::ToolTip: return ATK_ROLE_TOOL_TIP;
        case Role::Image: return ATK_ROLE_IMAGE;
    }
    return ATK_ROLE_UNKNOWN;
}

void InstallAtkUtil(AtkObject* root) {
    g_root = root;
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = UtilGetRoot;
    util->get_toolkit_name = UtilToolkitName;
    util->get_toolkit_version = UtilToolkitVersion;
}

}  // namespace kes::a11y
