"""What a screen reader announces on each Tab stop of the demonstration window.

Run by session.sh inside a desktop session of its own: reads the program's accessibility
tree over AT-SPI, presses Tab (xdotool) and checks the name, role and description of the
object that gets the focus at each stop, once round the whole window. Then the Menu key
in the first editor and a choice by the arrows and Enter: the reader hears the menu's
items, and the editor's new description. Last a null test chosen there: the label in the
editor's place is the field's stop, heard with the field and the test, left by Tab and
reached again by Shift+Tab, and the Menu key there gives the editor back. Prints what it heard; exits 1 on any difference.

    tab_stops.py PROGRAM_PID
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# (name, role, description) at each stop, from the first editor round to it again.
# The tool bar is one stop (its arrows move between its buttons); the instruction text at
# the top right is none; the grid announces itself and then its current cell.
TAB_STOPS = [
    ("Description", "text", "Description, comincia con"),
    ("Vendor name", "combo box", "Vendor name, uguale a"),
    ("Field Date", "spin button", "Field Date, compreso"),
    ("Field Date, limite superiore", "spin button", "Field Date, compreso"),
    ("Field Boolean", "check box", "Field Boolean, uguale a"),
    ("Parts", "table", ""),
    ("Filter description :", "text", "Show filter restrictions as text"),
    ("SQL statement", "text", "Show SQL statement executed"),
    ("Search", "push button", "Search for a record matching filter conditions"),
    ("Button1", "push button", ""),
    ("Button2", "push button", ""),
    ("Part.No", "text", "Part.No, uguale a"),
]
FIRST = TAB_STOPS[-1]
WAIT = 15.0  # seconds for the program or one announcement; never reached when all is well

heard = []  # (event type, name, role, description) in the order they came


def note(event):
    try:
        source = event.source
        heard.append((event.type, event.detail1, source.name, source.getRoleName(),
                      source.description))
    except Exception as error:  # an object gone by the time it is read
        heard.append((event.type, event.detail1, "?", str(error), ""))


def pump(until, seconds=WAIT):
    """Runs the event loop until until() holds or the time is up; returns until()."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def focus_events():
    return [h for h in heard if h[0] == "object:state-changed:focused" and h[1] == 1]


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def next_focus(after):
    """The first object to gain the focus after the count `after` of focus events."""
    if not pump(lambda: len(focus_events()) > after):
        return None
    return focus_events()[after][2:]


def choose_by_arrows(caption):
    """In an open menu, Down until the reader hears the item, then Enter; False if never."""
    for _ in range(12):
        count = len(focus_events())
        press("Down")
        got = next_focus(count)
        if got is None:
            return False
        if got[0] == caption:
            press("Return")
            return True
    return False


def null_test_stop():
    failures = []
    label = ("Part.No, non contiene valore", "label", "")
    editor = ("Part.No", "text", "Part.No, uguale a")
    steps = [
        ("Menu", "Non contiene valore", label),
        ("Tab", None, TAB_STOPS[0]),
        ("shift+Tab", None, label),
        ("Menu", "Uguale a", editor),
    ]
    for key, item, wanted in steps:
        count = len(focus_events())
        press(key)
        if item is not None and not choose_by_arrows(item):
            failures.append(f"{key}: the item {item!r} was never heard")
            break
        got = pump(lambda: focus_events()[count:] and focus_events()[-1][2:] == wanted)
        heard_last = focus_events()[-1][2:] if focus_events() else None
        print(f"null test, {key} {item or ''}: {heard_last} {'ok' if got else 'WRONG'}")
        if not got:
            failures.append(f"null test, {key}: heard {heard_last}, wanted {wanted}")
            break
    return failures


def suggestion_list():
    failures = []
    editor = TAB_STOPS[0]  # Description, the stop after Part.No
    count = len(focus_events())
    press("Tab")
    if next_focus(count) != editor:
        return [f"suggestions: Tab from Part.No heard {focus_events()[-1][2:]}, wanted {editor}"]
    subprocess.run(["xdotool", "type", "--delay", "50", "hex b"], check=True)
    # The list opens after a pause in typing, when its read kept within its short time: on
    # a busy machine a read may run out of it and show nothing, so the last letter is typed
    # again until Down reaches a value.
    item = None
    tries = 0
    for tries in range(1, 7):
        pump(lambda: False, seconds=0.5)  # the pause after typing, and the read
        count = len(focus_events())
        press("Down")
        if pump(lambda: any(f[3] == "list item" for f in focus_events()[count:]), seconds=3):
            item = [f for f in focus_events()[count:] if f[3] == "list item"][-1][2:]
            break
        press("BackSpace", "b")
    print(f"suggestions, Down: {item} (typed {tries} time(s))")
    if item is None:
        return ["suggestions: Down never reached a value of the list"]
    if not item[0].upper().startswith("HEX B"):
        failures.append(f"suggestions: heard {item}, wanted a value beginning with 'hex b'")
    count = len(focus_events())
    press("Escape")
    back = pump(lambda: focus_events()[count:] and focus_events()[-1][2:] == editor)
    heard_last = focus_events()[-1][2:] if focus_events() else None
    print(f"suggestions, Escape: {heard_last} {'ok' if back else 'WRONG'}")
    if not back:
        failures.append(f"suggestions: after Escape heard {heard_last}, wanted {editor}")
    return failures


