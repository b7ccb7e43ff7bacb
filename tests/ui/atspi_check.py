"""What a screen reader gets from the game window over AT-SPI: the names of the frame, the
lists and their items, the list dialogs, the message boxes, the board, the move history and
the online screens, and the focused item as the player arrows through a list. Also what a
screen reader reads every focus change against: the frame is on screen when it becomes the
active window, and the widget that a screen leaves still exists when the next screen takes the
focus. A window manager runs, as on a desktop. Run with Debian's python3 (pyatspi) inside
dbus-run-session, on a display of its own:
    atspi_check.py WINDOW_PROGRAM GAME_SERVER SERVER_REDIRECT_LIBRARY
The steps run as a generator on the AT-SPI event loop, so that events are looked at as they
arrive, as a screen reader does; each `yield` waits that many seconds."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

window_program, game_server, server_redirect = sys.argv[1:4]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def alive(node):
    try:
        return not node.getState().contains(pyatspi.STATE_DEFUNCT)
    except Exception:
        return False


def has_state(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return None


class Focus:
    """Each window activation and focus change of the window program, looked at soon after it
    arrives, as a screen reader does: what it names, and whether the window or widget that had
    the focus before still exists (what the new focus is read against: a screen reader that
    finds it gone reads the focused item alone). Events are only queued as they come; asking
    the window anything while one is being delivered can hang."""

    def __init__(self):
        self.last = None
        self.seen = []
        self.queued = []
        self.pid = None

    def on_event(self, event):
        if not self.queued:
            GLib.idle_add(self.look)
        self.queued.append((event.type, event.source, event.detail1))

    def look(self):
        queued, self.queued = self.queued, []
        for kind, node, detail in queued:
            try:
                if node.get_process_id() != self.pid:
                    continue
            except Exception:
                continue
            if kind.startswith("window:activate"):
                self.seen.append({"kind": "activate", "name": node.name,
                                  "showing": has_state(node, pyatspi.STATE_SHOWING)})
                self.last = node
            elif detail == 1:
                self.seen.append({"kind": "focus", "name": node.name, "role": node.getRole(),
                                  "text": text_of(node),
                                  "after_alive": self.last is None or alive(self.last)})
                self.last = node
        return False

    def since(self, mark, kind="focus"):
        return [e for e in self.seen[mark:] if e["kind"] == kind]


focus = Focus()
pyatspi.Registry.registerEventListener(focus.on_event, "window:activate",
                                       "object:state-changed:focused")


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def shown(app):
    """The nodes on screen, read afresh (the cache misses widgets added later); a screen that
    was left stays hidden for a while."""
    app.clear_cache()
    return (n for n in walk(app) if has_state(n, pyatspi.STATE_SHOWING))


def named(app, name, role=None):
    for node in shown(app):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def first(app, role):
    for node in shown(app):
        if node.getRole() == role:
            return node
    return None


def focused(app):
    for node in shown(app):
        if has_state(node, pyatspi.STATE_FOCUSED):
            return node
    return None


def ancestors(node):
    node = node.parent
    while node is not None:
        yield node
        node = node.parent


def cells_with(table, state):
    return [n.name for n in walk(table) if n is not table and has_state(n, state)]


def cells(table):
    return [n.name for n in walk(table) if n.getRole() == pyatspi.ROLE_TABLE_CELL]


# How long a step may take on a loaded machine, a sanitizer build with the rest of the suite
# beside it: a window took over 20 s to come up there.
patience = 60


def wait_for(find, what, timeout=patience):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        yield 0.1
    failures.append(f"never found: {what}")
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
    yield 0.4


def check_focus(table, want, what, timeout=5):
    """The list's focused item becomes `want` (and is the only one)."""
    end = time.time() + timeout
    while True:
        now = cells_with(table, pyatspi.STATE_FOCUSED)
        if now == [want] or time.time() > end:
            break
        yield 0.1
    check(what, now, [want])


def check_list(app, name, items, first_item, header=None):
    table = yield from wait_for(lambda: named(app, name, pyatspi.ROLE_TABLE), f"list {name!r}")
    if table is None:
        return None
    check(f"items of {name!r}", [c for c in cells(table) if c in items], items)
    check(f"header of {name!r}", table.queryTable().getColumnDescription(0), header or name)
    check(f"selected item of {name!r}", cells_with(table, pyatspi.STATE_SELECTED), [first_item])
    return table


