/*
 * Lists, watches and drives the top-level windows of a process over one Xlib connection that the
 * whole process shares. Windows are found from the root window's children and matched to a pid
 * through _NET_WM_PID. Keys and text go through the xdotool command. Calls that touch windows
 * which may vanish swap in a handler that ignores X errors. They then sync, so the errors arrive
 * while that handler is still installed, and restore the previous handler afterwards.
 */
#include "tests/e2e/x_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/speech/poll.hpp"

namespace vorlan::e2e {
namespace {

using namespace std::chrono_literals;

// One connection for the whole process: the windows are looked at many times a second.
Display* x_display() {
    // The static holds whatever the first call got, so if the display cannot be opened then, every
    // later call throws too.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the X display");
    return display;
}

std::optional<pid_t> window_pid(Display* display, Window window) {
    const Atom wm_pid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A format-32 property comes back from Xlib as an array of long, so one item is read through a
    // long pointer.
    if (XGetWindowProperty(display, window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) != Success)
        return std::nullopt;
    std::optional<pid_t> pid;
    if (data && items == 1 && format == 32)
        pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
    if (data) XFree(data);
    return pid;
}

// The title in UTF-8 as the toolkit sets it (_NET_WM_NAME), else the old WM_NAME, which
// holds only Latin-1 text.
std::string window_title(Display* display, Window window) {
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of title are read and a longer
    // one is cut short; items counts bytes here because the format is 8.
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data && type == utf8 && format == 8) {
        std::string title(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    if (data) XFree(data);
    char* name = nullptr;
    // A window with neither property gives the empty title.
    if (!XFetchName(display, window, &name) || !name) return {};
    std::string title(name);
    XFree(name);
    return title;
}

bool is_mapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window that goes while it is looked at is simply not listed.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::vector<TopWindow> visible_windows(pid_t pid) {
    Display* const display = x_display();
    const auto previous = XSetErrorHandler(&ignore_errors);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<TopWindow> found;
    // XQueryTree lists the root's children from bottom to top of the stacking order, which is the
    // order the result keeps.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            const Window window = children[i];
            // The pid is checked first, so windows of other processes are never asked for their
            // attributes or title.
            if (window_pid(display, window) == pid && is_mapped(display, window))
                found.push_back({window, window_title(display, window)});
        }
        if (children) XFree(children);
    }
    // Errors for windows destroyed during the walk arrive only when the requests are flushed, so
    // the sync must come before the old handler is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

std::optional<TopWindow> wait_for_window(pid_t pid, const std::string& title,
                                         std::chrono::milliseconds timeout) {
    std::optional<TopWindow> seen;
    test::eventually(
        [&] {
            // Each poll reads the whole list again; when two windows share the title, the last one
            // listed wins.
            for (const TopWindow& window : visible_windows(pid))
                if (window.title == title) seen = window;
            // seen is set only here, so it stays empty if no poll ever matched.
            return seen.has_value();
        },
        timeout);
    return seen;
}

void press_keys(const std::vector<std::string>& keys) {
    // In polar coordinates, 0 0 is the centre of the screen, so the keys go to the window that
    // lies there; --delay 30 is the pause in milliseconds between keys.
    std::string command = "xdotool mousemove --polar 0 0 key --delay 30";
    for (const std::string& key : keys) command += " " + key;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void type_text(const std::string& text) {
    const std::string command = "xdotool mousemove --polar 0 0 type --delay 30 '" + text + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void focus_window(unsigned long window) {
    Display* const display = x_display();
    const auto previous = XSetErrorHandler(&ignore_errors);  // it may have gone meanwhile
    // If the focused window goes away, the focus falls back to its parent.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
}

std::vector<unsigned char> window_pixels(unsigned long window) {
    Display* const display = x_display();
    const auto previous = XSetErrorHandler(&ignore_errors);
    std::vector<unsigned char> pixels;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XImage* const image =
            XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image) {
            const auto* data = reinterpret_cast<const unsigned char*>(image->data);
            // The copy keeps each row's padding (bytes_per_line may exceed width times bytes per
            // pixel), so the size is bytes_per_line times height, for example 800 times 100 for a
            // window 100 rows high.
            pixels.assign(
                data, data + static_cast<std::ptrdiff_t>(image->bytes_per_line) * image->height);
            XDestroyImage(image);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return pixels;
}

void close_window(unsigned long window) {
    Display* const display = x_display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This matches the ICCCM message that window managers send: WM_PROTOCOLS carrying
    // WM_DELETE_WINDOW and a timestamp.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window, which is the
    // game itself.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

OtherWindow::OtherWindow(const std::string& title) {
    Display* const display = x_display();
    // 200 by 100 at the top-left corner of the root, with no border and pixel 0 as the background.
    id_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(display, id_, title.c_str());
    XMapRaised(display, id_);
    // The sync makes the window exist and be mapped on the server before the constructor returns,
    // so it can be seen at once.
    XSync(display, False);
}

OtherWindow::~OtherWindow() {
    XDestroyWindow(x_display(), id_);
    // The sync makes the window go away on the server before the destructor returns.
    XSync(x_display(), False);
}

}  // namespace vorlan::e2e
