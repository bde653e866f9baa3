/*
 * Publishes the program's Accessible windows on the desktop accessibility bus through the ATK
 * bridge library, loaded at run time. Start loads the library, makes the application root node and
 * registers the bridge as the global change listener. NodeOf then builds ATK nodes on demand,
 * keyed by window and part, and caches them in nodes_. WindowChanged queues dirty windows, focus
 * moves and forgotten nodes. One posted Flush compares them with what was last told and emits the
 * ATK signals. Bus requests are posted back to the event loop, and the GLib default context is
 * pumped from the program's loop by watching its descriptors.
 */
#include "platform/accessibility/atk_bridge.h"

#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <utility>

#include "platform/accessibility/atk_node.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/keys.h"

namespace kes::a11y {

namespace {

using BridgeInit = int (*)(int*, char***);
using BridgeCleanup = void (*)();

// Maps each own state bit to its ATK state. kReviewable has no entry: AtkStates turns it into
// enabled and focusable itself.
const std::pair<States, AtkStateType> kOwnStates[] = {
    {kFocusable, ATK_STATE_FOCUSABLE},   {kChecked, ATK_STATE_CHECKED},        {kSelected, ATK_STATE_SELECTED},
    {kSelectable, ATK_STATE_SELECTABLE}, {kReadOnly, ATK_STATE_READ_ONLY},     {kEditable, ATK_STATE_EDITABLE},
    {kModal, ATK_STATE_MODAL},           {kSingleLine, ATK_STATE_SINGLE_LINE}, {kCheckable, ATK_STATE_CHECKABLE},
    {kMultiLine, ATK_STATE_MULTI_LINE},
};

// Pixels by which controls of one row may stand lower than its first one.
constexpr int kRowSlack = 8;

// ATK states are kept as bit positions in a 64-bit mask, so told and current states compare with
// one XOR.
constexpr std::uint64_t Bit(AtkStateType s) { return std::uint64_t{1} << s; }

constexpr std::uint32_t kShiftBit = ui::kShiftMask, kCtrlBit = ui::kCtrlMask, kAltBit = ui::kAltMask;

// Splits UTF-8 into code points so that TellText can compare texts character by character rather
// than byte by byte.
std::u32string Utf32(const std::string& s) {
    std::u32string out;
    for (const gchar* p = s.c_str(); *p; p = g_utf8_next_char(p)) out += static_cast<char32_t>(g_utf8_get_char(p));
    return out;
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        gchar buffer[8] = {};
        out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), buffer)));
    }
    return out;
}

// A key as the X keyboard names it: its key symbol, its key code on the usual (evdev) keyboard
// and what a screen reader echoes, the character it types or the symbol's name.
struct KeySym {
    guint keyval = 0;
    guint16 keycode = 0;
    std::string name;
};

