#include "platform/ui/sdl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/display_scale.h"
#include "platform/ui/fd_watcher.h"
#include "platform/ui/frame_log.h"
#include "platform/ui/inline_popups.h"
#include "platform/ui/message.h"
#include "platform/ui/sdl_translate.h"
#include "platform/ui/session_bus.h"
#include "platform/ui/show_watch.h"
#if KES_UI_HAVE_X11
#include "platform/ui/x11_errors.h"
#include "platform/ui/x11_move.h"
#include "platform/ui/x11_pointer.h"
#include "platform/ui/x11_resources.h"
#include "platform/ui/x11_show.h"
#include "platform/ui/x11_wm.h"
#endif
#if KES_UI_HAVE_WAYLAND
#include "platform/ui/wayland_activation.h"
#endif

namespace kes::ui {

namespace {

// How long showing a window waits for the desktop to map it.
constexpr int kMapTimeoutMs = 2000;

// How long a Wayland display has to show the first window, from its opening on.
constexpr int kWaylandShowTimeoutMs = 10000;

// How long what SDL took in from the display counts as all there is (a loop pass or two).
constexpr auto kLookStaysFresh = std::chrono::milliseconds(2);

// Shows or restores a window without SDL's unlimited wait for the map: the
// window is mapped first (within a time limit), so SDL finds it mapped. When
// the desktop does not map it in time, SDL learns of the map when it comes.
void ShowWithin(SDL_Window* w, void (*show)(SDL_Window*)) {
#if KES_UI_HAVE_X11
    if (!X11MapWithin(w, kMapTimeoutMs)) return;
#endif
    show(w);
}

}  // namespace

struct SdlBackend::Impl {
    // Opens the display beside the caller (Opening::Beside); joined before SDL is used here.
    std::thread opener;
    // Waits for the display's opening, once; from then on SDL is used on this thread only.
    void Ready() {
        if (opener.joinable()) opener.join();
    }

    bool ok = false;
    std::string error;
    int scale = 1;
    bool woken = false;     // Wake() was called: the next wait returns at once
    bool x11 = false;       // the video driver is X11
    bool wayland = false;   // the video driver is Wayland: windows go where the compositor puts them
    bool captured = false;  // pointer captured for a window (a drag in progress)
    // When SDL last took in everything the display had sent.
    std::chrono::steady_clock::time_point looked_at;
    // The desktop took the left button's drag: SDL never sees its release and would report it
    // held until the next press.
    bool left_taken = false;
    std::map<CursorKind, SDL_Cursor*> stock_cursors;
    SDL_Cursor* custom_cursor = nullptr;
    std::vector<std::uint32_t> scaled;  // scratch for enlarged rows
    // Descriptors the loop waits for, heard of as an SDL event of this type (made on first use).
    Uint32 readable_event = 0;
    std::unique_ptr<FdWatcher> fd_watcher;
    std::unique_ptr<FrameLog> frame_log = FrameLog::FromEnvironment();

    // Notes an input event in the frame log, if there is one.
    void LogInput(const BackendEvent& ev) const {
        if (!frame_log) return;
        switch (ev.kind) {
            case EventKind::KeyDown: frame_log->Input("key"); break;
            case EventKind::TextInput: frame_log->Input("text"); break;
            case EventKind::MouseDown: frame_log->Input("press"); break;
            case EventKind::MouseUp: frame_log->Input("release"); break;
            default: break;
        }
    }

    std::vector<NativeId> windows;     // the native windows alive, for asking their display
    InlinePopups popups;               // tips and menus drawn in their owner (Wayland)
    std::vector<BackendEvent> queued;  // events of our own making, handed out before SDL's
    CaptionTest caption_test;
    ShowWatch show_watch;

    // The owner's place and size in screen pixels, as the program set it.
    gfx::Rect OwnerRect(NativeId owner) const {
        SDL_Window* w = window(owner);
        if (!w) return {};
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        return {x / scale, y / scale, width / scale, height / scale};
    }

    // A pop-up drawn in its owner moved, went or came: the owner is presented again in full.
    void ExposeOwner(NativeId owner) {
        BackendEvent ev;
        ev.kind = EventKind::Exposed;
        ev.window = owner;
        queued.push_back(ev);
    }

    // Hands out an event of our own; false when none waits.
    bool TakeQueued(BackendEvent& out) {
        if (queued.empty()) return false;
        out = queued.front();
        queued.erase(queued.begin());
        return true;
    }

