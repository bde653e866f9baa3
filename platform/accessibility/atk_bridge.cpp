#include "platform/accessibility/atk_bridge.h"

#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <utility>

#include "platform/accessibility/atk_node.h"
#include "platform/ui/desktop.h"

namespace kes::a11y {

namespace {

using BridgeInit = int (*)(int*, char***);
using BridgeCleanup = void (*)();

const std::pair<States, AtkStateType> kOwnStates[] = {
    {kFocusable, ATK_STATE_FOCUSABLE},   {kChecked, ATK_STATE_CHECKED},        {kSelected, ATK_STATE_SELECTED},
    {kSelectable, ATK_STATE_SELECTABLE}, {kReadOnly, ATK_STATE_READ_ONLY},     {kEditable, ATK_STATE_EDITABLE},
    {kModal, ATK_STATE_MODAL},           {kSingleLine, ATK_STATE_SINGLE_LINE}, {kCheckable, ATK_STATE_CHECKABLE},
};

// Pixels by which controls of one row may stand lower than its first one.
constexpr int kRowSlack = 8;

constexpr std::uint64_t Bit(AtkStateType s) { return std::uint64_t{1} << s; }

}  // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::Start(ui::Desktop& desktop, const std::string& app_name,
                                                                std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_change_listener) return fail("an accessibility bridge already runs");
    void* library = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return fail(std::string("cannot load the ATK bridge: ") + dlerror());
    const auto init = reinterpret_cast<BridgeInit>(dlsym(library, "atk_bridge_adaptor_init"));
    if (!init) return fail("the ATK bridge has no atk_bridge_adaptor_init");

    std::unique_ptr<AccessibilityBridge> bridge(new AccessibilityBridge(desktop, app_name));
    bridge->library_ = library;
    bridge->root_ = NewNode(NodeKind::Application, bridge.get(), {});
    InstallAtkUtil(bridge->root_);
    if (init(nullptr, nullptr) != 0) return fail("the accessibility bus did not take the program");
    g_change_listener = bridge.get();
    bridge->told_tops_ = bridge->ShownTops();
    bridge->PumpGlib();
    return bridge;
}

AccessibilityBridge::AccessibilityBridge(ui::Desktop& desktop, std::string app_name)
    : desktop_(desktop), app_name_(std::move(app_name)) {}

AccessibilityBridge::~AccessibilityBridge() {
    if (g_change_listener == this) g_change_listener = nullptr;
    *alive_ = false;
    for (const int fd : watched_fds_) desktop_.UnwatchReadable(fd);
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

std::vector<ui::Hwnd> AccessibilityBridge::ShownTops() const {
    std::vector<ui::Hwnd> tops;
    for (const ui::Hwnd t : desktop_.GetTopLevelWindows()) {
        const Accessible* a = Describe(t);
        if (a && !a->AccessibleIgnored() && desktop_.IsVisible(t)) tops.push_back(t);
    }
    return tops;
}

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
            return desktop_.GetWindowRect(l).y < desktop_.GetWindowRect(r).y;
        });
        std::vector<int> rows(kids.size());
        for (std::size_t i = 1, row_top = 0; i < kids.size(); ++i) {
            const int y = desktop_.GetWindowRect(kids[i]).y;
            if (y - desktop_.GetWindowRect(kids[row_top]).y > kRowSlack) row_top = i;
            rows[i] = static_cast<int>(row_top);
        }
        std::vector<std::size_t> order(kids.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
            if (rows[l] != rows[r]) return rows[l] < rows[r];
            return desktop_.GetWindowRect(kids[l]).x < desktop_.GetWindowRect(kids[r]).x;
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
    else if (!a->AccessibleAction().empty())
        kind = NodeKind::Action;
    AtkObject* node = NewNode(kind, this, key);
    NodeData* d = DataOf(node);
    d->told_states = AtkStates(key);
    d->told_name = NodeName(node);
    d->name = d->told_name;
    d->told_text = NodeText(node);
    nodes_.emplace(key, node);
    return node;
}

AtkObject* AccessibilityBridge::ParentOf(NodeKey key) {
    if (key.part >= 0) return NodeOf({key.hwnd, -1});
    const ui::Hwnd parent = desktop_.GetParent(key.hwnd);
    if (!parent) return root_;
    const ui::Hwnd rep = Representative(parent);
    return rep ? NodeOf({rep, -1}) : root_;
}

bool AccessibilityBridge::Showing(ui::Hwnd hwnd) const {
    if (!desktop_.IsShownOnScreen(hwnd) || desktop_.IsMinimized(desktop_.GetTopLevel(hwnd))) return false;
    // A control slid off its container (a tab page not chosen) is not seen.
    gfx::Rect seen = desktop_.GetClientRect(hwnd);
    for (ui::Hwnd h = hwnd, p = desktop_.GetParent(h); p; h = p, p = desktop_.GetParent(p))
        seen = seen.translated(desktop_.GetWindowRect(h).location()).intersected(desktop_.GetClientRect(p));
    return !seen.is_empty();
}

