/*
 * Gives the bridge's tree objects their ATK behaviour: GObject types derived from AtkObject whose
 * instances each carry a NodeData tying them to the bridge and to a NodeKey (a window and a part).
 * ATK queries are answered live by asking the bridge (Describe, Children, ParentOf, AtkStates,
 * Extents) or the control's Accessible, while requests from the screen reader (actions, text,
 * focus, selection) are only posted to the bridge, which carries them out later from the loop.
 * TypeOf registers a base type with AtkComponent plus derived types adding text, action,
 * selection, table or window interfaces, all on first use. InstallAtkUtil swaps AtkUtil's hooks so
 * the ATK bridge finds the root, toolkit name and key listeners, which NotifyKeyListeners calls. A
 * node whose NodeData has no bridge answers as defunct, from its remembered name, role and told
 * text.
 */
#include "platform/accessibility/atk_node.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/desktop.h"

namespace kes::a11y {

namespace {

// Instance layout: the AtkObject must come first so a KesNode pointer is also an AtkObject (and
// GObject) pointer; `data` is owned by the instance and deleted in NodeFinalize.
struct KesNode {
    AtkObject parent;
    NodeData* data;
};
// No class fields of its own; its size is what TypeOf and DerivedType register.
struct KesNodeClass {
    AtkObjectClass parent_class;
};

// The application object handed to InstallAtkUtil, returned by AtkUtil's get_root.
AtkObject* g_root = nullptr;

// Works on any interface pointer of a node (AtkText*, AtkAction* and so on), since they are the
// same instance; only valid on objects made by NewNode.
NodeData* Data(gpointer object) { return reinterpret_cast<KesNode*>(object)->data; }
// nullptr both for the application object and for a node whose bridge is gone, so callers treat
// either as having nothing to describe.
Accessible* Describe(gpointer object) {
    const NodeData* d = Data(object);
    return d->bridge && !d->application ? d->bridge->Describe(d->key.hwnd) : nullptr;
}

// ---- AtkObject ------------------------------------------------------------------------

const gchar* GetName(AtkObject* object) {
    // Refreshes the cached name on every call, so the returned pointer stays valid until the next
    // call on this object and the last name is still there once the node turns defunct.
    NodeData* d = Data(object);
    if (d->bridge) d->name = NodeName(object);
    return d->name.c_str();
}

const gchar* GetDescription(AtkObject* object) {
    // The returned pointer lives only until the next GetDescription on the same thread; parts
    // (part >= 0) always get an empty description.
    static thread_local std::string text;
    text.clear();
    if (const Accessible* a = Describe(object); a && Data(object)->key.part < 0) text = a->AccessibleDescription();
    return text.c_str();
}

// The application object is the top, so it has no parent.
AtkObject* GetParent(AtkObject* object) {
    NodeData* d = Data(object);
    if (d->application || !d->bridge) return nullptr;
    return d->bridge->ParentOf(d->key);
}

// Builds the whole child list to count it; the application object lists its windows via a null
// key.
gint GetNChildren(AtkObject* object) {
    NodeData* d = Data(object);
    if (!d->bridge) return 0;
    return static_cast<gint>(d->bridge->Children(d->application ? nullptr : &d->key).size());
}

// ref_child must return a new reference, while NodeOf does not give one, hence the g_object_ref; a
// negative or too large index gives nullptr.
AtkObject* RefChild(AtkObject* object, gint i) {
    NodeData* d = Data(object);
    if (!d->bridge || i < 0) return nullptr;
    const std::vector<NodeKey> kids = d->bridge->Children(d->application ? nullptr : &d->key);
    if (static_cast<std::size_t>(i) >= kids.size()) return nullptr;
    AtkObject* child = d->bridge->NodeOf(kids[static_cast<std::size_t>(i)]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Finds the position by listing the parent's children and searching for this key; -1 when the
// parent does not list it or there is no parent.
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
    // With no description (window gone or defunct) the last role computed stays in use, falling
    // back to unknown if none was ever set.
    if (!a) return object->role == ATK_ROLE_INVALID ? ATK_ROLE_UNKNOWN : object->role;
    // Remembered for the answers a defunct object still gives.
    object->role = AtkRoleOf(d->key.part < 0 ? a->AccessibleRole() : a->AccessiblePartRole(d->key.part));
    return object->role;
}

// A defunct node reports only ATK_STATE_DEFUNCT; the application object reports an empty set.
AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    NodeData* d = Data(object);
    if (!d->bridge) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (d->application) return set;
    // Bit s of the mask stands for AtkStateType s, so a mask of 0b110 adds states 1 and 2; only
    // the first 64 types can be carried.
    const std::uint64_t bits = d->bridge->AtkStates(d->key);
    for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
        if (bits & (std::uint64_t{1} << s)) atk_state_set_add_state(set, static_cast<AtkStateType>(s));
    return set;
}

// Every object, the application included, carries the single toolkit attribute; the list and its
// strings are newly allocated for the caller.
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
    // The outputs stay zero for the application object, a defunct node, or when Extents reports
    // none. ATK_XY_WINDOW asks for window-relative numbers; any other coordinate type gets screen
    // numbers.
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

// TRUE means the focus change was posted, not that the focus has already moved.
gboolean GrabFocus(AtkComponent* component) {
    NodeData* d = Data(component);
    return d->bridge && !d->application && d->bridge->PostFocus(d->key);
}

// Installed on the base type, so every kind of node is a component.
void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
}

// ---- AtkAction ------------------------------------------------------------------------

std::string_view ActionName(gpointer object) {
    // A node offers at most one action, named by its description (the part's action for a part);
    // an empty view means none.
    const Accessible* a = Describe(object);
    if (!a) return {};
    const int part = Data(object)->key.part;
    return part < 0 ? a->AccessibleAction() : a->AccessiblePartAction(part);
}

gint GetNActions(AtkAction* action) { return ActionName(action).empty() ? 0 : 1; }

// Only index 0 has a name; other indices or no action give nullptr. The buffer is overwritten by
// the next call on this thread, and the localized name is the same string.
const gchar* GetActionName(AtkAction* action, gint i) {
    static thread_local std::string name;
    name = i == 0 ? std::string(ActionName(action)) : std::string();
    return name.empty() ? nullptr : name.c_str();
}

// A non-empty action name implies a description and so a live bridge, which is why d->bridge is
// used unchecked; the action runs later from the loop.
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

// ATK offsets count characters, not bytes. An end past the text or negative means the end, and
// start is clamped into [0, end]: for "héllo" (5 characters) Substring(s, 3, -1) gives "lo", and
// start 7 with end 2 gives "". The result is newly allocated and freed with g_free.
gchar* Substring(const std::string& s, glong start, glong end) {
    const glong n = CharCount(s);
    if (end < 0 || end > n) end = n;
    start = std::clamp<glong>(start, 0, end);
    return g_utf8_substring(s.c_str(), start, end);
}

// Returns a fresh copy, as get_text's caller frees it.
gchar* GetText(AtkText* text, gint start, gint end) { return Substring(NodeText(ATK_OBJECT(text)), start, end); }

gint GetCharacterCount(AtkText* text) { return static_cast<gint>(CharCount(NodeText(ATK_OBJECT(text)))); }

// The caret offset comes from the description; 0 when there is none.
gint GetCaretOffset(AtkText* text) {
    const Accessible* a = Describe(text);
    return a ? a->AccessibleCaret() : 0;
}

// Out-of-range offsets, including one equal to the length, return 0.
gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
    const std::string s = NodeText(ATK_OBJECT(text));
    if (offset < 0 || offset >= CharCount(s)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

// A field holds one line of one word: a character is itself, every larger unit the whole text.
// A note of several lines is read line by line (each with its line break).
gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    const std::string s = NodeText(ATK_OBJECT(text));
    const gint n = static_cast<gint>(CharCount(s));
    // The offset is clamped, so past the end both bounds equal the length: with 3 characters and
    // offset 5, start and end are 3 and the text is empty.
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) {
        *start = std::clamp(offset, 0, n);
        *end = std::min(*start + 1, n);
    } else {
        *start = 0;
        *end = n;
        // Sentence boundaries take the whole text; every other non-character boundary, word ones
        // included, gets the line holding the offset.
        if (boundary != ATK_TEXT_BOUNDARY_SENTENCE_START && boundary != ATK_TEXT_BOUNDARY_SENTENCE_END) {
            const gint at = std::clamp(offset, 0, n);
            gint i = 0;
            // Start moves past each newline before the offset, and end stops after the first
            // newline at or past it. For "ab\ncd", offset 4 gives 3..5 ("cd"), while offsets 1 or
            // 2 give 0..3 ("ab\n").
            for (const gchar* p = s.c_str(); *p; p = g_utf8_next_char(p), ++i) {
                if (*p != '\n') continue;
                if (i < at)
                    *start = i + 1;
                else if (*end == n)
                    *end = i + 1;
            }
        }
    }
    return Substring(s, *start, *end);
}

