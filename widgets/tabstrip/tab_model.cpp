/*
 * Keeps a tab strip's tab list: per-tab records (caption, access key, enabled flag, picture, hit
 * rectangle), the shared properties p_, the active, last active and hover indices, and a list of
 * access keys. While tab 0 is active, each tab's controls sit one page pitch further left than the
 * previous tab's. Switching shifts every control through the host so the chosen page lands at the
 * origin. BusyGuard makes Refresh skip nested calls. InsertTab and RemoveTab first return to tab 0
 * so that pages can be told from offsets.
 */
#include "widgets/tabstrip/tab_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/utf8.h"

namespace kes::tabstrip {

namespace {

constexpr char32_t kPlaceholder = 1;  // stands for "&&" while the marker is looked for

// Decodes the caption and turns each "&&" into kPlaceholder, so "A&&B" becomes A, placeholder, B,
// and a later search finds only single markers.
std::u32string WithoutDoubledMarkers(const std::string& caption) {
    std::u32string s = gfx::decode_utf8(caption);
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'&' && i + 1 < s.size() && s[i + 1] == U'&') {
            out.push_back(kPlaceholder);
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

char32_t Upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c; }

std::string NewTabCaption(std::size_t i) { return "Tab " + std::to_string(i); }

}  // namespace

// Returns 0 with no single marker, -1 when the marker ends the caption, and otherwise the
// upper-cased character after the last marker: "&File" gives 70 ('F'), "a&&&b" gives 66 ('B'),
// "x&" gives -1.
std::int32_t CaptionAccessKey(const std::string& caption) {
    const std::u32string s = WithoutDoubledMarkers(caption);
    const std::size_t at = s.rfind(U'&');
    if (at == std::u32string::npos) return 0;
    if (at + 1 >= s.size()) return -1;
    const char32_t c = s[at + 1];
    // A doubled marker right after the single one shows an "&": that is the key.
    return static_cast<std::int32_t>(Upper(c == kPlaceholder ? U'&' : c));
}

std::string Version(bool with_date) {
    std::string v = "1.0.85";
    if (with_date) v += " (11/13/2006 8:07:02 AM )";
    return v;
}

TabModel::TabModel(TabHost& host, TabEvents& events) : host_(host), events_(events) {}

void TabModel::InitNew(const AmbientLook& ambient) {
    p_ = NewTabProperties(ambient);
    tabs_.assign(3, TabRecord{});
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i].caption = NewTabCaption(i);
    ApplyColorPreset(p_, 0);
    last_active_tab_ = hover_tab_ = 0;
    RebuildAccessKeys();
}

// Records are resized to the stored count, so extras are dropped and missing tabs get default
// records; hover starts on the stored active tab.
void TabModel::Load(StoredTabs stored) {
    p_ = std::move(stored.properties);
    tabs_ = std::move(stored.tabs);
    tabs_.resize(static_cast<std::size_t>(p_.tab_count));
    last_active_tab_ = 0;
    hover_tab_ = p_.active_tab;
    RebuildAccessKeys();
}

// Keys are collected in tab order; tabs without a key (0) are left out and duplicates stay.
void TabModel::RebuildAccessKeys() {
    access_keys_.clear();
    for (const TabRecord& t : tabs_)
        if (t.access_key != 0) access_keys_.push_back(static_cast<char32_t>(t.access_key));
}

// ---- switching ------------------------------------------------------------------------

void TabModel::SetActiveTab(std::int32_t n) {
    // An index outside the tab list falls back to tab 0.
    if (!InRange(n)) n = 0;
    if (n == p_.active_tab) return;
    bool cancel = false;
    events_.BeforeTabSwitch(static_cast<std::int16_t>(n), cancel);
    if (cancel) return;
    // A handler may have changed the tab list: only a tab that still exists is selected.
    if (!InRange(n) || n == p_.active_tab) return;
    const std::int32_t from = p_.active_tab;
    // With pitch 10000, going from tab 0 to tab 2 moves every control right by 20000, bringing tab
    // 2's controls from [-20000, -10000) to [0, 10000).
    const double shift = static_cast<double>(n - from) * page_pitch_;
    host_.ShiftControls([shift](double left) { return left + shift; });
    last_active_tab_ = from;
    p_.active_tab = n;
    hover_tab_ = n;
    host_.DrawAll();
    Refresh();
    host_.Repaint();
    // TabSwitch is told the tab that was left, not the new one.
    events_.TabSwitch(static_cast<std::int16_t>(from));
}