    // Copies `area` of `picture` (the program's pixels) to the surface, its top-left at `at` (the
    // program's pixels on the surface), clipped to the surface. A picture drawn at the scale is
    // copied as it is; one drawn at another is enlarged to it.
    void Blit(SDL_Surface* surface, const gfx::Surface& picture, gfx::Rect area, gfx::Point at) {
        const int s = scale;
        const int drawn = picture.scale();
        area = area.intersected(picture.design_rect());
        const gfx::Rect out =
            gfx::Rect{(at.x + area.x) * s, (at.y + area.y) * s, area.width * s, area.height * s}.intersected(
                {0, 0, surface->w, surface->h});
        if (out.is_empty()) return;
        const bool direct =
            surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888;
        scaled.resize(static_cast<std::size_t>(out.width));
        for (int y = out.y; y < out.bottom(); ++y) {
            const std::uint32_t* src = picture.scanline((y - at.y * s) * drawn / s);
            std::uint32_t* row = scaled.data();
            if (drawn == s)
                for (int x = out.x; x < out.right(); ++x) row[x - out.x] = src[x - at.x * s] | 0xFF000000u;
            else
                for (int x = out.x; x < out.right(); ++x)
                    row[x - out.x] = src[(x - at.x * s) * drawn / s] | 0xFF000000u;
            auto* dst = static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
            if (direct) {
                std::memcpy(dst + std::ptrdiff_t(out.x) * 4, row, std::size_t(out.width) * 4);
            } else {
                SDL_ConvertPixels(out.width, 1, SDL_PIXELFORMAT_ARGB8888, row, out.width * 4, surface->format->format,
                                  dst + std::ptrdiff_t(out.x) * surface->format->BytesPerPixel, surface->pitch);
            }
        }
    }

    // Draws `owner`'s shown pop-ups over `changed` (the owner's pixels) of its surface.
    void BlitPopups(SDL_Surface* surface, NativeId owner, gfx::Rect changed) {
        const gfx::Rect o = OwnerRect(owner);
        for (const InlinePopups::Popup* p : popups.Over(owner)) {
            const gfx::Point at{p->bounds.x - o.x, p->bounds.y - o.y};
            const gfx::Rect part = changed.intersected({at.x, at.y, p->bounds.width, p->bounds.height});
            if (!part.is_empty())
                Blit(surface, p->picture, {part.x - at.x, part.y - at.y, part.width, part.height}, at);
        }
    }

    // The native window a pointer event belongs to: a pop-up drawn in the window, if one is there.
    void AssignPopup(BackendEvent& out) const {
        if (!popups.empty()) out.window = popups.At(out.window, out.screen_pos);
    }

    SDL_Window* window(NativeId id) const { return id ? SDL_GetWindowFromID(id) : nullptr; }

    std::function<bool(NativeId, int, int)> hit_test;  // what CaptionHit asks, in window pixels

    void QueueMoved(NativeId id, gfx::Point at) {
        BackendEvent ev;
        ev.kind = EventKind::Moved;
        ev.window = id;
        ev.screen_pos = at;
        queued.push_back(ev);
    }

    // The pointer in physical screen pixels, asked of the desktop now.
    void GlobalPointer(int& x, int& y) const {
#if KES_UI_HAVE_X11
        if (!windows.empty() && X11PointerPosition(window(windows.front()), x, y)) return;
#endif
        // Wayland tells only where the pointer is in the window it is over.
        if (SDL_Window* over = wayland ? SDL_GetMouseFocus() : nullptr) {
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(over, &wx, &wy);
            SDL_GetMouseState(&x, &y);
            x += wx;
            y += wy;
            return;
        }
        SDL_GetGlobalMouseState(&x, &y);
    }

    gfx::Point ScreenOf(Uint32 window_id, int x, int y) const {
        int wx = 0, wy = 0;
        if (SDL_Window* w = window(window_id)) {
            SDL_GetWindowPosition(w, &wx, &wy);
        } else {
            // SDL lost track of the window under the pointer (a grab ended over no window of
            // ours) and reports positions clamped to some window: ask the desktop instead.
            GlobalPointer(wx, wy);
            return {wx / scale, wy / scale};
        }
        return {(wx + x) / scale, (wy + y) / scale};
    }