// Letters map to their row on a QWERTY layout. 'E' is at index 2 of "qwertyuiop", so its code is
// 24 + 2 = 26, and its keyval is 'e', or 'E' when shifted. Digits '1'..'9' give codes 10..18 and
// '0' gives 19; shifted, each digit gives the character above it, so '1' gives '!'. A key found
// nowhere returns a zero keyval, which KeySeen takes as "do not report".
KeySym KeySymOf(std::uint32_t vk, std::uint32_t shift) {
    const bool shifted = shift & kShiftBit;
    if (vk >= 'A' && vk <= 'Z') {
        // Keyboard rows: q..p, a..l, z..m.
        static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static constexpr guint16 kRowStart[] = {24, 38, 52};
        const char lower = static_cast<char>(vk - 'A' + 'a');
        guint16 code = 0;
        for (int r = 0; r < 3; ++r)
            if (const auto at = kRows[r].find(lower); at != std::string_view::npos)
                code = static_cast<guint16>(kRowStart[r] + at);
        const char c = shifted ? static_cast<char>(vk) : lower;
        return {static_cast<guint>(c), code, std::string(1, c)};
    }
    if (vk >= '0' && vk <= '9') {
        const char c = shifted ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
        return {static_cast<guint>(c), static_cast<guint16>(vk == '0' ? 19 : 9 + (vk - '0')), std::string(1, c)};
    }
    if (vk >= ui::VK_NUMPAD0 && vk <= ui::VK_NUMPAD0 + 9u) {
        static constexpr guint16 kPad[] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
        const unsigned n = vk - ui::VK_NUMPAD0;
        // Keypad digits take consecutive keyvals from 0xffb0, and their echo is the plain digit.
        return {0xffb0 + n, kPad[n], std::string(1, static_cast<char>('0' + n))};
    }
    if (vk >= ui::VK_F1 && vk <= ui::VK_F12) {
        const unsigned n = vk - ui::VK_F1;
        static constexpr const char* kNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                 "F7", "F8", "F9", "F10", "F11", "F12"};
        // F1..F10 get codes 67..76, while F11 and F12 jump to 95 and 96.
        return {0xffbe + n, static_cast<guint16>(n < 10 ? 67 + n : 95 + (n - 10)), kNames[n]};
    }
    struct Named {
        std::uint32_t vk;
        guint keyval;
        guint16 keycode;
        const char* name;
    };
    static constexpr Named kNamed[] = {
        {ui::VK_BACK, 0xff08, 22, "BackSpace"},
        {ui::VK_TAB, 0xff09, 23, "Tab"},
        {ui::VK_RETURN, 0xff0d, 36, "Return"},
        {ui::VK_ESCAPE, 0xff1b, 9, "Escape"},
        {ui::VK_SPACE, 0x20, 65, "space"},
        {ui::VK_PRIOR, 0xff55, 112, "Prior"},
        {ui::VK_NEXT, 0xff56, 117, "Next"},
        {ui::VK_END, 0xff57, 115, "End"},
        {ui::VK_HOME, 0xff50, 110, "Home"},
        {ui::VK_LEFT, 0xff51, 113, "Left"},
        {ui::VK_UP, 0xff52, 111, "Up"},
        {ui::VK_RIGHT, 0xff53, 114, "Right"},
        {ui::VK_DOWN, 0xff54, 116, "Down"},
        {ui::VK_INSERT, 0xff63, 118, "Insert"},
        {ui::VK_DELETE, 0xffff, 119, "Delete"},
        {ui::VK_SHIFT, 0xffe1, 50, "Shift_L"},
        {ui::VK_CONTROL, 0xffe3, 37, "Control_L"},
        {ui::VK_MENU, 0xffe9, 64, "Alt_L"},
        {ui::VK_DECIMAL, 0xffae, 91, "."},
        {ui::VK_OEM_PERIOD, '.', 60, "."},
        {ui::VK_OEM_MINUS, '-', 20, "-"},
    };
    for (const Named& n : kNamed)
        if (n.vk == vk) return {n.keyval, n.keycode, n.name};
    return {};
}

}  // namespace

// Only one bridge may exist at a time, since nodes and the library report to the single
// g_change_listener. On any failure, `error` (when given) gets the reason and the result is null.
std::unique_ptr<AccessibilityBridge> AccessibilityBridge::Start(ui::Desktop& desktop, const std::string& app_name,
                                                                std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_change_listener) return fail("an accessibility bridge already runs");
    // RTLD_LOCAL keeps the bridge's symbols out of the global namespace. Only its init and cleanup
    // entry points are looked up.
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return fail(std::string("cannot load the ATK bridge: ") + dlerror());
    const auto init = reinterpret_cast<BridgeInit>(dlsym(library, "atk_bridge_adaptor_init"));
    if (!init) return fail("the ATK bridge has no atk_bridge_adaptor_init");

    std::unique_ptr<AccessibilityBridge> bridge(new AccessibilityBridge(desktop, app_name));
    bridge->library_ = library;
    // The root node and the AtkUtil hooks are put in place before init is called. The util's
    // callback makes the bridge announce everything again.
    bridge->root_ = NewNode(NodeKind::Application, bridge.get(), {});
    InstallAtkUtil(bridge->root_, [b = bridge.get()] { b->Announce(); });
    if (init(nullptr, nullptr) != 0) return fail("the accessibility bus did not take the program");
    // The bridge becomes the listener only once init has succeeded, and the first pump lets the
    // bridge's start-up calls run.
    g_change_listener = bridge.get();
    bridge->PumpGlib();
    return bridge;
}

AccessibilityBridge::AccessibilityBridge(ui::Desktop& desktop, std::string app_name)
    : desktop_(desktop), app_name_(std::move(app_name)) {}

// Posted tasks hold a weak_ptr to alive_ and skip their work once it has expired. Every node's
// back pointer to the bridge is cleared, so a node still referenced elsewhere does not call into a
// freed bridge.
AccessibilityBridge::~AccessibilityBridge() {
    if (g_change_listener == this) g_change_listener = nullptr;
    *alive_ = false;
    for (const int fd : watched_fds_) desktop_.UnwatchReadable(fd);
    // Cleanup runs only if no other bridge took over as listener.
    if (library_ && g_change_listener == nullptr) {
        if (const auto cleanup = reinterpret_cast<BridgeCleanup>(dlsym(library_, "atk_bridge_adaptor_cleanup")))
            cleanup();
    }
    for (auto& [key, node] : nodes_) {
        DataOf(node)->bridge = nullptr;
        g_object_unref(node);
    }
    for (auto& [node, top_index] : gone_) g_object_unref(node);
    if (root_) {
        DataOf(root_)->bridge = nullptr;
        InstallAtkUtil(nullptr);
        g_object_unref(root_);
    }
    // The library stays loaded: the types and handlers it registered with GLib outlive it.
}