// Moves the controls back and resets the indices without asking BeforeTabSwitch, drawing or
// refreshing.
void TabModel::ReturnToFirstTab() {
    if (p_.active_tab == 0) return;
    const double shift = -static_cast<double>(p_.active_tab) * page_pitch_;
    host_.ShiftControls([shift](double left) { return left + shift; });
    last_active_tab_ = p_.active_tab;
    p_.active_tab = hover_tab_ = 0;
}

// Resizing neither asks BeforeTabSwitch nor moves controls. With 5 tabs and tab 4 active,
// SetTabCount(3) makes tab 2 active; a count of 1 always makes tab 0 active.
TabResult<> TabModel::SetTabCount(std::int32_t n) {
    if (n <= 0) return TabResult<>::Fail(kErrInvalidValue, "TabCount");
    const std::size_t old = tabs_.size();
    tabs_.resize(static_cast<std::size_t>(n));
    for (std::size_t i = old; i < tabs_.size(); ++i) tabs_[i].caption = NewTabCaption(i);
    p_.tab_count = n;
    if (static_cast<std::size_t>(n) < old) RebuildAccessKeys();
    if (p_.active_tab >= n || n == 1) p_.active_tab = n - 1;
    if (hover_tab_ >= n) hover_tab_ = p_.active_tab;
    if (last_active_tab_ >= n) last_active_tab_ = p_.active_tab;
    Refresh();
    return {};
}

// ---- tabs -------------------------------------------------------------------------------

std::string TabModel::TabCaption(std::int32_t i) const {
    return InRange(i) ? tabs_[static_cast<std::size_t>(i)].caption : std::string();
}

// i must be in range, and callers check it. The old key is taken from the old caption, falling
// back on the stored one.
TabResult<> TabModel::StoreCaption(std::int32_t i, const std::string& caption) {
    const std::int32_t key = CaptionAccessKey(caption);
    // Refused before anything changes, so a failed write leaves the tab as it was.
    if (key < 0) return TabResult<>::Fail(kErrInvalidCall, "TabCaption");
    TabRecord& t = tabs_[static_cast<std::size_t>(i)];
    if (t.access_key != 0) {
        const std::int32_t old_key = CaptionAccessKey(t.caption);
        const char32_t gone = static_cast<char32_t>(old_key > 0 ? old_key : t.access_key);
        std::erase(access_keys_, gone);
    }
    t.caption = caption;
    t.access_key = key;
    if (key != 0) access_keys_.push_back(static_cast<char32_t>(key));
    return {};
}

TabResult<> TabModel::SetTabCaption(std::int32_t i, const std::string& caption) {
    if (!InRange(i)) return TabResult<>::Fail(kErrSubscript, "TabCaption");
    TabResult<> r = StoreCaption(i, caption);
    if (!r.ok()) return r;
    Refresh();
    return {};
}

bool TabModel::TabEnabled(std::int32_t i) const { return InRange(i) && tabs_[static_cast<std::size_t>(i)].enabled; }

TabResult<> TabModel::SetTabEnabled(std::int32_t i, bool enabled) {
    if (!InRange(i)) return TabResult<>::Fail(kErrSubscript, "TabEnabled");
    tabs_[static_cast<std::size_t>(i)].enabled = enabled;
    Refresh();
    return {};
}

TabResult<forms::PictureRef> TabModel::TabPicture(std::int32_t i) const {
    if (!InRange(i)) return TabResult<forms::PictureRef>::Fail(kErrSubscript, "TabPicture");
    return {tabs_[static_cast<std::size_t>(i)].picture, {}};
}

TabResult<> TabModel::SetTabPicture(std::int32_t i, forms::PictureRef picture) {
    if (!InRange(i)) return TabResult<>::Fail(kErrSubscript, "TabPicture");
    tabs_[static_cast<std::size_t>(i)].picture = std::move(picture);
    Refresh();
    return {};
}

std::int32_t TabModel::TabAccessKey(std::int32_t i) const {
    return InRange(i) ? tabs_[static_cast<std::size_t>(i)].access_key : 0;
}

// ---- properties ---------------------------------------------------------------------------

void TabModel::SetTabTheme(std::int32_t theme) {
    p_.tab_theme = theme;
    ApplyColorPreset(p_, theme);
    Refresh();
}

