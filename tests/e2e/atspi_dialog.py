#!/usr/bin/env python3
"""Finds the window named TITLE of one program on the AT-SPI bus, as a screen reader meets a
dialog, and prints what it would read: "role | name" of the window, "description | text", then
"role | name" of each control in it. Exits 1 if no such window shows within 30 seconds.

Usage: atspi_dialog.py PID TITLE [press BUTTON]: with press, then presses its button BUTTON and
waits until the window has left the bus."""
import sys
import time

import pyatspi

from atspi_tree import walk

CONTROLS = {"push button", "text", "label", "entry"}


def window(pid, title):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
            for j in range(app.childCount):
                w = app.getChildAtIndex(j)
                if w is not None and w.name == title:
                    return w
        except Exception:
            pass
    return None


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    end = time.time() + 30
    found = window(pid, title)
    while found is None and time.time() < end:
        time.sleep(0.2)
        found = window(pid, title)
    if found is None:
        print("FAIL: no window named %r on the accessibility bus" % title)
        return 1
    print("%s | %s" % (found.getRoleName(), found.name))
    # A text of several lines on one line, its breaks as \\n.
    print("description | %s" % found.description.replace("\n", "\\n"))
    button = None
    for node in walk(found):
        if node is not found and node.getRoleName() in CONTROLS:
            print("%s | %s" % (node.getRoleName(), node.name.replace("\n", "\\n")))
            if node.getRoleName() == "push button" and node.name == sys.argv[-1]:
                button = node
    if len(sys.argv) > 4 and sys.argv[3] == "press":
        if button is None:
            print("FAIL: %r has no button %r" % (title, sys.argv[4]))
            return 1
        button.queryAction().doAction(0)
        # Answered once it has left the bus: what walks the program's windows next never meets
        # it half gone.
        end = time.time() + 30
        while window(pid, title) is not None:
            if time.time() > end:
                print("FAIL: %r stayed after %r was pressed" % (title, sys.argv[4]))
                return 1
            time.sleep(0.1)
    return 0


sys.exit(main())