// ---- the tree ---------------------------------------------------------------------------

Accessible* AccessibilityBridge::Describe(ui::Hwnd hwnd) const {
    if (!hwnd || !desktop_.IsWindow(hwnd)) return nullptr;
    return dynamic_cast<Accessible*>(desktop_.WindowObject(hwnd));
}

// Finds the window that stands for `hwnd` in the tree. First, going from the top ancestor down,
// the outermost described, not-ignored ancestor that hides its children wins (a field for its
// inner edit). Otherwise it is the nearest described, not-ignored window in the chain, `hwnd`
// itself included. The result is 0 when none exists.
ui::Hwnd AccessibilityBridge::Representative(ui::Hwnd hwnd) const {
    std::vector<ui::Hwnd> chain;
    for (ui::Hwnd h = hwnd; h; h = desktop_.GetParent(h)) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Accessible* a = Describe(*it);
        if (a && *it != hwnd && !a->AccessibleIgnored() && a->AccessibleHidesChildren()) return *it;
    }
    for (const ui::Hwnd h : chain) {
        const Accessible* a = Describe(h);
        if (a && !a->AccessibleIgnored()) return h;
    }
    return 0;
}

// Only described, not-ignored, visible top-level windows are the root's children, and the same
// test decides what Flush reports as opened or closed.
std::vector<ui::Hwnd> AccessibilityBridge::ShownTops() const {
    std::vector<ui::Hwnd> tops;
    for (const ui::Hwnd t : desktop_.GetTopLevelWindows()) {
        const Accessible* a = Describe(t);
        if (a && !a->AccessibleIgnored() && ui::ByHandle(desktop_).IsVisible(t)) tops.push_back(t);
    }
    return tops;
}

// A null key means the root. A window's children are its parts first, then, unless it hides them,
// its described descendants. Undescribed or ignored windows are flattened, so their own children
// take their place.
std::vector<NodeKey> AccessibilityBridge::Children(const NodeKey* key) const {
    std::vector<NodeKey> out;
    if (!key) {
        for (const ui::Hwnd t : ShownTops()) out.push_back({t, -1});
        return out;
    }
    const Accessible* a = key->part < 0 ? Describe(key->hwnd) : nullptr;
    if (!a) return out;
    for (int i = 0; i < a->AccessiblePartCount(); ++i) out.push_back({key->hwnd, i});
    if (a->AccessibleHidesChildren()) return out;
    // Windows with no description of their own give their children to the one above.
    const auto collect = [&](const auto& self, ui::Hwnd parent) -> void {
        std::vector<ui::Hwnd> kids = desktop_.GetChildren(parent);
        // Reading order: rows from the top, each from the left; a caption a few pixels lower
        // than its field is on the same row.
        std::stable_sort(kids.begin(), kids.end(), [&](ui::Hwnd l, ui::Hwnd r) {
            return ui::ByHandle(desktop_).GetWindowRect(l).y < ui::ByHandle(desktop_).GetWindowRect(r).y;
        });
        // Each child joins a row while it stands at most kRowSlack below that row's first child.
        // Tops at 10, 14 and 30 give rows 0, 0 and 2 (14 - 10 = 4, 30 - 10 = 20). The stable sort
        // by row, then x, gives reading order.
        std::vector<int> rows(kids.size());
        for (std::size_t i = 1, row_top = 0; i < kids.size(); ++i) {
            const int y = ui::ByHandle(desktop_).GetWindowRect(kids[i]).y;
            if (y - ui::ByHandle(desktop_).GetWindowRect(kids[row_top]).y > kRowSlack) row_top = i;
            rows[i] = static_cast<int>(row_top);
        }
        std::vector<std::size_t> order(kids.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
            if (rows[l] != rows[r]) return rows[l] < rows[r];
            return ui::ByHandle(desktop_).GetWindowRect(kids[l]).x < ui::ByHandle(desktop_).GetWindowRect(kids[r]).x;
        });
        std::vector<ui::Hwnd> sorted;
        for (const std::size_t i : order) sorted.push_back(kids[i]);
        kids.swap(sorted);
        for (const ui::Hwnd c : kids) {
            const Accessible* ca = Describe(c);
            if (ca && !ca->AccessibleIgnored())
                out.push_back({c, -1});
            else
                self(self, c);
        }
    };
    collect(collect, key->hwnd);
    return out;
}

