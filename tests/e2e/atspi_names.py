#!/usr/bin/env python3
"""Presses the button named PRESS of one program through the AT-SPI bus and listens, as a
screen reader that keeps names does, for the name changes of its list items (the palette's
swatches). Prints "changed N" and each new name as "list item | name"; exits 1 if fewer than
COUNT came within 20 seconds.

Usage: atspi_names.py PID PRESS COUNT"""
import sys

import pyatspi
from gi.repository import GLib

from atspi_tree import application, walk


def main():
    pid, press, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    app = application(pid)
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    button = None
    for node in walk(app):
        if node.getRoleName() == "push button" and node.name == press:
            button = node
            break
    if button is None:
        print("FAIL: nothing to press named", press)
        return 1
    heard = []

    def changed(event):
        try:
            if event.source.getRoleName() == "list item":
                heard.append(event.source.name)
        except Exception:
            pass
        if len(heard) >= count:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    # The listener is known to the program once the registry has passed it on.
    GLib.timeout_add(1000, lambda: button.queryAction().doAction(0) and False)
    GLib.timeout_add(20000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    print("changed %d" % len(heard))
    for name in heard:
        print("list item | %s" % name)
    return 0 if len(heard) >= count else 1


sys.exit(main())
