"""What a screen reader gets from the game window over AT-SPI: the names of the frame, the
main menu list and its items, the two list dialogs, the board grid and the move history, and
the focused item as the player arrows through a list. Run with Debian's python3 (pyatspi) inside
dbus-run-session, on a display of its own: atspi_check.py WINDOW_PROGRAM"""
import subprocess
import sys
import time

import pyatspi

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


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


def find_app(pid, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    sys.exit("the window never showed up over AT-SPI")


def wait_for(find, what, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    failures.append(f"never found: {what}")
    return None


def named(app, name, role=None):
    for node in walk(app):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def first(app, role):
    for node in walk(app):
        if node.getRole() == role:
            return node
    return None


def focused(app):
    for node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def selected_cells(table):
    return [n.name for n in walk(table)
            if n is not table and n.getState().contains(pyatspi.STATE_SELECTED)]


def focused_cells(table):
    return [n.name for n in walk(table)
            if n is not table and n.getState().contains(pyatspi.STATE_FOCUSED)]


def check_focus(table, want, what, timeout=5):
    """The list's focused item becomes `want` (and is the only one)."""
    end = time.time() + timeout
    while True:
        now = focused_cells(table)
        if now == [want] or time.time() > end:
            break
        time.sleep(0.1)
    check(what, now, [want])


def cells(table):
    return [n.name for n in walk(table) if n.getRole() == pyatspi.ROLE_TABLE_CELL]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
    time.sleep(0.4)


def check_list(app, name, items, first_focused):
    table = wait_for(lambda: named(app, name, pyatspi.ROLE_TABLE), f"list {name!r}")
    if table is None:
        return None
    check(f"items of {name!r}", [c for c in cells(table) if c in items], items)
    check(f"header of {name!r}", table.queryTable().getColumnDescription(0), name)
    check(f"selected item of {name!r}", selected_cells(table), [first_focused])
    return table


def main():
    window = subprocess.Popen([sys.argv[1]])
    try:
        app = find_app(window.pid)
        frame = wait_for(lambda: named(app, "Vorlan", pyatspi.ROLE_FRAME), "the frame")
        menu_items = ["Offline Game.", "Online Game.", "Load Game.", "Exit."]
        menu = check_list(app, "Main Menu.", menu_items, "Offline Game.")
        if frame is None or menu is None:
            return
        key("Down")
        check_focus(menu, "Online Game.", "focused item after Down")
        key("Up")
        key("Return")
        check_list(app, "What colour would you like to be?", ["black", "white", "random"], "black")
        key("Down")
        key("Return")
        check_list(app, "Mode Selection.",
                   ["english", "international", "spanish", "italian", "russian", "brazilian"],
                   "english")
        key("Return")
        alert = wait_for(lambda: first(app, pyatspi.ROLE_ALERT), "the start message")
        texts = [n.name for n in walk(alert) if n.getRole() == pyatspi.ROLE_LABEL] if alert else []
        check("the start message", "You are white. Your move." in texts, True)
        key("Return")
        board = wait_for(lambda: named(app, "The Vorlan board."), "the board")
        if board is not None:
            now = wait_for(lambda: focused(app), "a focused widget on the board")
            check("focused widget on the board", now.name if now else None, "The Vorlan board.")
            key("h")
            history = wait_for(lambda: named(app, "Movement history."), "the move history")
            if history is not None:
                now = wait_for(lambda: focused(app), "a focused widget in the move history")
                check("focused widget in the move history", now.name if now else None,
                      "Movement history.")
    finally:
        window.terminate()
        window.wait(timeout=10)


main()
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