// Cached nodes are returned as they are. New nodes get a kind from the first matching test: a part
// (Action if it has an action), a top-level Window, Text, Table, a tab strip with parts as
// Selection, Action, else Plain. It returns null for an undescribed window or a part past the
// count.
AtkObject* AccessibilityBridge::NodeOf(NodeKey key) {
    if (const auto it = nodes_.find(key); it != nodes_.end()) return it->second;
    Accessible* a = Describe(key.hwnd);
    if (!a || (key.part >= 0 && key.part >= a->AccessiblePartCount())) return nullptr;
    NodeKind kind = NodeKind::Plain;
    if (key.part >= 0)
        kind = a->AccessiblePartAction(key.part).empty() ? NodeKind::Plain : NodeKind::Action;
    else if (desktop_.GetParent(key.hwnd) == 0)
        kind = NodeKind::Window;
    else if (a->HasAccessibleText())
        kind = NodeKind::Text;
    else if (a->AccessibleTableColumns() > 0)
        kind = NodeKind::Table;
    else if (a->AccessibleRole() == Role::PageTabList && a->AccessiblePartCount() > 0)
        kind = NodeKind::Selection;
    else if (!a->AccessibleAction().empty())
        kind = NodeKind::Action;
    AtkObject* node = NewNode(kind, this, key);
    NodeData* d = DataOf(node);
    // Snapshots of states, name and text are taken at creation, so a later Flush reports only what
    // changed after the node was first seen.
    d->told_states = AtkStates(key);
    d->told_name = NodeName(node);
    d->name = d->told_name;
    d->told_text = NodeText(node);
    nodes_.emplace(key, node);
    return node;
}

// A part's parent is its window's node. A window's parent is the representative of its parent
// window, or the root for top-level windows and when no representative exists.
AtkObject* AccessibilityBridge::ParentOf(NodeKey key) {
    if (key.part >= 0) return NodeOf({key.hwnd, -1});
    const ui::Hwnd parent = desktop_.GetParent(key.hwnd);
    if (!parent) return root_;
    const ui::Hwnd rep = Representative(parent);
    return rep ? NodeOf({rep, -1}) : root_;
}

// Shown only if it is on screen, its top-level window is not minimized, and its client rect
// clipped by every ancestor's client rect, moved into each parent's coordinates, is not empty.
bool AccessibilityBridge::Showing(ui::Hwnd hwnd) const {
    if (!ui::ByHandle(desktop_).IsShownOnScreen(hwnd) ||
        ui::ByHandle(desktop_).IsMinimized(ui::ByHandle(desktop_).GetTopLevel(hwnd)))
        return false;
    // A control slid off its container (a tab page not chosen) is not seen.
    gfx::Rect seen = ui::ByHandle(desktop_).GetClientRect(hwnd);
    for (ui::Hwnd h = hwnd, p = desktop_.GetParent(h); p; h = p, p = desktop_.GetParent(p))
        seen = seen.translated(ui::ByHandle(desktop_).GetWindowRect(h).location())
                   .intersected(ui::ByHandle(desktop_).GetClientRect(p));
    return !seen.is_empty();
}

// An undescribed window reports only DEFUNCT. The top-level window is left out of the enabled
// test, because the loop stops at the window with no parent.
std::uint64_t AccessibilityBridge::AtkStates(NodeKey key) const {
    const Accessible* a = Describe(key.hwnd);
    if (!a) return Bit(ATK_STATE_DEFUNCT);
    std::uint64_t bits = 0;
    const ui::Hwnd h = key.hwnd;
    const States own = key.part >= 0 ? a->AccessiblePartStates(key.part) : a->AccessibleStates();
    // A window disabled under a modal one is only no longer active, as with the desktop's
    // toolkits: its controls keep their states (and the bus is not flooded with them).
    bool enabled = true;
    for (ui::Hwnd w = h; w && desktop_.GetParent(w); w = desktop_.GetParent(w))
        enabled = enabled && ui::ByHandle(desktop_).IsEnabled(w);
    enabled = enabled || (own & kReviewable);
    bool showing = Showing(h);
    if (enabled) bits |= Bit(ATK_STATE_ENABLED) | Bit(ATK_STATE_SENSITIVE);
    if (ui::ByHandle(desktop_).IsVisible(h)) bits |= Bit(ATK_STATE_VISIBLE);
    if (own & kReviewable) bits |= Bit(ATK_STATE_FOCUSABLE);
    if (FocusNow() == key) bits |= Bit(ATK_STATE_FOCUSED);
    if (key.part >= 0) {
        const gfx::Rect part = a->AccessiblePartBounds(key.part);
        // A part shows only where its bounds meet the window's client rect, so a tab scrolled out
        // of a strip is not showing.
        showing = showing && part.intersects(ui::ByHandle(desktop_).GetClientRect(h));
    } else {
        if (desktop_.GetParent(h) == 0) {
            if (desktop_.GetActiveWindow() == h) bits |= Bit(ATK_STATE_ACTIVE);
            if (desktop_.IsModal(h)) bits |= Bit(ATK_STATE_MODAL);
        }
    }
    if (showing) bits |= Bit(ATK_STATE_SHOWING);
    for (const auto& [mine, atk] : kOwnStates)
        if (own & mine) bits |= Bit(atk);
    // What cannot take input now cannot take the focus either.
    if (!enabled) bits &= ~Bit(ATK_STATE_FOCUSABLE);
    return bits;
}