void TabModel::SetUseThemeDetection(bool on) {
    p_.use_theme_detection = on;
    if (on) {
        p_.tab_theme = host_.IsWinXP() ? 1 : 0;
        ApplyColorPreset(p_, p_.tab_theme);
    }
    Refresh();
}

// The guard makes any Refresh inside the reset return early, so the strip is drawn once
// afterwards.
void TabModel::ResetAllColors() {
    {
        BusyGuard busy(*this);
        ResetColorsToDefault();
    }
    Refresh();
}

std::string TabModel::GetThemeInfo() const { return "None"; }

// AfterCompleteInit fires on the first Refresh only; with detection on, the theme becomes 0
// because GetThemeInfo always answers "None".
void TabModel::Refresh() {
    if (busy_) return;
    BusyGuard busy(*this);
    if (!initialised_) {
        initialised_ = true;
        events_.AfterCompleteInit();
    }
    if (p_.use_theme_detection) p_.tab_theme = GetThemeInfo() != "None" ? 1 : 0;
    host_.DrawAll();
    host_.Repaint();
}

// ---- selection by the user -------------------------------------------------------------------

void TabModel::PressAt(int x, int y) {
    // The guard makes SetActiveTab's own Refresh return early, though SetActiveTab still draws and
    // repaints through the host. Presses below the taller tab height are ignored.
    BusyGuard busy(*this);
    if (y > std::max(p_.active_tab_height, p_.inactive_tab_height)) return;
    for (std::int32_t i = 0; i < p_.tab_count; ++i) {
        const TabRecord& t = tabs_[static_cast<std::size_t>(i)];
        if (t.tab.contains(x, y) && t.enabled) {
            if (i != p_.active_tab) SetActiveTab(i);
            return;
        }
    }
}

// Both edges count, so an x on a shared border picks the lower index; -1 when no enabled tab spans
// x.
std::int32_t TabModel::EnabledTabAtColumn(int x) const {
    for (std::int32_t i = 0; i < p_.tab_count; ++i) {
        const TabRecord& t = tabs_[static_cast<std::size_t>(i)];
        if (x >= t.tab.left && x <= t.tab.right && t.enabled) return i;
    }
    return -1;
}

// shift is a bit set in which 2 means Ctrl. Right wraps from the last tab to 0, and Left from 0 to
// the last; a disabled neighbour stops the move instead of being skipped.
void TabModel::KeyDown(std::int32_t key_code, std::int32_t shift) {
    constexpr std::int32_t kRight = 39, kLeft = 37, kPageDown = 34, kPageUp = 33, kCtrl = 2;
    BusyGuard busy(*this);
    const bool ctrl = (shift & kCtrl) != 0;
    const std::int32_t a = p_.active_tab, last = p_.tab_count - 1;
    if (key_code == kRight || (key_code == kPageDown && ctrl)) {
        const std::int32_t next = a < last ? a + 1 : 0;
        if (next != a && TabEnabled(next)) SetActiveTab(next);
    } else if (key_code == kLeft || (key_code == kPageUp && ctrl)) {
        if (p_.tab_count < 2) return;
        const std::int32_t prev = a == 0 ? last : a - 1;
        if (TabEnabled(prev)) SetActiveTab(prev);
    }
}

void TabModel::AccessKey(std::int32_t code) {
    // Lower-case ASCII letters (97 to 122) become upper case, matching the keys CaptionAccessKey
    // stores: 'f' (102) looks for 70.
    if (code >= 97 && code <= 122) code -= 32;
    for (std::int32_t i = 0; i < p_.tab_count; ++i) {
        const TabRecord& t = tabs_[static_cast<std::size_t>(i)];
        if (t.access_key == code && i != p_.active_tab && t.enabled) {
            if (busy_) return;
            BusyGuard busy(*this);
            SetActiveTab(i);
            return;
        }
    }
}

// False leaves the wheel to the caller. A negative delta fires MouseScrollUp and moves to the next
// tab; zero or a positive delta fires MouseScrollDown and moves to the previous one, without
// wrapping.
bool TabModel::Wheel(int delta) {
    if (!p_.use_mouse_wheel_scroll || !TabEnabled(p_.active_tab)) return false;
    const std::int32_t a = p_.active_tab;
    // The wheel stops at a disabled tab as the arrow keys do.
    if (delta < 0) {
        events_.MouseScrollUp();
        if (a < p_.tab_count - 1 && TabEnabled(a + 1)) SetActiveTab(a + 1);
    } else {
        events_.MouseScrollDown();
        if (a > 0 && TabEnabled(a - 1)) SetActiveTab(a - 1);
    }
    return true;
}