// Every granularity but characters is read as lines.
gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    return GetTextAtOffset(
        text, offset, granularity == ATK_TEXT_GRANULARITY_CHAR ? ATK_TEXT_BOUNDARY_CHAR : ATK_TEXT_BOUNDARY_LINE_START,
        start, end);
}

// A caret move is posted as an empty selection at that offset.
gboolean SetCaretOffset(AtkText* text, gint offset) {
    NodeData* d = Data(text);
    return d->bridge && d->bridge->PostSelection(d->key, offset, offset);
}

// At most one selection, when the description reports one.
gint GetNSelections(AtkText* text) {
    int start = 0, end = 0;
    const Accessible* a = Describe(text);
    return a && a->AccessibleSelection(&start, &end) ? 1 : 0;
}

// Only selection 0 exists; the description's bounds are taken as character offsets into the node's
// text.
gchar* GetSelection(AtkText* text, gint i, gint* start, gint* end) {
    const Accessible* a = Describe(text);
    int s = 0, e = 0;
    *start = *end = 0;
    if (i != 0 || !a || !a->AccessibleSelection(&s, &e)) return nullptr;
    *start = s;
    *end = e;
    return Substring(NodeText(ATK_OBJECT(text)), s, e);
}

// The bounds are put in order, so start 7 and end 2 post 2..7.
gboolean SetSelection(AtkText* text, gint i, gint start, gint end) {
    NodeData* d = Data(text);
    if (i != 0 || !d->bridge) return FALSE;
    return d->bridge->PostSelection(d->key, std::min(start, end), std::max(start, end));
}