// An empty key when nothing focused has a description. A focus part past the part count falls back
// to the window itself, and -1 stays -1.
NodeKey AccessibilityBridge::FocusNow() const {
    const ui::Hwnd focus = desktop_.GetFocus();
    const ui::Hwnd rep = focus ? Representative(focus) : 0;
    const Accessible* a = Describe(rep);
    if (!a) return {};
    const int part = a->AccessibleFocusPart();
    return {rep, part < a->AccessiblePartCount() ? part : -1};
}

// The rect is the window's client rect, or the part's bounds in window pixels. It is made
// screen-relative, or relative to its top-level window, and then multiplied by the desktop scale
// (at least 1): scale 2 turns a 40-wide part into 80.
bool AccessibilityBridge::Extents(NodeKey key, int* x, int* y, int* width, int* height, bool window_relative) const {
    const Accessible* a = Describe(key.hwnd);
    if (!a) return false;
    gfx::Rect r = ui::ByHandle(desktop_).GetClientRect(key.hwnd);
    if (key.part >= 0) r = a->AccessiblePartBounds(key.part);
    gfx::Point origin = ui::ByHandle(desktop_).ClientToScreen(key.hwnd, {r.x, r.y});
    if (window_relative) {
        const gfx::Point top =
            ui::ByHandle(desktop_).ClientToScreen(ui::ByHandle(desktop_).GetTopLevel(key.hwnd), {0, 0});
        origin = {origin.x - top.x, origin.y - top.y};
    }
    const int scale = std::max(1, desktop_.GetScale());
    *x = origin.x * scale;
    *y = origin.y * scale;
    *width = r.width * scale;
    *height = r.height * scale;
    return true;
}

// ---- requests from the bus ------------------------------------------------------------------

bool AccessibilityBridge::PostAction(NodeKey key) {
    // Bus requests only check the target here. The work runs later from the event loop, and the
    // window is looked up again there because it may have gone in between.
    if (!Describe(key.hwnd)) return false;
    desktop_.PostTask([this, key, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (Accessible* a = Describe(key.hwnd))
            key.part < 0 ? a->DoAccessibleAction() : a->DoAccessiblePartAction(key.part);
    });
    return true;
}

bool AccessibilityBridge::PostSetText(NodeKey key, std::string text) {
    const Accessible* a = Describe(key.hwnd);
    // Only whole windows whose own states include kEditable take text; parts never do.
    if (!a || key.part >= 0 || !(a->AccessibleStates() & kEditable)) return false;
    desktop_.PostTask([this, key, text = std::move(text), alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (Accessible* d = Describe(key.hwnd)) d->SetAccessibleText(text);
    });
    return true;
}

bool AccessibilityBridge::PostSelection(NodeKey key, int start, int end) {
    if (!Describe(key.hwnd) || key.part >= 0) return false;
    desktop_.PostTask([this, key, start, end, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (Accessible* a = Describe(key.hwnd)) a->SetAccessibleSelection(start, end);
    });
    return true;
}

bool AccessibilityBridge::PostFocus(NodeKey key) {
    if (!Describe(key.hwnd) || key.part >= 0) return false;
    desktop_.PostTask([this, key, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (Accessible* a = Describe(key.hwnd)) a->TakeAccessibleFocus();
    });
    return true;
}

// ---- changes --------------------------------------------------------------------------------

void AccessibilityBridge::WindowChanged(std::uint32_t hwnd, Change what) {
    switch (what) {
        case Change::Destroyed: Forget(hwnd); break;
        case Change::Focused: focus_moves_.push_back(hwnd); break;
        case Change::Created:
        case Change::Activated: break;
        default: dirty_.insert(hwnd); break;
    }
    ScheduleFlush();
}