    // Converts one SDL event; false for those the Desktop does not need.
    bool Convert(const SDL_Event& e, BackendEvent& out) {
        out = BackendEvent{};
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                out.kind = EventKind::MouseMove;
                out.window = e.motion.windowID;
                if (captured && !wayland) {
                    // While we move a window ourselves its relative positions lag behind.
                    int gx = 0, gy = 0;
                    GlobalPointer(gx, gy);
                    out.screen_pos = {gx / scale, gy / scale};
                } else {
                    // Window-relative works on every desktop (Wayland has no global position).
                    out.screen_pos = ScreenOf(e.motion.windowID, e.motion.x, e.motion.y);
                }
                out.buttons = ButtonsFromSdlState(e.motion.state);
                if (left_taken) out.buttons &= static_cast<MouseButtons>(~kLeftButton);
                out.shift = ShiftFromSdl(static_cast<Uint16>(SDL_GetModState()));
                AssignPopup(out);
                return true;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                out.button = ButtonFromSdl(e.button.button);
                if (!out.button) return false;
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
                out.window = e.button.windowID;
                out.screen_pos = ScreenOf(e.button.windowID, e.button.x, e.button.y);
                if (out.button == kLeftButton) left_taken = false;
                out.buttons = ButtonsFromSdlState(SDL_GetMouseState(nullptr, nullptr));
                if (left_taken) out.buttons &= static_cast<MouseButtons>(~kLeftButton);
                out.shift = ShiftFromSdl(static_cast<Uint16>(SDL_GetModState()));
                AssignPopup(out);
                return true;
            }
            case SDL_MOUSEWHEEL: {
                int y = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                if (y == 0) return false;
                out.kind = EventKind::MouseWheel;
                out.window = e.wheel.windowID;
#if SDL_VERSION_ATLEAST(2, 26, 0)
                out.screen_pos = ScreenOf(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY);
#else
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                out.screen_pos = ScreenOf(e.wheel.windowID, mx, my);
#endif
                out.wheel_delta = y * WHEEL_DELTA;
                out.buttons = ButtonsFromSdlState(SDL_GetMouseState(nullptr, nullptr));
                out.shift = ShiftFromSdl(static_cast<Uint16>(SDL_GetModState()));
                AssignPopup(out);
                return true;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                out.key = KeyFromSdl(e.key.keysym.sym);
                if (!out.key) return false;
                out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
                out.window = e.key.windowID;
                out.shift = ShiftFromSdl(e.key.keysym.mod);
                out.repeat = e.key.repeat != 0;
                return true;
            }
            case SDL_TEXTINPUT:
                out.kind = EventKind::TextInput;
                out.window = e.text.windowID;
                out.text = e.text.text;
                return true;
            default:
                if (readable_event != 0 && e.type == readable_event) {
                    out.kind = EventKind::Readable;
                    out.fd = e.user.code;
                    return true;
                }
                return false;
            case SDL_QUIT:
                // A signal or the session ending: every window is asked to close.
                out.kind = EventKind::CloseRequest;
                return true;
            case SDL_WINDOWEVENT:
                out.window = e.window.windowID;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CloseRequest; return true;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::Activated; return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = EventKind::Deactivated; return true;
                    case SDL_WINDOWEVENT_LEAVE: out.kind = EventKind::PointerLeft; return true;
                    case SDL_WINDOWEVENT_MOVED:
                        out.kind = EventKind::Moved;
                        out.screen_pos = {e.window.data1 / scale, e.window.data2 / scale};
                        return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.kind = EventKind::Resized;
                        out.size = {e.window.data1 / scale, e.window.data2 / scale};
                        return true;
                    case SDL_WINDOWEVENT_MINIMIZED: out.kind = EventKind::Minimized; return true;
                    case SDL_WINDOWEVENT_RESTORED: out.kind = EventKind::Restored; return true;
                    case SDL_WINDOWEVENT_EXPOSED: out.kind = EventKind::Exposed; return true;
                    default: return false;
                }
        }
    }
};

void SdlBackend::SetApplicationId(std::string_view app_id) {
    // SDL reads both when it makes a window; the task bar matches them to the desktop entry.
    if (app_id.empty()) return;
    const std::string id(app_id);
    // SDL's Wayland side falls back to the X11 name: a user's choice there counts for both.
    if (!SDL_getenv("SDL_VIDEO_X11_WMCLASS")) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
}

namespace {
// An address no bus answers at: libdbus fails to connect at once instead of launching one.
constexpr const char* kNoSessionBus = "unix:path=/nonexistent/kestrane-no-session-bus";
bool g_session_bus_held_off = false;
}  // namespace

void SdlBackend::HoldOffSessionBus(bool hold) {
    if (!hold) {
        if (std::exchange(g_session_bus_held_off, false)) unsetenv("DBUS_SESSION_BUS_ADDRESS");
        return;
    }
    // libdbus reaches a running bus (the user bus included) without launching anything.
    if (!SessionBusAddress().empty()) return;
    g_session_bus_held_off = setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1) == 0;
}

