// Measures the program from outside, on an X server: how long a start takes to its first
// frame, and how long a key or a click takes to change the window on the screen, beside what
// the program's own frame log (KESTRANE_FRAME_LOG) says of the same event.
//
//   kestrane-probe start LOG COMMAND [ARG...]     spawn, wait for the first "present" in LOG, end it
//   kestrane-probe key LOG WINDOW KEYSYM          press and release a key into the active window
//   kestrane-probe click LOG WINDOW X Y           click at X,Y in WINDOW
//
// Times are printed in milliseconds. "inside" runs from the first input event the program took
// to the first frame it presented after it; "outside" from the synthetic event to the first
// change seen on the screen. A click's press and release go together, so the frame after them
// is the click's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Ms(long long ns) { return static_cast<double>(ns) / 1e6; }

struct LogLine {
    std::string kind;
    long long ns = 0;
};

// The log's lines from byte `from` on.
std::vector<LogLine> ReadLog(const std::string& path, std::streamoff from = 0) {
    std::ifstream in(path);
    in.seekg(from);
    std::vector<LogLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        LogLine l;
        if (words >> l.kind >> l.ns) lines.push_back(l);
    }
    return lines;
}

std::streamoff LogSize(const std::string& path) {
    std::ifstream in(path, std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

int Start(const std::string& log, char** command) {
    std::remove(log.c_str());
    const long long t0 = NowNs();
    const pid_t child = fork();
    if (child == 0) {
        setenv("KESTRANE_FRAME_LOG", log.c_str(), 1);
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    long long first = 0;
    for (int i = 0; i < 100000 && !first; ++i) {
        for (const LogLine& l : ReadLog(log))
            if (l.kind == "present") {
                first = l.ns;
                break;
            }
        if (!first) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (!first) {
        std::fprintf(stderr, "probe: no frame from %s\n", command[0]);
        return 1;
    }
    std::printf("start %.2f\n", Ms(first - t0));
    return 0;
}

// Pixels of the window, to tell when the screen changed.
std::vector<char> Pixels(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return {};
    XImage* img =
        XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return {};
    std::vector<char> data(img->data, img->data + static_cast<std::ptrdiff_t>(img->bytes_per_line) * img->height);
    XDestroyImage(img);
    return data;
}

int Act(const std::string& log, Window window, const std::function<void(Display*)>& act) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "probe: no X display\n");
        return 1;
    }
    std::vector<char> before = Pixels(dpy, window);
    const std::streamoff from = LogSize(log);
    const long long t0 = NowNs();
    act(dpy);
    XFlush(dpy);
    // Until the window's picture first changes (3 s at most).
    long long changed = 0;
    while (!changed && NowNs() - t0 < 3'000'000'000)
        if (Pixels(dpy, window) != before) changed = NowNs();
    XCloseDisplay(dpy);
    // The program's side: from the first input it took to the first frame it presented after.
    long long input = 0, present = 0;
    for (int tries = 0; tries < 100 && !present; ++tries) {
        for (const LogLine& l : ReadLog(log, from)) {
            if (l.kind == "input" && !input) input = l.ns;
            if (l.kind == "present" && input && !present) present = l.ns;
        }
        if (!present) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!changed || !present) {
        std::fprintf(stderr, "probe: the window did not change\n");
        return 1;
    }
    std::printf("outside %.2f inside %.2f\n", Ms(changed - t0), Ms(present - input));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 2 ? argv[1] : "";
    if (verb == "start" && argc > 3) return Start(argv[2], argv + 3);
    if (verb == "key" && argc == 5) {
        const KeySym sym = XStringToKeysym(argv[4]);
        return Act(argv[2], std::strtoul(argv[3], nullptr, 0), [sym](Display* dpy) {
            const KeyCode code = XKeysymToKeycode(dpy, sym);
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        });
    }
    if (verb == "click" && argc == 6) {
        const Window w = std::strtoul(argv[3], nullptr, 0);
        const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
        return Act(argv[2], w, [w, x, y](Display* dpy) {
            Window child;
            int rx = 0, ry = 0;
            XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
            XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
            XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        });
    }
    std::fprintf(stderr,
                 "usage: kestrane-probe start LOG COMMAND [ARG...] | key LOG WINDOW KEYSYM | click LOG WINDOW X Y\n");
    return 2;
}