// Each node of the window, parts included, is moved to gone_. A top-level node keeps its index in
// told_tops_ so Flush can emit a matching remove.
void AccessibilityBridge::Forget(ui::Hwnd hwnd) {
    // The window's object may be half destroyed, and other windows with it: its objects answer
    // as defunct from now on, and the bus hears of it from the loop.
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        if (it->first.hwnd != hwnd) {
            ++it;
            continue;
        }
        AtkObject* node = it->second;
        DataOf(node)->bridge = nullptr;
        int top_index = -1;
        if (const auto top = std::find(told_tops_.begin(), told_tops_.end(), hwnd);
            top != told_tops_.end() && it->first.part < 0) {
            top_index = static_cast<int>(top - told_tops_.begin());
            told_tops_.erase(top);
        }
        gone_.emplace_back(node, top_index);
        it = nodes_.erase(it);
    }
    if (told_focus_.hwnd == hwnd) told_focus_ = {};
    if (told_active_ == hwnd) told_active_ = 0;
    dirty_.erase(hwnd);
}

// Clearing what was told makes the next Flush report every shown window as added, then the active
// window and the focus.
void AccessibilityBridge::Announce() {
    // Windows shown, the active one and the focus are told again as if they came now: a client
    // that only listens hears of them, however late it came.
    told_tops_.clear();
    told_active_ = 0;
    told_focus_ = {};
    ScheduleFlush();
}

void AccessibilityBridge::ScheduleFlush() {
    // Many changes in one loop turn share one posted Flush, and the flag is reset at its start.
    if (flush_posted_) return;
    flush_posted_ = true;
    desktop_.PostTask([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) Flush();
    });
}

// Emits everything queued since the last flush, in a fixed order: gone objects, windows closed and
// opened, the active window, focus moves, then states, names and texts of changed windows. The
// queues are swapped out first, so changes made while signals are sent wait for the next flush.
void AccessibilityBridge::Flush() {
    flush_posted_ = false;

    // Objects whose windows are gone.
    std::vector<std::pair<AtkObject*, int>> gone;
    gone.swap(gone_);
    for (const auto& [node, top_index] : gone) {
        atk_object_notify_state_change(node, ATK_STATE_DEFUNCT, TRUE);
        if (top_index >= 0) {
            g_signal_emit_by_name(node, "destroy");
            g_signal_emit_by_name(root_, "children-changed::remove", static_cast<guint>(top_index), node);
        }
        g_object_unref(node);
    }

    // Windows opened and closed (shown and hidden).
    const std::vector<ui::Hwnd> tops = ShownTops();
    // Removals run from the back, so the index given with each remove still matches told_tops_
    // before it is erased.
    for (std::size_t i = told_tops_.size(); i-- > 0;) {
        const ui::Hwnd t = told_tops_[i];
        if (std::find(tops.begin(), tops.end(), t) != tops.end()) continue;
        told_tops_.erase(told_tops_.begin() + static_cast<std::ptrdiff_t>(i));
        if (AtkObject* node = NodeOf({t, -1})) {
            g_signal_emit_by_name(node, "destroy");
            g_signal_emit_by_name(root_, "children-changed::remove", static_cast<guint>(i), node);
        }
    }
    for (std::size_t i = 0; i < tops.size(); ++i) {
        if (std::find(told_tops_.begin(), told_tops_.end(), tops[i]) != told_tops_.end()) continue;
        told_tops_.push_back(tops[i]);
        if (AtkObject* node = NodeOf({tops[i], -1})) {
            g_signal_emit_by_name(root_, "children-changed::add", static_cast<guint>(i), node);
            g_signal_emit_by_name(node, "create");
        }
    }
    // told_tops_ is kept sorted by handle.
    std::sort(told_tops_.begin(), told_tops_.end());

    // The active window, then the focus, in the order it moved.
    const ui::Hwnd active = desktop_.GetActiveWindow();
    if (active != told_active_) {
        // The old active window loses ACTIVE and gets "deactivate" before the new one gets
        // "activate". Its told_states is updated first, so the dirty pass does not report the same
        // change again.
        if (AtkObject* old = told_active_ ? NodeOf({told_active_, -1}) : nullptr) {
            DataOf(old)->told_states &= ~Bit(ATK_STATE_ACTIVE);
            atk_object_notify_state_change(old, ATK_STATE_ACTIVE, FALSE);
            g_signal_emit_by_name(old, "deactivate");
        }
        told_active_ = Describe(active) ? active : 0;
        if (AtkObject* now = told_active_ ? NodeOf({told_active_, -1}) : nullptr) {
            DataOf(now)->told_states |= Bit(ATK_STATE_ACTIVE);
            g_signal_emit_by_name(now, "activate");
            atk_object_notify_state_change(now, ATK_STATE_ACTIVE, TRUE);
            // The focus comes to a window as it is activated: it is told again after, as the
            // desktop's toolkits tell it, since a screen reader heeds the focus of the active window.
            if (told_focus_.hwnd && desktop_.IsWindow(told_focus_.hwnd) &&
                ui::ByHandle(desktop_).GetTopLevel(told_focus_.hwnd) == told_active_)
                told_focus_ = {};
        }
    }
    // The focus, in the order it moved between windows.
    std::vector<ui::Hwnd> moves;
    moves.swap(focus_moves_);
    for (const ui::Hwnd h : moves) {
        const ui::Hwnd rep = desktop_.IsWindow(h) ? Representative(h) : 0;
        // Consecutive moves to one representative are reported once.
        if (!rep || rep == told_focus_.hwnd) continue;
        const Accessible* a = Describe(rep);
        const int part = a ? a->AccessibleFocusPart() : -1;
        TellFocus({rep, a && part < a->AccessiblePartCount() ? part : -1});
    }
    // Where it is now, a part (a strip's tab chosen by the arrow keys) included.
    if (const NodeKey now = FocusNow(); now.hwnd && now != told_focus_) TellFocus(now);

    // States, names and texts of the objects told about so far, for every window that changed
    // and everything inside it.
    std::set<ui::Hwnd> dirty;
    dirty.swap(dirty_);
    std::set<ui::Hwnd> changed;
    for (const ui::Hwnd h : dirty) {
        if (!desktop_.IsWindow(h)) continue;
        changed.insert(h);
        // A piece of a composite changes the composite (a field's inner edit, its field).
        if (const ui::Hwnd rep = Representative(h)) changed.insert(rep);
    }
    // A node is affected when its window is a changed window or lies inside one, and the node is
    // referenced only while its signals are sent.
    std::vector<std::pair<NodeKey, AtkObject*>> affected;
    for (const auto& [key, node] : nodes_)
        for (const ui::Hwnd h : changed)
            if (desktop_.IsSelfOrAncestor(h, key.hwnd)) {
                affected.emplace_back(key, node);
                break;
            }
    for (const auto& [key, node] : affected) {
        g_object_ref(node);
        NodeData* d = DataOf(node);
        if (d->bridge) {
            // The focus is told above, in its order.
            const std::uint64_t states =
                (AtkStates(key) & ~Bit(ATK_STATE_FOCUSED)) | (d->told_states & Bit(ATK_STATE_FOCUSED));
            const std::uint64_t changed = states ^ d->told_states;
            d->told_states = states;
            for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
                if (changed & (std::uint64_t{1} << s))
                    atk_object_notify_state_change(node, static_cast<AtkStateType>(s), (states >> s) & 1);
            // A part that becomes selected also makes its tab strip, when that is an AtkSelection,
            // signal a selection change.
            if (key.part >= 0 && (changed & Bit(ATK_STATE_SELECTED)) && (states & Bit(ATK_STATE_SELECTED)))
                if (AtkObject* list = NodeOf({key.hwnd, -1}); list && ATK_IS_SELECTION(list))
                    g_signal_emit_by_name(list, "selection-changed");
            if (std::string name = NodeName(node); name != d->told_name) {
                d->told_name = std::move(name);
                g_object_notify(G_OBJECT(node), "accessible-name");
            }
            if (ATK_IS_TEXT(node)) TellText(node);
        }
        g_object_unref(node);
    }
    PumpGlib();
}