// Adding only works while there is no selection, since a field holds one.
gboolean AddSelection(AtkText* text, gint start, gint end) {
    return GetNSelections(text) == 0 && SetSelection(text, 0, start, end);
}

// Removing collapses the selection onto the current caret.
gboolean RemoveSelection(AtkText* text, gint i) {
    const gint caret = GetCaretOffset(text);
    return i == 0 && GetNSelections(text) == 1 && SetCaretOffset(text, caret);
}

// Prepends, so the list comes out in the reverse of the calls; names and values are newly
// allocated, and the whole list belongs to the caller.
AtkAttributeSet* AddAttribute(AtkAttributeSet* set, AtkTextAttribute which, const char* value) {
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(atk_text_attribute_get_name(which));
    attribute->value = g_strdup(value);
    return g_slist_prepend(set, attribute);
}

// The field's text is drawn in one style: its one run is the whole text, with that style.
AtkAttributeSet* GetDefaultAttributes(AtkText* text) {
    const Accessible* a = Describe(text);
    // Editability comes from the whole control's kEditable state.
    const bool editable = a && (a->AccessibleStates() & kEditable);
    AtkAttributeSet* set = nullptr;
    set = AddAttribute(set, ATK_TEXT_ATTR_EDITABLE, editable ? "true" : "false");
    set = AddAttribute(set, ATK_TEXT_ATTR_INVISIBLE, "false");
    set = AddAttribute(set, ATK_TEXT_ATTR_DIRECTION, "ltr");
    set = AddAttribute(set, ATK_TEXT_ATTR_WEIGHT, "400");
    set = AddAttribute(set, ATK_TEXT_ATTR_STYLE, "normal");
    return set;
}

// The offset does not matter: the one run always spans 0 to the character count.
AtkAttributeSet* GetRunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
    (void)offset;
    *start = 0;
    *end = GetCharacterCount(text);
    return GetDefaultAttributes(text);
}

void TextInit(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->set_caret_offset = SetCaretOffset;
    iface->get_n_selections = GetNSelections;
    iface->get_selection = GetSelection;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
    iface->set_selection = SetSelection;
    iface->get_run_attributes = GetRunAttributes;
    iface->get_default_attributes = GetDefaultAttributes;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_string_at_offset = GetStringAtOffset;
}

// Null contents are ignored; the change itself happens later, from the loop.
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

// A negative end deletes through the end; otherwise the text between the clamped bounds is
// dropped, so "abcde" with 1..3 posts "ade".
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

// Nothing is overridden; the type just carries the AtkWindow interface.
void WindowInit(AtkWindowIface* iface) { (void)iface; }

// ---- AtkSelection: a tab list's chosen tab --------------------------------------------

bool PartSelected(gpointer object, gint part) {
    const Accessible* a = Describe(object);
    return a && part >= 0 && part < a->AccessiblePartCount() && (a->AccessiblePartStates(part) & kSelected);
}

