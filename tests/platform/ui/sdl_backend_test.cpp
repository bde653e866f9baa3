// The SDL backend shows the same pixels as the headless one at the same scale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/display_scale.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/sdl_backend.h"
#include "platform/ui/window.h"
#include "tests/platform/services/temp_folder.h"

namespace kes::ui::test {
namespace {

// A small scene: a form, an outlined box with text, a shaped child.
class Box : public Window {
public:
    using Window::Window;

protected:
    // Fills the whole client with a rounded box in a black outline, then centres one line of text
    // on it.
    void OnPaint(gfx::Canvas& c, gfx::Rect) override {
        const gfx::Size s = ClientSize();
        c.set_pen(gfx::kBlack);
        c.set_brush(gfx::Color::from_rgb(200, 220, 255));
        c.round_rect({0, 0, s.width, s.height}, 6, 6);
        c.draw_text("工资 Pay", {0, 0, s.width, s.height}, gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine);
    }
};

// Builds the same 160x90 form on any desktop. It holds a transparent Box at (10,10) sized 100x30
// and a 30x30 child at (120,50) clipped to a rounded region. The form is shown only after both
// children exist.
struct Scene {
    explicit Scene(Desktop& d) {
        // Made hidden and shown once built, as the program's windows are.
        WindowDesc f;
        f.rect = {0, 0, 160, 90};
        f.visible = false;
        form = std::make_unique<Window>(d, f);
        WindowDesc b;
        b.parent = form->hwnd();
        b.rect = {10, 10, 100, 30};
        b.transparent = true;
        box = std::make_unique<Box>(d, b);
        WindowDesc s;
        s.parent = form->hwnd();
        s.rect = {120, 50, 30, 30};
        s.background = 0x000000FF;
        shaped = std::make_unique<Window>(d, s);
        kes::ui::ByHandle(d).SetWindowRgn(shaped->hwnd(), gfx::Region::rounded_rect(0, 0, 31, 31, 30, 30));
        kes::ui::ByHandle(d).ShowWindow(form->hwnd(), true);
    }
    std::unique_ptr<Window> form, box, shaped;
};

// Sets an environment variable for a scope. On destruction it restores the earlier value, or
// unsets the variable if there was none. name_ keeps only the pointer, so the name must outlive
// the object; the tests pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value before setenv can replace it, and records that one existed.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() { had_ ? (void)setenv(name_, old_.c_str(), 1) : (void)unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SdlBackend, WindowShowsTheHeadlessPictureAtItsScale) {
    // offscreen lets the test run with no display. KESTRANE_SCALE 2 is what Scale() is checked
    // against below.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv scale("KESTRANE_SCALE", "2");

    auto scaled = std::make_unique<HeadlessBackend>();
    // Reference picture: at scale 2 the headless desktop turns 160x90 into 320x180.
    scaled->SetScale(2);
    Desktop headless(std::move(scaled));
    Scene expected_scene(headless);
    const gfx::Surface expected = headless.ComposedPicture(expected_scene.form->hwnd());
    ASSERT_EQ(expected.size(), (gfx::Size{320, 180}));

