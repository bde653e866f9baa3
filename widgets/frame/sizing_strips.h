// The frame's sizing strips: transparent windows along its right and bottom edges that show the
// sizing pointer and, while the left button is held on them, size the form after the pointer.
#pragma once

#include <memory>

#include "platform/ui/message.h"

namespace kes::ui {
class Desktop;
class Window;
}  // namespace kes::ui

namespace kes::frame {

// What a press on a strip sizes, named for the pointer it shows.
enum class SizingMode { None, NorthSouth, NorthWestSouthEast, WestEast };

class SizingStrips {
public:
    // What the strips need of the frame they edge.
    class Host {
    public:
        // The border sizes and the form is not maximized.
        virtual bool Sizable() const = 0;
        // The form the strips size; nullptr once it has gone.
        virtual ui::Window* SizedForm() const = 0;
        // The least height the form may be given.
        virtual int LeastHeight() const = 0;
        // The strips gave the form a new size.
        virtual void FormSized() = 0;

    protected:
        ~Host() = default;
    };

    // Two strips inside the frame window `frame`, the right one made first.
    SizingStrips(Host& host, ui::Desktop& desktop, ui::Hwnd frame);
    ~SizingStrips();
    SizingStrips(const SizingStrips&) = delete;
    SizingStrips& operator=(const SizingStrips&) = delete;

    // Along the edges of a frame `width` by `height` pixels under a title bar `bar_height` high.
    void Place(int width, int height, int bar_height);
    void Show(bool visible);

    SizingMode mode() const { return mode_; }
    // The press that was sizing has come up.
    void EndSizing() { mode_ = SizingMode::None; }

private:
    class Strip;
    void Begin(SizingMode mode);
    void Drag(const char* procedure);

    Host& host_;
    ui::Desktop& desktop_;
    SizingMode mode_ = SizingMode::None;
    std::unique_ptr<Strip> right_;
    std::unique_ptr<Strip> bottom_;
};

}  // namespace kes::frame