def find_application(pid):
    found = []

    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                found.append(app)
                return True
        return False

    return found[0] if pump(look) else None


def main():
    pid = int(sys.argv[1])
    for kind in ("object:state-changed:focused", "object:property-change:accessible-description",
                 "object:property-change:accessible-name"):
        pyatspi.Registry.registerEventListener(note, kind)
    app = find_application(pid)
    if app is None:
        print("the program never appeared on the accessibility bus")
        return 1
    failures = []

    # The window opens with the focus in the first editor (its event may have come before
    # the listener: the tree says where the focus is).
    def focused_now():
        found = pyatspi.findDescendant(app, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED))
        return (found.name, found.getRoleName(), found.description) if found else None

    if not pump(lambda: focused_now() == FIRST):
        failures.append(f"first focus: {focused_now()}, wanted {FIRST}")
    print(f"first focus: {focused_now()}")

    # The tool bar's separators are separators, not unnamed buttons.
    separators = pyatspi.findAllDescendants(app, lambda o: o.getRoleName() == "separator")
    unnamed_buttons = pyatspi.findAllDescendants(
        app, lambda o: o.getRoleName() == "push button" and not o.name)
    print(f"separators: {len(separators)}, unnamed push buttons: {len(unnamed_buttons)}")
    if len(separators) < 2:
        failures.append(f"{len(separators)} separators in the tree, wanted the tool bar's 2")
    if unnamed_buttons:
        failures.append(f"{len(unnamed_buttons)} unnamed push buttons")

    for step, wanted in enumerate(TAB_STOPS, 1):
        count = len(focus_events())
        press("Tab")
        got = next_focus(count)
        mark = "ok" if got == wanted else "WRONG"
        print(f"Tab {step:2}: {got} {mark}")
        if got != wanted:
            failures.append(f"Tab {step}: heard {got}, wanted {wanted}")
            break
        if wanted[1] == "table":
            # The table first, then its current cell: wait until the cell is heard too,
            # so the next stop's announcement is not taken for the cell's.
            pump(lambda: len(focus_events()) > count + 1, seconds=2)

    # The Menu key in the first editor: the condition menu, read item by item; Down twice
    # and Enter choose the third type ("Minore di"), and the editor says so.
    count = len(focus_events())
    press("Menu")
    press("Down", "Down", "Down")
    if not pump(lambda: len(focus_events()) >= count + 3):
        failures.append(f"menu: heard {focus_events()[count:]}")
    items = [f[2:4] for f in focus_events()[count:]]
    print(f"menu items heard: {items}")
    if items[:3] != [("Uguale a", "menu item"), ("Maggiore di", "menu item"),
                     ("Minore di", "menu item")]:
        failures.append(f"menu items heard: {items}")
    press("Return")
    described = lambda: any(h[0].endswith("accessible-description") and h[2] == "Part.No" and
                            h[4] == "Part.No, minore di" for h in heard)
    if not pump(described):
        failures.append("no description change to 'Part.No, minore di' was heard")
    back = lambda: focus_events() and focus_events()[-1][2] == "Part.No"
    if not pump(back):
        failures.append(f"the focus did not come back to Part.No: {focus_events()[-1:]}")
    else:
        print(f"after the choice: {focus_events()[-1][2:]}")

    # A null test hides the editor: the label in its place is the field's stop, heard with
    # the field and the test; Tab leaves it and Shift+Tab comes back; the Menu key there
    # gives "Uguale a" and the editor back.
    failures += null_test_stop()
    # The list of suggestions under Description: the reader follows the highlighted value
    # and comes back to the edit box when the list closes.
    failures += suggestion_list()

    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(TAB_STOPS) - sum(f.startswith('Tab') for f in failures)} of {len(TAB_STOPS)} "
          "tab stops as wanted")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