    // Opened beside, the scene is made before anything waits for the display.
    for (const Opening opening : {Opening::Now, Opening::Beside}) {
        SCOPED_TRACE(opening == Opening::Now ? "opened now" : "opened beside");
        auto owned = std::make_unique<SdlBackend>(VideoDrivers::AnyDriver, opening);
        // Kept before ownership moves into the Desktop, so the backend can be queried while real
        // lives.
        SdlBackend* sdl = owned.get();
        Desktop real(std::move(owned));
        // Built before Ok is checked, so with the Beside opening the windows exist before anything
        // waits for the display.
        Scene scene(real);
        ASSERT_TRUE(sdl->Ok()) << sdl->Error();
        ASSERT_EQ(sdl->Scale(), 2);
        real.DoEvents();
        const gfx::Surface shown = sdl->WindowPixels(real.GetNativeId(scene.form->hwnd()));
        ASSERT_EQ(shown.size(), (gfx::Size{320, 180}));
        // Counts mismatching pixels; the test demands zero.
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    }
}

TEST(SdlBackend, TheScaleIsTheUsersElseTheDesktops) {
    struct Case {
        ScaleSources sources;
        int scale;
    };
    // The cases fix the order: kestrane_scale if it is a whole number 1..8, else gdk_scale, else
    // xft_dpi, else display_dpi, else 1. gdk "-2" and "1.5" are skipped. On xft_dpi, 120 gives 1,
    // 144 and 168 give 2, and 2000 stops at 8. On display_dpi, 167 gives 1, 168 gives 2 and 282
    // gives 3.
    const Case cases[] = {
        {{}, 1},
        {{.kestrane_scale = "3", .gdk_scale = "2", .xft_dpi = 96}, 3},
        {{.kestrane_scale = "8"}, 8},
        // Not a whole number from 1 to 8: the next source decides.
        {{.kestrane_scale = "0", .gdk_scale = "2"}, 2},
        {{.kestrane_scale = "9", .xft_dpi = 192}, 2},
        {{.kestrane_scale = "2x"}, 1},
        {{.kestrane_scale = "", .gdk_scale = "-2", .display_dpi = 96}, 1},
        {{.gdk_scale = "2", .xft_dpi = 96, .display_dpi = 288}, 2},
        {{.gdk_scale = "1.5", .xft_dpi = 144}, 2},
        // Xft.dpi before the monitor's size; halves round up.
        {{.xft_dpi = 192, .display_dpi = 288}, 2},
        {{.xft_dpi = 120}, 1},
        {{.xft_dpi = 144}, 2},
        {{.xft_dpi = 168}, 2},
        {{.xft_dpi = 2000}, 8},
        // The monitor's size alone: a quarter past a whole factor counts as the next.
        {{.display_dpi = 167}, 1},
        {{.display_dpi = 168}, 2},
        {{.display_dpi = 282}, 3},
    };
    // Unset strings print as "-", so a failure names every source.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseScale(c.sources), c.scale) << (c.sources.kestrane_scale ? c.sources.kestrane_scale : "-") << ' '
                                                   << (c.sources.gdk_scale ? c.sources.gdk_scale : "-") << ' '
                                                   << c.sources.xft_dpi << ' ' << c.sources.display_dpi;
}

TEST(SdlBackend, TheDisplayDriversTriedFollowTheUsersChoiceAmongTheRealOnes) {
    struct Case {
        const char* value;
        std::vector<std::string> drivers;
    };
    // Null or empty gives x11 then wayland. Otherwise the list is split on commas, trimmed and
    // lower-cased, and kept in the user's order. Duplicates and any driver other than x11 or
    // wayland are dropped, so the result may be empty.
    const Case cases[] = {
        {nullptr, {"x11", "wayland"}},
        {"", {"x11", "wayland"}},
        {"wayland", {"wayland"}},
        {" Wayland , X11 ", {"wayland", "x11"}},
        {"offscreen,x11", {"x11"}},
        {"x11,x11", {"x11"}},
        {"offscreen", {}},
        {"dummy,kmsdrm", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayDriversToTry(c.value), c.drivers) << (c.value ? c.value : "unset");
}

// Neither a display nor a compositor answers: the backend says so at once instead of opening
// SDL's offscreen driver, which would show nothing.
TEST(SdlBackend, WithoutARealDisplayItFailsAndNamesWhereItLooked) {
    services::testing::TempFolder run;
    // Counts up to a display number with no X socket under /tmp/.X11-unix, so DISPLAY names a
    // display that cannot answer.
    int n = 7391;
    while (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) ++n;
    const std::string dead = ":" + std::to_string(n);
    ScopedEnv display("DISPLAY", dead.c_str());
    ScopedEnv wayland("WAYLAND_DISPLAY", "kestrane-no-compositor");
    // An empty temporary runtime folder, so no compositor socket exists under WAYLAND_DISPLAY's
    // name.
    ScopedEnv runtime("XDG_RUNTIME_DIR", run.path().c_str());
    {
        // Empty, so the backend tries both display drivers.
        ScopedEnv driver("SDL_VIDEODRIVER", "");
        for (const Opening opening : {Opening::Now, Opening::Beside}) {
            const auto start = std::chrono::steady_clock::now();
            SdlBackend sdl(VideoDrivers::RealDisplay, opening);
            EXPECT_FALSE(sdl.Ok());
            EXPECT_EQ(sdl.Error(), "x11 not available (DISPLAY=" + dead +
                                       "); wayland not available (WAYLAND_DISPLAY=kestrane-no-compositor)");
            // Failing must be quick: under five seconds for each opening.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        }
    }
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        // Default-made backend: with only offscreen named, it must refuse.
        SdlBackend sdl;
        EXPECT_FALSE(sdl.Ok());
        EXPECT_EQ(sdl.Error(), "SDL_VIDEODRIVER=offscreen names neither x11 nor wayland, the drivers of a display");
    }
}

TEST(SdlBackend, ADescriptorThatBecomesReadableEndsAWaitWithoutALimit) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // AnyDriver accepts offscreen, so this runs with no display.
    SdlBackend sdl(VideoDrivers::AnyDriver);
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Watches the pipe's read end; the writer thread makes it readable after 50 ms.
    sdl.WatchReadable(fds[0], true);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(write(fds[1], "x", 1), 1);
    });
    BackendEvent ev;
    const auto start = std::chrono::steady_clock::now();
    // The loop asleep with no timer: only the descriptor can wake it.
    WaitResult r = WaitResult::Timeout;
    // Skips any other events. The wait must end on the Readable event, well before its 5000 ms
    // limit.
    do r = sdl.WaitEvent(ev, 5000);
    while (r == WaitResult::Event && ev.kind != EventKind::Readable);
    writer.join();
    EXPECT_EQ(r, WaitResult::Event);
    EXPECT_EQ(ev.kind, EventKind::Readable);
    EXPECT_EQ(ev.fd, fds[0]);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Told once: not again while it stays readable and unarmed.
    EXPECT_FALSE(sdl.PollEvent(ev) && ev.kind == EventKind::Readable);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace kes::ui::test
