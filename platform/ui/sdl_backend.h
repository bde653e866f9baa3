// The backend for real windows: SDL2 (X11, Wayland and the other desktops SDL
// serves). Pictures are presented through each window's own surface (on Wayland
// through SDL's texture behind it), enlarged by the density scale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/backend.h"

namespace kes::ui {

/// Which of SDL's video drivers the backend may open.
enum class VideoDrivers {
    /// A real display only: x11, else wayland. SDL_VIDEODRIVER, when set, picks among these two
    /// in its own order; naming no other, it leaves nothing to open. Without this SDL would fall
    /// back to a driver that shows nothing and the program would run on unseen.
    RealDisplay,
    /// Whatever SDL picks, its offscreen driver included (tests that draw without a screen).
    AnyDriver,
};

/// When the display is opened.
enum class Opening {
    Now,
    /// On a thread of its own while the caller goes on: windows can be made meanwhile (they are
    /// painted when first shown), and the first call that needs the display (Ok() included)
    /// waits for it.
    Beside,
};

class SdlBackend : public Backend {
public:
    /// Opens SDL's video. Check Ok() afterwards; Error() says why it failed.
    /// The scale is the desktop's (ChooseScale in display_scale.h): KESTRANE_SCALE, GDK_SCALE,
    /// Xft.dpi, else the screen's density.
    explicit SdlBackend(VideoDrivers drivers = VideoDrivers::RealDisplay, Opening opening = Opening::Now);
    /// Makes a non-empty `app_id` the windows' X11 class and Wayland app id, unless the user
    /// chose them (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS). It sets the process's
    /// environment: call it before the backend is made and before any other thread starts.
    static void SetApplicationId(std::string_view app_id);
    /// Keeps SDL from having a session bus started while the display opens (`hold`), when none
    /// runs: its input-method support would have libdbus fork a bus launcher, which from a
    /// process with threads can hang before its exec, and leaves a bus daemon behind. Both calls
    /// set the process's environment: hold before any other thread starts, release once the
    /// backend is open and no other thread runs.
    static void HoldOffSessionBus(bool hold);
    ~SdlBackend() override;

    bool Ok() const;
    const std::string& Error() const;

    /// What the native window's surface holds now, enlarged by the scale
    /// (for tests that compare it with a headless render). Empty when the
    /// window has no surface.
    gfx::Surface WindowPixels(NativeId id);

    std::int64_t NowMs() override;
    bool PollEvent(BackendEvent& out) override;
    WaitResult WaitEvent(BackendEvent& out, std::int64_t timeout_ms) override;
    void Wake() override;
    void WatchReadable(int fd, bool on) override;
    NativeId CreateNativeWindow(const NativeWindowDesc& desc) override;
    void DestroyNativeWindow(NativeId id) override;
    void SetNativeTitle(NativeId id, const std::string& utf8) override;
    void SetNativeIcon(NativeId id, const gfx::Surface& icon) override;
    void SetNativeBounds(NativeId id, gfx::Rect bounds) override;
    void ShowNative(NativeId id, bool visible) override;
    void MinimizeNative(NativeId id) override;
    void RestoreNative(NativeId id) override;
    void RaiseNative(NativeId id) override;
    void SetNativeTopmost(NativeId id, bool topmost) override;
    void SetNativeOwner(NativeId id, NativeId owner) override;
    bool BeginNativeMove(NativeId id, gfx::Point press) override;
    void SetCaptionTest(CaptionTest test) override;
    std::string ActivationToken() override;
    std::string TakeLaunchToken() override;
    void ActivateNative(NativeId id, const std::string& token) override;
    void Present(NativeId id, const gfx::Surface& picture, gfx::Rect changed) override;
    gfx::Point PointerPosition() override;
    void WarpPointer(gfx::Point screen) override;
    void SetPointerShape(const Cursor& cursor) override;
    void CaptureNative(NativeId id) override;
    void SetTextInput(bool on, gfx::Rect caret) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& utf8) override;
    gfx::Rect ScreenBounds(gfx::Point at) override;
    gfx::Rect WorkArea(gfx::Point at) override;
    int DoubleClickMs() override;
    int Scale() override;

private:
    void Open(VideoDrivers drivers);
    // A tip or menu drawn in its owner's surface, where the desktop cannot place windows.
    NativeId CreateInlinePopup(const NativeWindowDesc& desc);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The display drivers RealDisplay tries, in order, for an SDL_VIDEODRIVER value (null or
/// empty: x11, then wayland). Empty when the value names neither.
std::vector<std::string> DisplayDriversToTry(const char* sdl_videodriver);

}  // namespace kes::ui
