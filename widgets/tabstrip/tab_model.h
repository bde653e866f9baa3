// The tab strip without its window: the tab list and its invariants, the properties, switching
// with BeforeTabSwitch's cancel, captions and access keys, the selection rules of the mouse,
// the keys, the access keys and the wheel, and inserting and removing tabs with their pages.
// The control (uc_xtab.h) gives it a host for drawing and for moving the contained controls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/tabstrip/tab_properties.h"
#include "widgets/tabstrip/tab_result.h"

namespace kes::tabstrip {

// The events the model raises; the control passes them on to its holder.
class TabEvents {
public:
    virtual ~TabEvents() = default;
    virtual void BeforeTabSwitch(std::int16_t new_tab, bool& cancel) = 0;
    virtual void TabSwitch(std::int16_t previous_tab) = 0;
    virtual void AfterCompleteInit() = 0;
    virtual void MouseScrollUp() = 0;
    virtual void MouseScrollDown() = 0;
    virtual void TabInsert(std::int32_t& position) = 0;
    virtual void TabRemove(std::int32_t& index) = 0;
};

// What the model needs of the window it lives in.
class TabHost {
public:
    virtual ~TabHost() = default;
    // Clears the surface and draws the page frame and the tabs (laying them out).
    virtual void DrawAll() = 0;
    // Lets the window show what was drawn.
    virtual void Repaint() = 0;
    // Gives every contained control the left edge `new_left(left)`, in twips; a control that
    // cannot be moved is skipped.
    virtual void ShiftControls(const std::function<double(double left)>& new_left) = 0;
    // Freezes (true) or thaws the window's picture while tabs are inserted or removed.
    virtual void Freeze(bool frozen) = 0;
    // Whether the platform reports a visual style (it never does here).
    virtual bool IsWinXP() const { return false; }
};

class TabModel {
public:
    TabModel(TabHost& host, TabEvents& events);

    // Replaces everything by a new strip's state: the defaults, Tab 0 .. Tab 2, theme 0's colours.
    void InitNew(const AmbientLook& ambient);
    // Takes stored settings; the access-key string is rebuilt from the tabs' keys.
    void Load(StoredTabs stored);

    const TabProperties& properties() const { return p_; }
    TabProperties& mutable_properties() { return p_; }
    const std::vector<TabRecord>& tabs() const { return tabs_; }
    std::vector<TabRecord>& mutable_tabs() { return tabs_; }

    // ---- the tab list -------------------------------------------------------
    std::int32_t ActiveTab() const { return p_.active_tab; }
    // Out-of-range values select tab 0; the same tab does nothing; otherwise BeforeTabSwitch
    // may cancel, then the pages move, the strip is drawn and TabSwitch reports the old tab.
    void SetActiveTab(std::int32_t n);
    std::int32_t LastActiveTab() const { return last_active_tab_; }
    // Puts the first page back in view as the strip goes away: no events, since the handlers'
    // window is being taken down, and no drawing.
    void ReturnToFirstTab();
    std::int32_t TabCount() const { return p_.tab_count; }
    TabResult<> SetTabCount(std::int32_t n);
    // The empty text outside the range.
    std::string TabCaption(std::int32_t i) const;
    TabResult<> SetTabCaption(std::int32_t i, const std::string& caption);
    // False outside the range.
    bool TabEnabled(std::int32_t i) const;
    TabResult<> SetTabEnabled(std::int32_t i, bool enabled);
    TabResult<forms::PictureRef> TabPicture(std::int32_t i) const;
    TabResult<> SetTabPicture(std::int32_t i, forms::PictureRef picture);
    std::int32_t TabAccessKey(std::int32_t i) const;
    // The characters the host routes here as access keys.
    const std::u32string& AccessKeyString() const { return access_keys_; }

    // ---- properties that do more than store ------------------------------------
    void SetTabTheme(std::int32_t theme);
    void SetUseThemeDetection(bool on);
    void ResetColorsToDefault() { ApplyColorPreset(p_, p_.tab_theme); }
    void ResetAllColors();
    // "None": nothing here reports a visual style.
    std::string GetThemeInfo() const;

    // ---- redraw ------------------------------------------------------------------
    // Redraws unless a redraw, key or mouse handling is already under way.
    void Refresh();
    bool Busy() const { return busy_; }
    // Marks the model busy for the life of the guard (nested guards keep the outer mark).
    class BusyGuard {
    public:
        explicit BusyGuard(TabModel& m) : m_(m), was_(m.busy_) { m.busy_ = true; }
        ~BusyGuard() { m_.busy_ = was_; }
        BusyGuard(const BusyGuard&) = delete;
        BusyGuard& operator=(const BusyGuard&) = delete;

    private:
        TabModel& m_;
        bool was_;
    };

    // ---- selection by the user ---------------------------------------------------
    // A left press at (x, y), already rounded: the first enabled tab containing it.
    void PressAt(int x, int y);
    // The first enabled tab whose columns hold x (for the hover look); -1 for none.
    std::int32_t EnabledTabAtColumn(int x) const;
    // Right / Left and Ctrl+Page Down / Up (shift: the key event's shift bits).
    void KeyDown(std::int32_t key_code, std::int32_t shift);
    // An access key routed by the host.
    void AccessKey(std::int32_t code);
    // A wheel turn; false when the strip ignores the wheel (it then raises nothing).
    bool Wheel(int delta);

    // ---- pages ---------------------------------------------------------------------
    // The distance between two pages in twips, from the control's width in twips.
    static std::int32_t PagePitchFor(double width_twips);
    void SetPagePitch(std::int32_t s) { page_pitch_ = s; }
    std::int32_t PagePitch() const { return page_pitch_; }
    // Inserts a tab after `position` (-1 inserts a new first tab), its page with it. Error 9 for
    // a position outside -1 .. TabCount - 1, error 5 for a caption ending in a lone "&" or when a
    // BeforeTabSwitch handler refuses the way to tab 0 that comes first.
    TabResult<> InsertTab(std::int32_t position, const std::string& caption);
    // Removes a tab and the controls on its page; nothing when it is the last tab left. Error 9
    // for an index outside the list, error 5 when the way to tab 0 is refused.
    TabResult<> RemoveTab(std::int32_t index);

    std::int32_t hover_tab() const { return hover_tab_; }
    void set_hover_tab(std::int32_t t) { hover_tab_ = t; }
    bool InRange(std::int32_t i) const { return i >= 0 && i < p_.tab_count; }

private:
    // Sets the caption and the access key without refreshing; the error when the caption ends
    // in a lone "&".
    TabResult<> StoreCaption(std::int32_t i, const std::string& caption);
    void RebuildAccessKeys();
    // The tab a control at `left` (twips) belongs to while tab 0 is active.
    std::int32_t PageOf(double left) const;

    TabHost& host_;
    TabEvents& events_;
    TabProperties p_;
    std::vector<TabRecord> tabs_;
    std::u32string access_keys_;
    std::int32_t last_active_tab_ = 0;
    std::int32_t hover_tab_ = 0;
    std::int32_t page_pitch_ = 10000;
    bool busy_ = false;
    bool initialised_ = false;
};

// The key a caption marks: the upper-cased character after its last lone "&"; 0 for none;
// -1 when the caption ends in a lone "&".
std::int32_t CaptionAccessKey(const std::string& caption);

// "1.0.85", with " (11/13/2006 8:07:02 AM )" when `with_date`.
std::string Version(bool with_date);

}  // namespace kes::tabstrip