std::vector<std::string> DisplayDriversToTry(const char* sdl_videodriver) {
    const std::string_view chosen = sdl_videodriver ? sdl_videodriver : "";
    if (chosen.find_first_not_of(" \t") == std::string_view::npos) return {"x11", "wayland"};
    std::vector<std::string> drivers;
    size_t at = 0;
    while (at <= chosen.size()) {
        size_t end = chosen.find(',', at);
        if (end == std::string_view::npos) end = chosen.size();
        std::string name(chosen.substr(at, end - at));
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((name == "x11" || name == "wayland") && std::find(drivers.begin(), drivers.end(), name) == drivers.end())
            drivers.push_back(name);
        at = end + 1;
    }
    return drivers;
}

namespace {

// Where a display driver looked, for the reason it could not open.
std::string DisplayNamed(const std::string& driver) {
    const char* variable = driver == "x11" ? "DISPLAY" : "WAYLAND_DISPLAY";
    const char* value = SDL_getenv(variable);
    if (!value || !*value) return std::string(variable) + " is not set";
    return std::string(variable) + "=" + value;
}

// Opens SDL's video on the first display driver that answers; false with the reasons otherwise.
// SDL 2.26 overwrites its own reason while it cleans up after a failed driver, so each driver
// is tried alone and the reason says which display it looked for.
// A Wayland display is watched from here on until a window shows: one may take the connection and
// never answer, where SDL would wait for ever.
bool InitDisplayDriver(std::string& error, ShowWatch& watch) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const std::vector<std::string> drivers = DisplayDriversToTry(chosen);
    if (drivers.empty()) {
        error = std::string("SDL_VIDEODRIVER=") + chosen + " names neither x11 nor wayland, the drivers of a display";
        return false;
    }
    const bool user_chose = chosen && std::string_view(chosen).find_first_not_of(" \t") != std::string_view::npos;
    std::string reasons;
    for (const std::string& driver : drivers) {
        const std::string where = DisplayNamed(driver);
        // Unasked, a driver whose display is not named is not tried: Wayland would guess a
        // socket and complain about it on the terminal.
        const bool named = where.find('=') != std::string::npos;
        if (named || user_chose) {
            // Overrides the variable for this one attempt; the user's list decided the order above.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
            if (driver == "wayland")
                watch.Arm(kWaylandShowTimeoutMs, "the Wayland display (" + where + ") showed no window within " +
                                                     std::to_string(kWaylandShowTimeoutMs / 1000) + " seconds");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
            watch.Disarm();
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += driver + " not available (" + where + ")";
    }
    error = reasons;
    return false;
}

}  // namespace