// Clears FOCUSED on the previously told node, then sets it on the new one and keeps both
// told_states in step.
void AccessibilityBridge::TellFocus(NodeKey now) {
    if (AtkObject* old = told_focus_.hwnd ? NodeOf(told_focus_) : nullptr) {
        DataOf(old)->told_states &= ~Bit(ATK_STATE_FOCUSED);
        atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
    }
    told_focus_ = now;
    if (AtkObject* node = NodeOf(now)) {
        DataOf(node)->told_states |= Bit(ATK_STATE_FOCUSED);
        atk_object_notify_state_change(node, ATK_STATE_FOCUSED, TRUE);
    }
}

// Reports text changes as one remove and one insert around the common head and tail. From "10" to
// "180", head is 1 and tail is 1, so nothing is removed and "8" is inserted at 1. Caret and
// selection are reported only when they differ from what was last told; no selection counts as
// 0..0.
void AccessibilityBridge::TellText(AtkObject* node) {
    NodeData* d = DataOf(node);
    const Accessible* a = Describe(d->key.hwnd);
    if (!a) return;
    const std::string text = NodeText(node);
    if (text != d->told_text) {
        // Only what changed: typing "8" after "0" inserts "8", as the desktop's toolkits say it.
        const std::u32string old_chars = Utf32(d->told_text), new_chars = Utf32(text);
        std::size_t head = 0;
        while (head < old_chars.size() && head < new_chars.size() && old_chars[head] == new_chars[head]) ++head;
        std::size_t tail = 0;
        // The bounds keep head and tail from overlapping, since head is at most the shorter
        // length.
        while (tail < old_chars.size() - head && tail < new_chars.size() - head &&
               old_chars[old_chars.size() - 1 - tail] == new_chars[new_chars.size() - 1 - tail])
            ++tail;
        const std::size_t removed = old_chars.size() - head - tail, inserted = new_chars.size() - head - tail;
        d->told_text = text;
        const auto at = static_cast<gint>(head);
        if (removed > 0) {
            const std::string piece = Utf8(old_chars.substr(head, removed));
            g_signal_emit_by_name(node, "text-remove::system", at, static_cast<gint>(removed), piece.c_str());
        }
        if (inserted > 0) {
            const std::string piece = Utf8(new_chars.substr(head, inserted));
            g_signal_emit_by_name(node, "text-insert::system", at, static_cast<gint>(inserted), piece.c_str());
        }
    }
    int start = 0, end = 0;
    if (!a->AccessibleSelection(&start, &end)) start = end = 0;
    const int caret = a->AccessibleCaret();
    if (caret != d->told_caret) {
        d->told_caret = caret;
        g_signal_emit_by_name(node, "text-caret-moved", static_cast<gint>(caret));
    }
    if (start != d->told_selection_start || end != d->told_selection_end) {
        d->told_selection_start = start;
        d->told_selection_end = end;
        g_signal_emit_by_name(node, "text-selection-changed");
    }
}

