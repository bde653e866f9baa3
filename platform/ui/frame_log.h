// A record of input taken and frames presented, with times on the system's monotonic clock, for
// measuring how long the program takes to answer. Written only when KESTRANE_FRAME_LOG names a
// file. Not for use outside platform/ui.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/gfx/geometry.h"

namespace kes::ui {

class FrameLog {
public:
    // The log the environment asks for, or nullptr.
    static std::unique_ptr<FrameLog> FromEnvironment();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // "input NS WHAT": an input event handed to the program.
    void Input(const char* what);
    // "present NS X Y W H": pixels given to the desktop, in screen pixels of the window.
    void Present(gfx::Rect rect);

private:
    explicit FrameLog(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

}  // namespace kes::ui