namespace {

// The scale the desktop asks for, each source asked only when those before it said nothing.
int DesktopScale(bool x11) {
    ScaleSources sources;
    sources.kestrane_scale = SDL_getenv("KESTRANE_SCALE");
    sources.gdk_scale = SDL_getenv("GDK_SCALE");
    if (ScaleFromText(sources.kestrane_scale) || ScaleFromText(sources.gdk_scale)) return ChooseScale(sources);
#if KES_UI_HAVE_X11
    if (x11) sources.xft_dpi = X11XftDpi();
#else
    (void)x11;
#endif
    // A Wayland compositor enlarges our windows by its output's scale itself; asking the
    // monitor's density too would enlarge them twice.
    const char* driver = SDL_GetCurrentVideoDriver();
    float ddpi = 0;
    if ((!driver || std::strcmp(driver, "wayland") != 0) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        sources.display_dpi = ddpi;
    return ChooseScale(sources);
}

}  // namespace

SdlBackend::SdlBackend(VideoDrivers drivers, Opening opening) : impl_(std::make_unique<Impl>()) {
    // Our frame is drawn by us: a libdecor frame would sit over it (and crash on closing).
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL's own handlers would turn SIGTERM into a close request that a dialog swallows, and keep
    // a process whose display never answers from ending at all; ours end it (EndSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The clock starts here, so NowMs never starts it on this thread while the opener does.
    SDL_GetTicks64();
    if (opening == Opening::Beside)
        impl_->opener = std::thread([this, drivers] { Open(drivers); });
    else
        Open(drivers);
}

void SdlBackend::Open(VideoDrivers drivers) {
    if (drivers == VideoDrivers::RealDisplay) {
        if (!InitDisplayDriver(impl_->error, impl_->show_watch)) return;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        impl_->error = SDL_GetError();
        return;
    }
    impl_->ok = true;
    const char* current = SDL_GetCurrentVideoDriver();
    impl_->wayland = current && std::strcmp(current, "wayland") == 0;
    // We draw in software: a GL renderer behind the window surface only costs start-up time.
    // Wayland has no window surface without one, so there SDL presents through a texture.
    if (!impl_->wayland) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Loaded once for good: SDL would unload the GL driver behind those textures with the last
    // window and load it anew for the next, and it leaves memory behind each time.
    if (impl_->wayland) SDL_GL_LoadLibrary(nullptr);
#if KES_UI_HAVE_X11
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
        impl_->x11 = true;
        X11MakeErrorsNonFatal();
    }
#endif
    impl_->scale = DesktopScale(impl_->x11);
    SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
    impl_->Ready();
    if (!impl_->ok) return;
    for (auto& [k, c] : impl_->stock_cursors) SDL_FreeCursor(c);
    if (impl_->custom_cursor) SDL_FreeCursor(impl_->custom_cursor);
    // On X11, SDL puts Xlib's fatal error handler back before it closes its connections, and
    // closing them delivers any late error about a window already gone (SDL 2.26 may still
    // have a wake-up in flight to one), which would end the process after a clean close.
    // Our windows are destroyed by now; the connections close with the process. On Wayland,
    // quitting would unload the GL driver, whose memory would then count as lost.
    if (impl_->x11 || impl_->wayland) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Ok() const {
    impl_->Ready();
    return impl_->ok;
}
const std::string& SdlBackend::Error() const {
    impl_->Ready();
    return impl_->error;
}

std::int64_t SdlBackend::NowMs() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

bool SdlBackend::PollEvent(BackendEvent& out) {
    impl_->Ready();
    if (impl_->TakeQueued(out)) return true;
    SDL_Event e;
    for (;;) {
        // SDL took in all the display had a moment ago: what it holds is all there is, and asking
        // the display again costs a round of reads on its connection. A wait asks before it sleeps.
        const auto now = std::chrono::steady_clock::now();
        const bool fresh = now - impl_->looked_at < kLookStaysFresh;
        const bool got =
            fresh ? SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 : SDL_PollEvent(&e) != 0;
        if (!fresh) impl_->looked_at = now;
        if (!got) return false;
        if (impl_->Convert(e, out)) {
            impl_->LogInput(out);
            return true;
        }
    }
}

WaitResult SdlBackend::WaitEvent(BackendEvent& out, std::int64_t timeout_ms) {
    impl_->Ready();
    if (impl_->woken) {
        impl_->woken = false;
        return WaitResult::Timeout;
    }
    if (impl_->TakeQueued(out)) return WaitResult::Event;
    const std::int64_t deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
    for (;;) {
        SDL_Event e;
        int got;
        if (deadline < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            const std::int64_t left = deadline - NowMs();
            if (left <= 0) return WaitResult::Timeout;
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(left, 1 << 30)));
        }
        impl_->looked_at = std::chrono::steady_clock::now();
        if (!got) {
            if (deadline < 0) return WaitResult::Stalled;  // SDL's queue failed
            continue;
        }
        if (impl_->Convert(e, out)) {
            impl_->LogInput(out);
            return WaitResult::Event;
        }
    }
}

// Everything runs on one thread, so a flag is enough. Pushing an SDL event instead makes SDL
// 2.26 wake the X11 window it last waited on, which may be the one just destroyed: a BadWindow
// the server answers with, for every wake-up.
void SdlBackend::Wake() { impl_->woken = true; }

void SdlBackend::WatchReadable(int fd, bool on) {
    impl_->Ready();
    if (!impl_->fd_watcher) {
        if (!on) return;
        impl_->readable_event = SDL_RegisterEvents(1);
        if (impl_->readable_event == static_cast<Uint32>(-1)) {
            impl_->readable_event = 0;
            return;
        }
        // SDL_PushEvent may be called from any thread, and it wakes a sleeping SDL_WaitEvent (a
        // wake-up sent to a window just destroyed is an X error we note, not one that ends us).
        impl_->fd_watcher = std::make_unique<FdWatcher>([type = impl_->readable_event](int ready) {
            SDL_Event e{};
            e.type = type;
            e.user.code = ready;
            SDL_PushEvent(&e);
        });
    }
    if (on)
        impl_->fd_watcher->Arm(fd);
    else
        impl_->fd_watcher->Disarm(fd);
}