def check_message(app, title, text):
    """A message box is read by its title, then its text."""
    alert = yield from wait_for(lambda: first(app, pyatspi.ROLE_ALERT), f"the message {text!r}")
    if alert is None:
        return
    check(f"name of the message {text!r}", alert.name, title)
    labels = [n.name for n in walk(alert) if n.getRole() == pyatspi.ROLE_LABEL]
    check(f"text of the message {title!r}", text in labels, True)


def check_focus_kept(mark, what):
    """Every focus change since `mark` came while the widget it follows still existed."""
    changes = focus.since(mark)
    check(f"focus changes on {what}", bool(changes), True)
    for change in changes:
        check(f"{change['name']!r} on {what} read against a widget that still exists",
              change["after_alive"], True)


def check_field(app, name, text):
    field = yield from wait_for(lambda: named(app, name, pyatspi.ROLE_TEXT), f"field {name!r}")
    if field is not None:
        check(f"text of {name!r}", text_of(field), text)
        check(f"{name!r} has the focus", has_state(field, pyatspi.STATE_FOCUSED), True)


class Window:
    """The window program with its window on the accessibility bus."""

    def __init__(self, env=None):
        self.language = (env or os.environ).get("LC_ALL", "the C locale")
        self.process = subprocess.Popen([window_program], env=env)
        self.app = None
        self.mark = len(focus.seen)
        focus.pid = self.process.pid
        focus.last = None

    def find(self, timeout=patience):
        # Nothing is asked until the window is activated, so that the activation is looked at
        # as soon as it comes. On a loaded machine the window may come up before its bridge
        # reaches the accessibility bus, and that activation is never told: the window is
        # then activated again, as a player would click it.
        end = time.time() + timeout
        reactivate_at = time.time() + timeout / 4
        while not focus.since(self.mark, "activate") and time.time() < end:
            if time.time() > reactivate_at:
                reactivate_at = end
                subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), "windowactivate"], capture_output=True)
            yield 0.05
        # The search has its own time, so that a window whose activation was not told is
        # still found.
        end = max(end, time.time() + timeout / 4)
        while time.time() < end:
            for app in pyatspi.Registry.getDesktop(0):
                try:
                    if app is not None and app.get_process_id() == self.process.pid:
                        self.app = app
                        return app
                except Exception:
                    pass
            yield 0.2
        ended = self.process.poll()
        failures.append(f"the window of {self.language} never showed up over AT-SPI"
                        + (f" (it ended with {ended})" if ended is not None else ""))
        return None

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def window_manager():
    # Not on the accessibility bus itself: a window manager that waits on the bus while it
    # holds the display can hang the window program, and this check with it.
    manager = subprocess.Popen(["metacity", "--replace", "--no-composite"],
                               env=dict(os.environ, NO_AT_BRIDGE="1"), stderr=subprocess.DEVNULL)
    for _ in range(200):
        ready = subprocess.run(["xdotool", "get_num_desktops"], capture_output=True)
        if ready.returncode == 0:
            return manager
        yield 0.05
    failures.append("the window manager never started")
    return manager


def offline_screens():
    window = Window()
    try:
        app = yield from window.find()
        if app is None:
            return
        frame = yield from wait_for(lambda: named(app, "Vorlan", pyatspi.ROLE_FRAME), "the frame")
        menu_items = ["Offline Game.", "Online Game.", "Load Game.", "Exit."]
        menu = yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
        if frame is None or menu is None:
            return
        yield 0.5
        activations = [e for e in focus.since(window.mark, "activate") if e["name"] == "Vorlan"]
        check("the frame on screen when it first becomes active",
              activations[:1] and activations[0]["showing"], True)
        yield from key("Down")
        yield from check_focus(menu, "Online Game.", "focused item after Down")
        yield from key("Up")
        yield from key("Return")
        yield from check_list(app, "What colour would you like to be?",
                              ["black", "white", "random"], "black")
        yield from key("Down")
        yield from key("Return")
        yield from check_list(app, "Mode Selection.",
                              ["english", "international", "spanish", "italian", "russian",
                               "brazilian"], "english")
        yield from key("Return")
        yield from check_message(app, "Game info:", "You are white. Your move.")
        yield from key("Return")
        board = yield from wait_for(lambda: named(app, "The Vorlan board."), "the board")
        if board is None:
            return
        now = yield from wait_for(lambda: focused(app), "a focused widget on the board")
        check("focused widget on the board", now.name if now else None, "The Vorlan board.")
        if now is not None:
            check("the board's name around the focused board",
                  [a.name for a in ancestors(now) if a.name == now.name], [])
        yield from key("h")
        history = yield from wait_for(lambda: named(app, "Movement history."), "the move history")
        if history is not None:
            now = yield from wait_for(lambda: focused(app), "a focused widget in the move history")
            check("focused widget in the move history", now.name if now else None,
                  "Movement history.")
        yield from key("Tab")
        mark = len(focus.seen)
        yield from key("Return")
        yield from wait_for(lambda: named(app, "The Vorlan board."), "the board again")
        check_focus_kept(mark, "the way back from the move history")
        yield from key("q")
        yield from check_message(app, "Confirmation.", "Are you sure you wish to quit?")
        yield from key("Return")
        yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
    finally:
        window.close()


