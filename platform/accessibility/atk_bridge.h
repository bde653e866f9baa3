// The program on the desktop's accessibility bus (AT-SPI), through ATK and the ATK bridge: an
// ATK object for the application, for each of its windows and controls and for the parts they
// draw (a strip's tabs), answered live from the window tree and the controls' own descriptions
// (accessible.h). Changes the window system and the widgets report (notify.h) are gathered and
// told to the bus from the loop, where looking at a control is safe.
//
// The bridge costs nothing unless started, and main starts it only when the desktop's
// accessibility is on (AccessibilitySwitch), as the desktop's own toolkits do.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/accessibility/notify.h"
#include "platform/ui/message.h"

namespace kes::ui {
class Desktop;
}

typedef struct _AtkObject AtkObject;

namespace kes::a11y {

// Whether assistive technology wants programs on the accessibility bus: NO_AT_BRIDGE=1 says no,
// GNOME_ACCESSIBILITY=1 (or 0) says yes (or no), else the desktop's accessibility bus is asked
// whether it is enabled or a screen reader runs, without starting that bus. When the desktop
// was asked and said no, the switch stays on the session bus to hear it turned on later (a
// screen reader started after the program), as the desktop's toolkits do.
class AccessibilitySwitch {
public:
    // Asks once. Safe on any thread; a few milliseconds when a session bus answers, nothing
    // without one.
    static std::unique_ptr<AccessibilitySwitch> Ask();
    ~AccessibilitySwitch();
    AccessibilitySwitch(const AccessibilitySwitch&) = delete;
    AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;

    bool On() const { return on_; }
    // From the loop: `turned_on` runs once, from the loop, when the desktop turns accessibility
    // on. The bus's descriptor is watched by the loop, so waiting costs no wakeup.
    void WatchForOn(ui::Desktop& desktop, std::function<void()> turned_on);

private:
    AccessibilitySwitch() = default;
    void Read();

    void* bus_ = nullptr;  // the private session bus connection (DBusConnection)
    bool on_ = false;
    ui::Desktop* desktop_ = nullptr;
    int fd_ = -1;
    std::function<void()> turned_on_;
};

// One object of the tree: a window (part -1) or a part drawn by it.
struct NodeKey {
    ui::Hwnd hwnd = 0;
    int part = -1;
    friend auto operator<=>(const NodeKey&, const NodeKey&) = default;
};

class AccessibilityBridge final : public ChangeListener {
public:
    // Loads the ATK bridge and registers the program as `app_name`; nullptr with `error` set when
    // the bridge library or the bus is missing. One bridge per process.
    static std::unique_ptr<AccessibilityBridge> Start(ui::Desktop& desktop, const std::string& app_name,
                                                      std::string* error = nullptr);
    ~AccessibilityBridge() override;
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

    void WindowChanged(std::uint32_t hwnd, Change what) override;
    // Hands the key to the screen reader's key listeners, as the desktop's toolkits do before
    // their windows see it.
    bool KeySeen(const KeyNotice& key) override;

    // ---- what the ATK objects ask (atk_node.cpp) ---------------------------------------
    ui::Desktop& desktop() const { return desktop_; }
    AtkObject* Root() const { return root_; }
    const std::string& AppName() const { return app_name_; }
    // The object of a window or part, made on first use (not a new reference).
    AtkObject* NodeOf(NodeKey key);
    // The description of a window, nullptr when it is gone or has none.
    Accessible* Describe(ui::Hwnd hwnd) const;
    std::vector<NodeKey> Children(const NodeKey* key) const;  // nullptr: the application's
    // The object standing for a window: itself, the composite holding it, or the nearest
    // described ancestor; nullptr (0) when none stands for it.
    ui::Hwnd Representative(ui::Hwnd hwnd) const;
    AtkObject* ParentOf(NodeKey key);
    std::uint64_t AtkStates(NodeKey key) const;  // bits 1 << AtkStateType
    // Screen pixels of the whole window or part; false when it has none.
    bool Extents(NodeKey key, int* x, int* y, int* width, int* height, bool window_relative) const;
    // Runs the default action (or puts text in, gives the focus) from the loop's next pass, so a
    // modal window it opens does not run inside the bus call.
    bool PostAction(NodeKey key);
    bool PostSetText(NodeKey key, std::string text);
    bool PostFocus(NodeKey key);
    bool PostSelection(NodeKey key, int start, int end);

private:
    AccessibilityBridge(ui::Desktop& desktop, std::string app_name);
    // Tells the bus what changed since the last time, from the loop.
    void Flush();
    void ScheduleFlush();
    void Announce();
    void Forget(ui::Hwnd hwnd);
    std::vector<ui::Hwnd> ShownTops() const;
    bool Showing(ui::Hwnd hwnd) const;
    // The object holding the focus: the window standing for the focused one, or its part.
    NodeKey FocusNow() const;
    void TellFocus(NodeKey now);
    // Tells the bus what became of an object's text, caret and selection.
    void TellText(AtkObject* node);
    // Runs the GLib main context the ATK bridge's bus connection lives on and watches its
    // descriptors through the program's own loop.
    void PumpGlib();
    void WatchGlib();

    ui::Desktop& desktop_;
    std::string app_name_;
    AtkObject* root_ = nullptr;
    void* library_ = nullptr;  // the ATK bridge, opened with dlopen
    std::map<NodeKey, AtkObject*> nodes_;
    // Objects of destroyed windows, with their place among the told windows (-1: none).
    std::vector<std::pair<AtkObject*, int>> gone_;
    std::set<ui::Hwnd> dirty_;
    std::vector<ui::Hwnd> focus_moves_;
    std::vector<ui::Hwnd> told_tops_;
    NodeKey told_focus_;
    ui::Hwnd told_active_ = 0;
    bool flush_posted_ = false;
    std::set<int> watched_fds_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kes::a11y
