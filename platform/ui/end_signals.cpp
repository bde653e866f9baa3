#include "platform/ui/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/ui/desktop.h"

namespace kes::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A loop that does not take the signal in this time is stuck (a display that stopped
// answering): the signal's deadline ends the process instead.
constexpr unsigned kSecondsToEnd = 5;

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_pending = 0;

// The deadline ran out: the process ends by the signal that asked for it, as if we had none.
extern "C" void EndByPending(int) {
    const int signal = g_pending;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

extern "C" void NoteSignal(int signal) {
    const int saved = errno;
    // A second signal before the loop took the first: the user insists.
    if (g_pending != 0) _exit(128 + signal);
    g_pending = signal;
    std::signal(SIGALRM, EndByPending);
    alarm(kSecondsToEnd);
    const char c = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &c, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(Desktop& desktop) : desktop_(desktop) {
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    for (const int s : kSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a read that blocks (a script on a pipe) comes back so the loop can run.
        action.sa_flags = 0;
        sigaction(s, &action, nullptr);
    }
    desktop_.WatchReadable(g_pipe[0], [this] { Take(); });
}

EndSignals::~EndSignals() {
    if (g_pipe[0] < 0) return;
    desktop_.UnwatchReadable(g_pipe[0]);
    for (const int s : kSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == NoteSignal) std::signal(s, SIG_DFL);
    }
}

void EndSignals::Take() {
    char c = 0;
    while (read(g_pipe[0], &c, 1) == 1) caught_ = c;
    if (caught_ == 0) return;
    // The loops unwind from here; the program has the same time again to close.
    alarm(kSecondsToEnd);
    desktop_.Quit(128 + caught_);
}

bool EndSignals::Pending() { return g_pending != 0; }

int EndSignals::Received() { return g_pending; }

void EndSignals::EndBy(int signal) {
    alarm(0);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

}  // namespace kes::ui