namespace {

// Asked by SDL at a left press on a Wayland window: the title bar's press goes to the compositor.
SDL_HitTestResult CaptionHit(SDL_Window* w, const SDL_Point* area, void* data) {
    const auto& test = *static_cast<const std::function<bool(NativeId, int, int)>*>(data);
    return test(SDL_GetWindowID(w), area->x, area->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

}  // namespace

NativeId SdlBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
    impl_->Ready();
    // The compositor places no window where we ask: tips and menus are drawn in their owner.
    if (impl_->wayland && desc.owner && desc.topmost && !desc.show_in_taskbar) return CreateInlinePopup(desc);
    const int s = impl_->scale;
    SDL_Window* owner = impl_->window(desc.owner);
    // Made hidden and shown afterwards, so the show has a time limit.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (desc.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // A dialog of a window kept on top stays over it.
    if (desc.modal && owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_ALWAYS_ON_TOP))
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (!desc.show_in_taskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (desc.tooltip) flags |= SDL_WINDOW_TOOLTIP;
    SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), desc.bounds.x * s, desc.bounds.y * s,
                                     std::max(desc.bounds.width, 1) * s, std::max(desc.bounds.height, 1) * s, flags);
    if (!w) {
        impl_->error = SDL_GetError();
        return 0;
    }
    if (impl_->wayland) SDL_SetWindowHitTest(w, CaptionHit, &impl_->hit_test);
    // The window manager learns what the dialog is before it maps it (X11; Wayland: once shown).
    if (owner) SDL_SetWindowModalFor(w, owner);
#if KES_UI_HAVE_X11
    if (desc.modal && owner) X11MarkModal(w);
#endif
    if (desc.visible) ShowWithin(w, SDL_ShowWindow);
    if (desc.visible && owner && impl_->wayland) SDL_SetWindowModalFor(w, owner);
    impl_->windows.push_back(SDL_GetWindowID(w));
    return SDL_GetWindowID(w);
}

NativeId SdlBackend::CreateInlinePopup(const NativeWindowDesc& desc) {
    const gfx::Rect place = InlinePopups::FitInside(desc.bounds, impl_->OwnerRect(desc.owner));
    const NativeId id = impl_->popups.Add(desc.owner, place, desc.visible);
    if (place.location() != desc.bounds.location()) impl_->QueueMoved(id, place.location());
    return id;
}

void SdlBackend::DestroyNativeWindow(NativeId id) {
    impl_->Ready();
    if (const InlinePopups::Popup* p = impl_->popups.Find(id)) {
        if (p->visible) impl_->ExposeOwner(p->owner);
        impl_->popups.Remove(id);
        return;
    }
    std::erase(impl_->windows, id);
    if (SDL_Window* w = impl_->window(id)) SDL_DestroyWindow(w);
}

void SdlBackend::SetNativeTitle(NativeId id, const std::string& utf8) {
    impl_->Ready();
    if (SDL_Window* w = impl_->window(id)) SDL_SetWindowTitle(w, utf8.c_str());
}

void SdlBackend::SetNativeIcon(NativeId id, const gfx::Surface& icon) {
    impl_->Ready();
    SDL_Window* w = impl_->window(id);
    if (!w || icon.is_empty()) return;
    gfx::Surface copy = icon;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.scanline(0), copy.width(), copy.height(), 32, copy.pitch(),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

void SdlBackend::SetNativeBounds(NativeId id, gfx::Rect b) {
    impl_->Ready();
    if (InlinePopups::Popup* p = impl_->popups.Find(id)) {
        const gfx::Rect place = InlinePopups::FitInside(b, impl_->OwnerRect(p->owner));
        if (place == p->bounds) return;
        if (p->visible) impl_->ExposeOwner(p->owner);
        p->bounds = place;
        if (place.location() != b.location()) impl_->QueueMoved(id, place.location());
        return;
    }
    SDL_Window* w = impl_->window(id);
    if (!w) return;
    const int s = impl_->scale;
    SDL_SetWindowPosition(w, b.x * s, b.y * s);
    SDL_SetWindowSize(w, std::max(b.width, 1) * s, std::max(b.height, 1) * s);
}

void SdlBackend::ShowNative(NativeId id, bool visible) {
    impl_->Ready();
    if (InlinePopups::Popup* p = impl_->popups.Find(id)) {
        // Shown, it is presented; hidden, its owner shows again what it covered.
        if (p->visible && !visible) impl_->ExposeOwner(p->owner);
        p->visible = visible;
        return;
    }
    SDL_Window* w = impl_->window(id);
    if (!w) return;
    if (visible)
        ShowWithin(w, SDL_ShowWindow);
    else
        SDL_HideWindow(w);
}

void SdlBackend::MinimizeNative(NativeId id) {
    impl_->Ready();
    if (SDL_Window* w = impl_->window(id)) SDL_MinimizeWindow(w);
}

void SdlBackend::RestoreNative(NativeId id) {
    impl_->Ready();
    SDL_Window* w = impl_->window(id);
    if (w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED)) ShowWithin(w, SDL_RestoreWindow);
}