std::uint64_t AccessibilityBridge::AtkStates(NodeKey key) const {
    const Accessible* a = Describe(key.hwnd);
    if (!a) return Bit(ATK_STATE_DEFUNCT);
    std::uint64_t bits = 0;
    const ui::Hwnd h = key.hwnd;
    const bool enabled = desktop_.IsEnabledForInput(h);
    bool showing = Showing(h);
    if (enabled) bits |= Bit(ATK_STATE_ENABLED) | Bit(ATK_STATE_SENSITIVE);
    if (desktop_.IsVisible(h)) bits |= Bit(ATK_STATE_VISIBLE);
    States own = 0;
    if (key.part >= 0) {
        own = a->AccessiblePartStates(key.part);
        const gfx::Rect part = a->AccessiblePartBounds(key.part);
        showing = showing && part.intersects(desktop_.GetClientRect(h));
    } else {
        own = a->AccessibleStates();
        const ui::Hwnd focus = desktop_.GetFocus();
        if (focus && Representative(focus) == h) bits |= Bit(ATK_STATE_FOCUSED);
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

bool AccessibilityBridge::Extents(NodeKey key, int* x, int* y, int* width, int* height, bool window_relative) const {
    const Accessible* a = Describe(key.hwnd);
    if (!a) return false;
    gfx::Rect r = desktop_.GetClientRect(key.hwnd);
    if (key.part >= 0) r = a->AccessiblePartBounds(key.part);
    gfx::Point origin = desktop_.ClientToScreen(key.hwnd, {r.x, r.y});
    if (window_relative) {
        const gfx::Point top = desktop_.ClientToScreen(desktop_.GetTopLevel(key.hwnd), {0, 0});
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
    if (!a || key.part >= 0 || !(a->AccessibleStates() & kEditable)) return false;
    desktop_.PostTask([this, key, text = std::move(text), alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (Accessible* d = Describe(key.hwnd)) d->SetAccessibleText(text);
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
    if (told_focus_ == hwnd) told_focus_ = 0;
    if (told_active_ == hwnd) told_active_ = 0;
    dirty_.erase(hwnd);
}

void AccessibilityBridge::ScheduleFlush() {
    if (flush_posted_) return;
    flush_posted_ = true;
    desktop_.PostTask([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) Flush();
    });
}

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
    std::sort(told_tops_.begin(), told_tops_.end());

    // The active window, then the focus, in the order it moved.
    const ui::Hwnd active = desktop_.GetActiveWindow();
    if (active != told_active_) {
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
        }
    }
    std::vector<ui::Hwnd> moves;
    moves.swap(focus_moves_);
    for (const ui::Hwnd h : moves) {
        const ui::Hwnd rep = desktop_.IsWindow(h) ? Representative(h) : 0;
        if (!rep || rep == told_focus_) continue;
        if (AtkObject* old = told_focus_ ? NodeOf({told_focus_, -1}) : nullptr) {
            DataOf(old)->told_states &= ~Bit(ATK_STATE_FOCUSED);
            atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
        }
        told_focus_ = rep;
        if (AtkObject* now = NodeOf({rep, -1})) {
            DataOf(now)->told_states |= Bit(ATK_STATE_FOCUSED);
            atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
        }
    }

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
            const std::uint64_t states = AtkStates(key);
            const std::uint64_t changed = states ^ d->told_states;
            d->told_states = states;
            for (int s = 0; s < ATK_STATE_LAST_DEFINED && s < 64; ++s)
                if (changed & (std::uint64_t{1} << s))
                    atk_object_notify_state_change(node, static_cast<AtkStateType>(s), (states >> s) & 1);
            if (std::string name = NodeName(node); name != d->told_name) {
                d->told_name = std::move(name);
                g_object_notify(G_OBJECT(node), "accessible-name");
            }
            if (std::string text = NodeText(node); ATK_IS_TEXT(node) && text != d->told_text) {
                const std::string old = std::exchange(d->told_text, text);
                const auto count = [](const std::string& s) {
                    return static_cast<gint>(g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size())));
                };
                if (!old.empty()) g_signal_emit_by_name(node, "text-remove::system", 0, count(old), old.c_str());
                if (!text.empty()) g_signal_emit_by_name(node, "text-insert::system", 0, count(text), text.c_str());
            }
        }
        g_object_unref(node);
    }
    PumpGlib();
}

// ---- the GLib main context ------------------------------------------------------------------

void AccessibilityBridge::PumpGlib() {
    GMainContext* context = g_main_context_default();
    // Everything ready now, without sleeping: the program's loop does the waiting.
    for (int i = 0; i < 64 && g_main_context_iteration(context, FALSE); ++i) {}
    WatchGlib();
}

void AccessibilityBridge::WatchGlib() {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(16);
    gint timeout = -1;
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