// Choosing a tab means running that part's default action, posted for the loop; a description
// being present implies the bridge is live.
gboolean SelectionAdd(AtkSelection* selection, gint i) {
    NodeData* d = Data(selection);
    const Accessible* a = Describe(selection);
    if (!a || i < 0 || i >= a->AccessiblePartCount()) return FALSE;
    return d->bridge->PostAction({d->key.hwnd, i});
}

gint SelectionCount(AtkSelection* selection) {
    const Accessible* a = Describe(selection);
    gint n = 0;
    for (int i = 0; a && i < a->AccessiblePartCount(); ++i) n += PartSelected(selection, i) ? 1 : 0;
    return n;
}

// `i--` counts down through the selected parts, so i = 1 returns the second selected one; the
// result is a new reference.
AtkObject* SelectionRef(AtkSelection* selection, gint i) {
    NodeData* d = Data(selection);
    const Accessible* a = Describe(selection);
    for (int part = 0; a && part < a->AccessiblePartCount(); ++part)
        if (PartSelected(selection, part) && i-- == 0) {
            AtkObject* child = d->bridge->NodeOf({d->key.hwnd, part});
            return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
        }
    return nullptr;
}

// The child index is taken as the part number.
gboolean SelectionIsSelected(AtkSelection* selection, gint i) { return PartSelected(selection, i); }

void SelectionInit(AtkSelectionIface* iface) {
    iface->add_selection = SelectionAdd;
    iface->get_selection_count = SelectionCount;
    iface->ref_selection = SelectionRef;
    iface->is_child_selected = SelectionIsSelected;
}

// ---- AtkTable: children row by row, the first row and column their headers --------------

struct Grid {
    // The node's children, as the bridge lists them, in row-major order.
    std::vector<NodeKey> cells;
    int columns = 0;
    int rows = 0;
};

// Rows are rounded up: 7 cells in 3 columns make 3 rows, the last holding one cell. A table
// without a description, or with zero or fewer columns, has no rows.
Grid GridOf(gpointer object) {
    Grid g;
    NodeData* d = Data(object);
    const Accessible* a = Describe(object);
    if (!a || !d->bridge) return g;
    g.columns = a->AccessibleTableColumns();
    g.cells = d->bridge->Children(&d->key);
    g.rows = g.columns > 0 ? static_cast<int>((g.cells.size() + static_cast<std::size_t>(g.columns) - 1) /
                                              static_cast<std::size_t>(g.columns))
                           : 0;
    return g;
}

// Both the grid bounds and the cell count are checked, since the last row can be short: with 7
// cells in 3 columns, row 2 column 1 is index 7 and gives nullptr. The result is a new reference.
AtkObject* RefCell(Grid& g, AccessibilityBridge* bridge, gint row, gint column) {
    if (row < 0 || column < 0 || row >= g.rows || column >= g.columns) return nullptr;
    const auto i = static_cast<std::size_t>(row * g.columns + column);
    if (i >= g.cells.size()) return nullptr;
    AtkObject* cell = bridge->NodeOf(g.cells[i]);
    return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
}

AtkObject* TableRefAt(AtkTable* table, gint row, gint column) {
    Grid g = GridOf(table);
    return RefCell(g, Data(table)->bridge, row, column);
}

// Row 1, column 2 of a 3-column table is index 5; this only checks the grid bounds, not that the
// cell exists.
gint TableIndexAt(AtkTable* table, gint row, gint column) {
    const Grid g = GridOf(table);
    return row >= 0 && column >= 0 && row < g.rows && column < g.columns ? row * g.columns + column : -1;
}

// With 3 columns, index 5 is column 2 (and row 1 below).
gint TableColumnAt(AtkTable* table, gint index) {
    const Grid g = GridOf(table);
    return g.columns > 0 && index >= 0 ? index % g.columns : -1;
}

gint TableRowAt(AtkTable* table, gint index) {
    const Grid g = GridOf(table);
    return g.columns > 0 && index >= 0 ? index / g.columns : -1;
}

gint TableColumns(AtkTable* table) { return GridOf(table).columns; }
gint TableRows(AtkTable* table) { return GridOf(table).rows; }
// No cell spans more than one row or column.
gint TableExtent(AtkTable* table, gint row, gint column) {
    (void)table;
    (void)row;
    (void)column;
    return 1;
}