// ---- pages ------------------------------------------------------------------------------------

std::int32_t TabModel::PagePitchFor(double width_twips) {
    // Widths over 10000 twips get a pitch 1000 wider, rounded: 12345.6 gives 13346, and anything
    // narrower gets 10000.
    if (width_twips > 10000) return static_cast<std::int32_t>(std::nearbyint(width_twips + 1000));
    return 10000;
}

// With pitch 10000, a left of -25000 gives 3, -20000 gives 2, and 500 gives 0.
std::int32_t TabModel::PageOf(double left) const {
    // Tab k's controls lie in [-k*S, -k*S + S) while tab 0 is active.
    return static_cast<std::int32_t>(std::ceil(-left / page_pitch_));
}

TabResult<> TabModel::InsertTab(std::int32_t position, const std::string& caption) {
    // Position -1 inserts in front of tab 0; tab_count - 1 appends after the last tab.
    if (position < -1 || position >= p_.tab_count) return TabResult<>::Fail(kErrSubscript, "InsertTab");
    if (CaptionAccessKey(caption) < 0) return TabResult<>::Fail(kErrInvalidCall, "InsertTab");
    host_.Freeze(true);
    const std::int32_t remembered = p_.active_tab;
    SetActiveTab(0);
    // A handler that refuses the way to tab 0 refuses the insertion, and the caller is told.
    if (p_.active_tab != 0) {
        host_.Freeze(false);
        return TabResult<>::Fail(kErrInvalidCall, "InsertTab");
    }
    {
        const double s = page_pitch_;
        // Controls of pages after position move one pitch left: with pitch 10000 and position 0, a
        // control at -9000 (page 1) goes to -19000 (page 2).
        host_.ShiftControls([this, position, s](double left) { return PageOf(left) > position ? left - s : left; });
        // The whole tab moves up with its caption, so keys, pictures and disabled marks stay with it.
        tabs_.insert(tabs_.begin() + (position + 1), TabRecord{});
        ++p_.tab_count;
        // The caption was checked above, so this store cannot fail; RebuildAccessKeys then puts
        // the appended key back into tab order.
        StoreCaption(position + 1, caption);
        RebuildAccessKeys();
        // The page the user was looking at stays active.
        SetActiveTab(remembered > position ? remembered + 1 : remembered);
    }
    host_.Freeze(false);
    Refresh();
    std::int32_t at = position;
    // The handler gets a local copy of position by reference, so any change it makes is dropped.
    events_.TabInsert(at);
    return {};
}

TabResult<> TabModel::RemoveTab(std::int32_t index) {
    if (!InRange(index)) return TabResult<>::Fail(kErrSubscript, "RemoveTab");
    // The last tab is never removed, and that call still succeeds.
    if (p_.tab_count <= 1) return {};
    host_.Freeze(true);
    const std::int32_t remembered = p_.active_tab;
    SetActiveTab(0);
    if (p_.active_tab != 0) {
        host_.Freeze(false);
        return TabResult<>::Fail(kErrInvalidCall, "RemoveTab");
    }
    {
        const double s = page_pitch_;
        const double away = static_cast<double>(p_.tab_count) * s;
        // Controls of the removed page move tab_count pitches right, off every page: with 3 tabs
        // and pitch 10000, -19000 on page 2 becomes 11000. Later pages move one pitch right.
        host_.ShiftControls([this, index, s, away](double left) {
            const std::int32_t k = PageOf(left);
            if (k == index) return left + away;
            return k > index ? left + s : left;
        });
        tabs_.erase(tabs_.begin() + index);
        --p_.tab_count;
        RebuildAccessKeys();
        if (last_active_tab_ >= p_.tab_count) last_active_tab_ = 0;
        if (hover_tab_ >= p_.tab_count) hover_tab_ = 0;
        // The tab that was shown stays shown; in place of a removed active tab comes its right
        // neighbour, or its left one when it was the last.
        std::int32_t next = remembered;
        if (remembered > index) next = remembered - 1;
        if (remembered == index) next = std::min(index, p_.tab_count - 1);
        // With 3 tabs and tab 2 active, removing tab 2 leaves 2 tabs and shows tab 1.
        SetActiveTab(next);
    }
    host_.Freeze(false);
    Refresh();
    std::int32_t at = index;
    events_.TabRemove(at);
    return {};
}

}  // namespace kes::tabstrip