def online_screens():
    server = subprocess.Popen(["/usr/bin/python3", game_server], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    port = server.stdout.readline().split()[1]
    # The redirection is preloaded before the AddressSanitizer runtime of a sanitized build.
    asan_options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                          "verify_asan_link_order=0"]))
    window = Window(dict(os.environ, LD_PRELOAD=server_redirect, VORLAN_TEST_SERVER_PORT=port,
                         ASAN_OPTIONS=asan_options))
    try:
        app = yield from window.find()
        if app is None:
            return
        menu_items = ["Offline Game.", "Online Game.", "Load Game.", "Exit."]
        online_items = ["New Game.", "Join Game.", "Login", "Exit."]
        yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
        yield from key("Down")
        mark = len(focus.seen)
        yield from key("Return")
        yield from check_list(app, "Main menu.", online_items, "New Game.",
                              header="Please choose one of the following.")
        connecting = [e for e in focus.since(mark) if e["role"] == pyatspi.ROLE_TEXT]
        check("the connecting screen's text, focused",
              [e["text"] for e in connecting[:1]], ["Connecting to server. Please wait!"])
        check("the connecting screen's text read once, not as its name too",
              [e["name"] == e["text"] for e in connecting[:1]], [False])
        check_focus_kept(mark, "connecting and the online menu")
        mark = len(focus.seen)
        yield from key("Return")
        yield from check_field(app, "Please Wait.",
                               "We are waiting for a friend! Press c to hear your code, or press "
                               "q to quit, otherwise, just hold until your friend arrives.")
        check_focus_kept(mark, "the host's waiting screen")
        yield from key("q")
        yield from check_message(app, "Confirmation.", "Are you sure you wish to quit?")
        yield from key("Return")
        yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
        yield from key("Down")
        yield from key("Return")
        online_menu = yield from check_list(app, "Main menu.", online_items, "New Game.",
                                            header="Please choose one of the following.")
        if online_menu is None:
            return
        for _ in range(3):
            yield from key("Down")
        yield from check_focus(online_menu, "Exit.", "focused item of the online menu")
        mark = len(focus.seen)
        yield from key("Return")
        yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
        check_focus_kept(mark, "the online menu's Exit.")
        server.stdin.close()
        server.wait(timeout=10)
        yield from key("Down")
        yield from key("Return")
        yield from check_message(app, "Error!", "Unable to connect to the server. Please check "
                                 "your connection and try again.")
        yield from key("Return")
        yield from check_list(app, "Main Menu.", menu_items, "Offline Game.")
    finally:
        window.close()
        if server.poll() is None:
            server.stdin.close()
            server.wait(timeout=10)


def russian_screens():
    """In ru_RU.UTF-8 (compiled into a folder of its own, for LOCPATH), the main menu is read
    in Russian."""
    with tempfile.TemporaryDirectory() as locales:
        subprocess.run(["localedef", "-c", "-i", "ru_RU", "-f", "UTF-8",
                        os.path.join(locales, "ru_RU.UTF-8")], capture_output=True)
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LANG")}
        window = Window(dict(env, LOCPATH=locales, LC_ALL="ru_RU.UTF-8"))
        try:
            app = yield from window.find()
            if app is None:
                return
            menu_items = ["Игра с компьютером.", "Игра по сети.", "Загрузить партию.", "Выход."]
            yield from check_list(app, "Главное меню.", menu_items, "Игра с компьютером.")
        finally:
            window.close()


def all_screens():
    manager = yield from window_manager()
    try:
        yield from offline_screens()
        yield from online_screens()
        yield from russian_screens()
    finally:
        manager.terminate()
        manager.wait(timeout=10)


def run(steps):
    """Runs the steps on the event loop, each after the wait that the one before yielded."""
    def step():
        try:
            GLib.timeout_add(int(next(steps) * 1000), step)
        except StopIteration:
            pyatspi.Registry.stop()
        except BaseException as error:
            failures.append(f"the check itself failed: {error!r}")
            pyatspi.Registry.stop()
        return False

    GLib.idle_add(step)
    pyatspi.Registry.start()


run(all_screens())
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