// Column headers are the first row's cells, so cell (0, 0) is both the first column's and the
// first row's header.
AtkObject* TableColumnHeader(AtkTable* table, gint column) {
    Grid g = GridOf(table);
    AtkObject* header = RefCell(g, Data(table)->bridge, 0, column);
    if (header) g_object_unref(header);  // the table keeps it; ATK hands it out unowned
    return header;
}

// Row headers are the first column's cells.
AtkObject* TableRowHeader(AtkTable* table, gint row) {
    Grid g = GridOf(table);
    AtkObject* header = RefCell(g, Data(table)->bridge, row, 0);
    if (header) g_object_unref(header);
    return header;
}

// A header's description is its name, owned by the header object.
const gchar* TableColumnDescription(AtkTable* table, gint column) {
    AtkObject* header = TableColumnHeader(table, column);
    return header ? atk_object_get_name(header) : nullptr;
}

const gchar* TableRowDescription(AtkTable* table, gint row) {
    AtkObject* header = TableRowHeader(table, row);
    return header ? atk_object_get_name(header) : nullptr;
}

void TableInit(AtkTableIface* iface) {
    iface->ref_at = TableRefAt;
    iface->get_index_at = TableIndexAt;
    iface->get_column_at_index = TableColumnAt;
    iface->get_row_at_index = TableRowAt;
    iface->get_n_columns = TableColumns;
    iface->get_n_rows = TableRows;
    iface->get_column_extent_at = TableExtent;
    iface->get_row_extent_at = TableExtent;
    iface->get_column_header = TableColumnHeader;
    iface->get_row_header = TableRowHeader;
    iface->get_column_description = TableColumnDescription;
    iface->get_row_description = TableRowDescription;
}

// ---- the types ------------------------------------------------------------------------

void NodeFinalize(GObject* object);

// Set only on the base class; the derived types start from a copy of it, so every kind of node
// answers these the same way.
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

// Zero until TypeOf first runs; NodeFinalize uses it to reach AtkObject's finalize.
GType g_node_type = 0;

// The NodeData is deleted before chaining up, and the pointer cleared, to AtkObject's finalize,
// found as the base type's parent whatever the derived kind.
void NodeFinalize(GObject* object) {
    delete Data(object);
    reinterpret_cast<KesNode*>(object)->data = nullptr;
    G_OBJECT_CLASS(g_type_class_peek_parent(g_type_class_peek(g_node_type)))->finalize(object);
}

// GLib calls `init` with the interface's vtable; the cast through a plain function pointer lets a
// typed init be stored as GInterfaceInitFunc.
template <class Iface>
void AddInterface(GType type, GType iface_type, void (*init)(Iface*)) {
    GInterfaceInfo info{};
    info.interface_init = reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(init));
    g_type_add_interface_static(type, iface_type, &info);
}

// No class_init: a derived type keeps the base class's overrides and only adds interfaces.
GType DerivedType(const char* name) {
    GTypeInfo info{};
    info.class_size = sizeof(KesNodeClass);
    info.instance_size = sizeof(KesNode);
    return g_type_register_static(g_node_type, name, &info, GTypeFlags(0));
}

// The first call registers the base type and every derived type; later calls only pick one.
// Application and plain nodes get the base type, which is only a component.
GType TypeOf(NodeKind kind) {
    static GType window = 0, text = 0, action = 0, selection = 0, table = 0;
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
        selection = DerivedType("KesAccessibleSelection");
        AddInterface(selection, ATK_TYPE_SELECTION, SelectionInit);
        table = DerivedType("KesAccessibleTable");
        AddInterface(table, ATK_TYPE_TABLE, TableInit);
    }
    switch (kind) {
        case NodeKind::Window: return window;
        case NodeKind::Text: return text;
        case NodeKind::Action: return action;
        case NodeKind::Selection: return selection;
        case NodeKind::Table: return table;
        case NodeKind::Application:
        case NodeKind::Plain: break;
    }
    return g_node_type;
}

// ---- AtkUtil --------------------------------------------------------------------------

AtkObject* UtilGetRoot() { return g_root; }

using AddGlobalListener = guint (*)(GSignalEmissionHook, const gchar*);
// The AtkUtil hook that was in place before, which UtilAddGlobalListener chains to.
AddGlobalListener g_add_global_listener = nullptr;
// The callback given to InstallAtkUtil, run after each global listener is added.
std::function<void()> g_listening;

// Registration is passed on to the saved hook, and its id returned (0 without one), before the
// callback is told.
guint UtilAddGlobalListener(GSignalEmissionHook hook, const gchar* event_type) {
    const guint id = g_add_global_listener ? g_add_global_listener(hook, event_type) : 0;
    if (g_listening) g_listening();
    return id;
}

