#include "platform/ui/frame_log.h"

#include <chrono>
#include <cstdlib>

namespace kes::ui {

namespace {

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<FrameLog> FrameLog::FromEnvironment() {
    const char* path = std::getenv("KESTRANE_FRAME_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return nullptr;
    return std::unique_ptr<FrameLog>(new FrameLog(f));
}

FrameLog::~FrameLog() { std::fclose(file_); }

void FrameLog::Input(const char* what) {
    std::fprintf(file_, "input %lld %s\n", NowNs(), what);
    std::fflush(file_);
}

void FrameLog::Present(gfx::Rect rect) {
    std::fprintf(file_, "present %lld %d %d %d %d\n", NowNs(), rect.x, rect.y, rect.width, rect.height);
    std::fflush(file_);
}

}  // namespace kes::ui