// ---- keys -----------------------------------------------------------------------------------

bool AccessibilityBridge::KeySeen(const KeyNotice& key) {
    // Turns a key notice into an ATK key event and asks the key listeners. Keys that KeySymOf
    // cannot name are not reported and count as not consumed.
    KeySym sym = KeySymOf(key.key, key.shift);
    if (!sym.keyval) return false;
    AtkKeyEventStruct event{};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    // Shift, Ctrl and Alt become 1, 4 and 8 in the event state, and the timestamp is the monotonic
    // time in milliseconds.
    event.state =
        ((key.shift & kShiftBit) ? 1u : 0u) | ((key.shift & kCtrlBit) ? 4u : 0u) | ((key.shift & kAltBit) ? 8u : 0u);
    event.keyval = sym.keyval;
    event.string = const_cast<gchar*>(sym.name.c_str());
    event.length = static_cast<gint>(sym.name.size());
    event.keycode = sym.keycode;
    event.timestamp = static_cast<guint32>(g_get_monotonic_time() / 1000);
    const bool consumed = NotifyKeyListeners(&event);
    // The listener's call to the bus may have left work for the loop's GLib context.
    WatchGlib();
    return consumed;
}

// ---- the GLib main context ------------------------------------------------------------------

void AccessibilityBridge::PumpGlib() {
    // At most 64 non-blocking iterations, so a busy context cannot hold up the program's loop.
    GMainContext* context = g_main_context_default();
    // Everything ready now, without sleeping: the program's loop does the waiting.
    for (int i = 0; i < 64 && g_main_context_iteration(context, FALSE); ++i) {}
    WatchGlib();
}

// Runs one prepare, query, check and dispatch round with no descriptor marked ready, which
// dispatches only sources that are ready without input. It then makes the program's loop watch
// exactly the descriptors GLib wants to read. Each of them triggers PumpGlib while the bridge is
// alive. It does nothing if another thread holds the context.
void AccessibilityBridge::WatchGlib() {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(16);
    gint timeout = -1;
    // The query returns how many descriptors the context has. When they outnumber the 16 slots,
    // the array is grown and the query repeated.
    gint n = g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()));
    if (n > static_cast<gint>(fds.size())) {
        fds.resize(static_cast<std::size_t>(n));
        n = g_main_context_query(context, priority, &timeout, fds.data(), n);
    }
    for (GPollFD& f : fds) f.revents = 0;
    if (g_main_context_check(context, priority, fds.data(), n)) g_main_context_dispatch(context);
    g_main_context_release(context);

    std::set<int> wanted;
    for (gint i = 0; i < n; ++i)
        if (fds[static_cast<std::size_t>(i)].events & G_IO_IN) wanted.insert(fds[static_cast<std::size_t>(i)].fd);
    // Descriptors GLib no longer reads are unwatched, and new ones are watched, so each is
    // registered once.
    for (const int fd : watched_fds_)
        if (!wanted.count(fd)) desktop_.UnwatchReadable(fd);
    for (const int fd : wanted)
        if (!watched_fds_.count(fd))
            desktop_.WatchReadable(fd, [this, alive = std::weak_ptr<bool>(alive_)] {
                if (!alive.expired()) PumpGlib();
            });
    watched_fds_ = std::move(wanted);
}

}  // namespace kes::a11y