void SdlBackend::RaiseNative(NativeId id) {
    impl_->Ready();
    SDL_Window* w = impl_->window(id);
    if (w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) SDL_RaiseWindow(w);
}

void SdlBackend::SetNativeTopmost(NativeId id, bool topmost) {
    impl_->Ready();
    if (SDL_Window* w = impl_->window(id)) SDL_SetWindowAlwaysOnTop(w, topmost ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetNativeOwner(NativeId id, NativeId owner) {
    impl_->Ready();
    SDL_Window* w = impl_->window(id);
    SDL_Window* o = impl_->window(owner);
    // Where the desktop has no such notion (not X11) the dialog simply stays a window of its own.
    if (w && o) SDL_SetWindowModalFor(w, o);
}

bool SdlBackend::BeginNativeMove(NativeId id, gfx::Point press) {
    impl_->Ready();
#if KES_UI_HAVE_X11
    const int s = impl_->scale;
    if (!X11BeginMove(impl_->window(id), press.x * s, press.y * s)) return false;
    impl_->left_taken = true;
    return true;
#else
    (void)id;
    (void)press;
    return false;
#endif
}

void SdlBackend::Present(NativeId id, const gfx::Surface& picture, gfx::Rect changed) {
    impl_->Ready();
    NativeId target = id;
    gfx::Point at{0, 0};
    if (InlinePopups::Popup* p = impl_->popups.Find(id)) {
        // Kept, so that the owner's own presents draw it again; drawn now at its place in the owner.
        p->picture = picture;
        if (!p->visible) return;
        const gfx::Rect o = impl_->OwnerRect(p->owner);
        target = p->owner;
        at = {p->bounds.x - o.x, p->bounds.y - o.y};
    }
    SDL_Window* w = impl_->window(target);
    if (!w) return;
    SDL_Surface* surface = SDL_GetWindowSurface(w);
    if (!surface) return;
    const int s = impl_->scale;
    changed = changed.intersected(picture.design_rect());
    const gfx::Rect out =
        gfx::Rect{(at.x + changed.x) * s, (at.y + changed.y) * s, changed.width * s, changed.height * s}.intersected(
            {0, 0, surface->w, surface->h});
    if (out.is_empty()) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    impl_->Blit(surface, picture, changed, at);
    if (target == id) impl_->BlitPopups(surface, id, changed);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect r{out.x, out.y, out.width, out.height};
    SDL_UpdateWindowSurfaceRects(w, &r, 1);
    // Shown on a display that might not have shown it: the watch over the first show ends.
    if (impl_->show_watch.Armed()) impl_->show_watch.Disarm();
    if (impl_->frame_log) impl_->frame_log->Present(out);
}

void SdlBackend::SetCaptionTest(CaptionTest test) {
    impl_->caption_test = std::move(test);
    impl_->hit_test = [impl = impl_.get()](NativeId id, int x, int y) {
        const gfx::Point p = impl->ScreenOf(id, x, y);
        return impl->caption_test && impl->popups.At(id, p) == id && impl->caption_test(id, p);
    };
}

std::string SdlBackend::TakeLaunchToken() {
    impl_->Ready();
    if (!impl_->wayland) return {};
    // Taken out, so that SDL does not spend it on this copy's notice, nor a child on itself.
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    std::string out = token && *token ? "xdg=" + std::string(token) : std::string();
    unsetenv("XDG_ACTIVATION_TOKEN");
    return out;
}

std::string SdlBackend::ActivationToken() {
    impl_->Ready();
    // A launcher's startup id ends in the server time of the user's act: "..._TIME<time>".
    if (const char* id = SDL_getenv("DESKTOP_STARTUP_ID")) {
        const std::string_view v(id);
        const std::size_t at = v.rfind("_TIME");
        if (at != std::string_view::npos && at + 5 < v.size() &&
            v.find_first_not_of("0123456789", at + 5) == std::string_view::npos)
            return "time=" + std::string(v.substr(at + 5));
    }
#if KES_UI_HAVE_X11
    if (impl_->x11) {
        // Without one, the server's time now: the user has just dismissed this copy's notice.
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        X11AwaitFocusMovedOn(w, 500);
        const std::uint32_t now = X11ServerTime(w);
        if (w) SDL_DestroyWindow(w);
        if (now != 0) return "time=" + std::to_string(now);
    }
#endif
    return {};
}

void SdlBackend::ActivateNative(NativeId id, const std::string& token) {
    impl_->Ready();
#if KES_UI_HAVE_WAYLAND
    if (token.rfind("xdg=", 0) == 0 && WaylandActivate(impl_->window(id), token.substr(4))) return;
#endif
#if KES_UI_HAVE_X11
    SDL_Window* w = impl_->window(id);
    const unsigned long time = token.rfind("time=", 0) == 0 ? std::strtoul(token.c_str() + 5, nullptr, 10) : 0;
    // Minimized counts as shown: mutter keeps a minimized window mapped, and SDL then reports it
    // minimized and not shown.
    if (impl_->x11 && w && time != 0 && (SDL_GetWindowFlags(w) & (SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED))) {
        X11Activate(w, static_cast<std::uint32_t>(time));
        return;
    }
#endif
    (void)token;
    RaiseNative(id);
}

gfx::Surface SdlBackend::WindowPixels(NativeId id) {
    impl_->Ready();
    SDL_Window* w = impl_->window(id);
    SDL_Surface* surface = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!surface) return {};
    gfx::Surface out(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.scanline(0), out.pitch());
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}

gfx::Point SdlBackend::PointerPosition() {
    impl_->Ready();
    int x = 0, y = 0;
    impl_->GlobalPointer(x, y);
    return {x / impl_->scale, y / impl_->scale};
}

void SdlBackend::WarpPointer(gfx::Point p) {
    impl_->Ready();
    SDL_WarpMouseGlobal(p.x * impl_->scale, p.y * impl_->scale);
}

void SdlBackend::SetPointerShape(const Cursor& cursor) {
    impl_->Ready();
    if (cursor.kind == CursorKind::Custom && cursor.image && !cursor.image->is_empty()) {
        gfx::Surface copy = *cursor.image;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.scanline(0), copy.width(), copy.height(), 32,
                                                            copy.pitch(), SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        SDL_Cursor* c = SDL_CreateColorCursor(s, cursor.hot_spot.x, cursor.hot_spot.y);
        SDL_FreeSurface(s);
        if (!c) return;
        SDL_SetCursor(c);
        if (impl_->custom_cursor) SDL_FreeCursor(impl_->custom_cursor);
        impl_->custom_cursor = c;
        return;
    }
    SDL_Cursor*& c = impl_->stock_cursors[cursor.kind];
    if (!c) c = SDL_CreateSystemCursor(SdlCursor(cursor.kind));
    if (c) SDL_SetCursor(c);
}

void SdlBackend::CaptureNative(NativeId id) {
    impl_->Ready();
    impl_->captured = id != 0;
    SDL_CaptureMouse(id ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetTextInput(bool on, gfx::Rect caret) {
    impl_->Ready();
    // Text input stays on: keys typed anywhere arrive as characters. The
    // caret only places the input method's candidate window.
    if (on) {
        const int s = impl_->scale;
        SDL_Rect r{caret.x * s, caret.y * s, caret.width * s, caret.height * s};
        SDL_SetTextInputRect(&r);
    }
}

std::string SdlBackend::ClipboardText() {
    impl_->Ready();
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlBackend::SetClipboardText(const std::string& utf8) {
    impl_->Ready();
    SDL_SetClipboardText(utf8.c_str());
}

namespace {

// SDL's display that holds a point of the program's pixels, else the nearest one (0 when SDL
// knows none: the display opened without any). Wayland reports where its outputs are too.
int DisplayAt(gfx::Point at, int scale) {
    const SDL_Point p{at.x * scale, at.y * scale};
    return std::max(SDL_GetPointDisplayIndex(&p), 0);
}

gfx::Rect InProgramPixels(const SDL_Rect& r, int scale) { return {r.x / scale, r.y / scale, r.w / scale, r.h / scale}; }

}  // namespace

gfx::Rect SdlBackend::ScreenBounds(gfx::Point at) {
    impl_->Ready();
    SDL_Rect r{0, 0, 1024, 768};
    SDL_GetDisplayBounds(DisplayAt(at, impl_->scale), &r);
    return InProgramPixels(r, impl_->scale);
}

gfx::Rect SdlBackend::WorkArea(gfx::Point at) {
    impl_->Ready();
    const int display = DisplayAt(at, impl_->scale);
    SDL_Rect r{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    return InProgramPixels(r, impl_->scale);
}

// The classic desktop's default; SDL does not say what the user set.
int SdlBackend::DoubleClickMs() { return 500; }

int SdlBackend::Scale() {
    impl_->Ready();
    return impl_->scale;
}

}  // namespace kes::ui
