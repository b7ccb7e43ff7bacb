// Work handed back to a window: it runs later on the GUI thread, and only if the window is
// still there then. Work for a window that has been destroyed, or that waits to be, is
// dropped, never run on a window that has gone.
#pragma once

#include <wx/app.h>

#include <memory>
#include <utility>

class wxWindow;

namespace vorlan {

// A weak reference to a window that any thread may copy, keep and let go. It is made on
// the GUI thread while the window exists; the wxWeakRef inside it, which is not safe to use
// from two threads, is read and finally let go on the GUI thread only.
class WindowRef {
  public:
    explicit WindowRef(wxWindow* window);

    // GUI thread: the window, or nullptr once it has been destroyed or waits to be.
    wxWindow* get() const;

    struct Watch;

  private:
    std::shared_ptr<const Watch> watch_;
};

// Queues `fn` onto the GUI thread, behind the calls queued before it; there it runs if
// `window` is still there. Any thread may call this: `fn` is copied on the calling thread,
// so it must hold nothing that only the GUI thread may copy.
template <class Fn>
void post_if_alive(const WindowRef& window, Fn fn) {
    wxTheApp->CallAfter([window, fn = std::move(fn)]() mutable {
        if (window.get()) fn();
    });
}

// The same from the GUI thread, for a window that is there now.
template <class Fn>
void post_if_alive(wxWindow* window, Fn fn) {
    post_if_alive(WindowRef(window), std::move(fn));
}

}  // namespace vorlan
