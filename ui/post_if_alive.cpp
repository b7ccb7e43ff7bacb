#include "ui/post_if_alive.hpp"

#include <wx/thread.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace vorlan {

struct WindowRef::Watch {
    wxWeakRef<wxWindow> window;

    // A wxWeakRef unhooks itself from a window that is still there when it goes, which only
    // the GUI thread may do. A watch let go last on another thread is let go on the GUI
    // thread instead: the event queued there holds the only reference to it.
    static void let_go(const Watch* watch) {
        if (wxIsMainThread() || !wxTheApp) {
            delete watch;
            return;
        }
        struct Hold {
            std::shared_ptr<const Watch> watch;
            void operator()() const {}
        };
        auto* event = new wxAsyncMethodCallEventFunctor<Hold>(
            wxTheApp, Hold{std::shared_ptr<const Watch>(watch)});
        wxTheApp->QueueEvent(event);
    }
};

WindowRef::WindowRef(wxWindow* window) : watch_(new Watch{window}, &Watch::let_go) {}

// A top-level window's Destroy() deletes it, and its children with it, only when the event
// loop is next idle; until then they are still there, but as good as gone.
wxWindow* WindowRef::get() const {
    wxWindow* window = watch_->window.get();
    if (!window || window->IsBeingDeleted()) return nullptr;
    if (wxTheApp->IsScheduledForDestruction(wxGetTopLevelParent(window))) return nullptr;
    return window;
}

}  // namespace vorlan