struct KeyListener {
    AtkKeySnoopFunc func;
    gpointer data;
    guint id;
};
std::vector<KeyListener> g_key_listeners;

// Ids start at 1 and go up by one per listener.
guint UtilAddKeyListener(AtkKeySnoopFunc func, gpointer data) {
    static guint last = 0;
    g_key_listeners.push_back({func, data, ++last});
    return last;
}

// An unknown id removes nothing.
void UtilRemoveKeyListener(guint id) {
    std::erase_if(g_key_listeners, [id](const KeyListener& l) { return l.id == id; });
}
const gchar* UtilToolkitName() { return "Kestrane"; }
const gchar* UtilToolkitVersion() { return "1.0"; }

}  // namespace

// NodeData is attached before atk_object_initialize so the overridden methods can reach it. A
// non-application node's role is computed at once, so a node that later turns defunct can still
// report a role. g_object_new gives the caller its reference.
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

// A defunct node, or one whose window has no description, answers with the last name GetName
// cached.
std::string NodeName(AtkObject* object) {
    NodeData* d = Data(object);
    if (!d->bridge) return d->name;
    if (d->application) return d->bridge->AppName();
    const Accessible* a = d->bridge->Describe(d->key.hwnd);
    if (!a) return d->name;
    return d->key.part < 0 ? a->AccessibleName() : a->AccessiblePartName(d->key.part);
}

// Without a description the text last told to the bus is used; a description without text gives an
// empty string.
std::string NodeText(AtkObject* object) {
    NodeData* d = Data(object);
    const Accessible* a = d->bridge && !d->application ? d->bridge->Describe(d->key.hwnd) : nullptr;
    if (!a) return d->told_text;
    return a->HasAccessibleText() ? a->AccessibleText() : std::string();
}

// Roles not listed map to ATK_ROLE_UNKNOWN.
AtkRole AtkRoleOf(Role role) {
    switch (role) {
        case Role::Frame: return ATK_ROLE_FRAME;
        case Role::Dialog: return ATK_ROLE_DIALOG;
        case Role::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
        case Role::PageTab: return ATK_ROLE_PAGE_TAB;
        case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
        case Role::RadioButton: return ATK_ROLE_RADIO_BUTTON;
        case Role::Text: return ATK_ROLE_TEXT;
        case Role::Label: return ATK_ROLE_LABEL;
        case Role::Panel: return ATK_ROLE_PANEL;
        case Role::Menu: return ATK_ROLE_MENU;
        case Role::MenuItem: return ATK_ROLE_MENU_ITEM;
        case Role::ToolTip: return ATK_ROLE_TOOL_TIP;
        case Role::Image: return ATK_ROLE_IMAGE;
        case Role::Alert: return ATK_ROLE_ALERT;
        case Role::Table: return ATK_ROLE_TABLE;
        case Role::TableCell: return ATK_ROLE_TABLE_CELL;
        case Role::ColumnHeader: return ATK_ROLE_COLUMN_HEADER;
        case Role::RowHeader: return ATK_ROLE_ROW_HEADER;
    }
    return ATK_ROLE_UNKNOWN;
}

// The class reference is kept, so the overrides last as long as the process.
void InstallAtkUtil(AtkObject* root, std::function<void()> listening) {
    g_root = root;
    g_listening = std::move(listening);
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    // Checking for its own hook keeps a second install from saving UtilAddGlobalListener as the
    // hook to chain to, which would make it call itself.
    if (util->add_global_event_listener != UtilAddGlobalListener) {
        g_add_global_listener = util->add_global_event_listener;
        util->add_global_event_listener = UtilAddGlobalListener;
    }
    util->get_root = UtilGetRoot;
    util->add_key_event_listener = UtilAddKeyListener;
    util->remove_key_event_listener = UtilRemoveKeyListener;
    util->get_toolkit_name = UtilToolkitName;
    util->get_toolkit_version = UtilToolkitVersion;
}

bool NotifyKeyListeners(AtkKeyEventStruct* event) {
    bool consumed = false;
    // A listener may remove itself while it is called.
    const std::vector<KeyListener> listeners = g_key_listeners;
    // The listener is called before the `||`, so every listener runs even after an earlier one
    // consumed the key; the result is true when any did.
    for (const KeyListener& l : listeners) consumed = l.func(event, l.data) || consumed;
    return consumed;
}

}  // namespace kes::a11y
