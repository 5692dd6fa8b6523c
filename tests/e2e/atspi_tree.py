#!/usr/bin/env python3
"""Walks the accessibility tree of one program on the AT-SPI bus and checks that every control
has a name, as a screen reader would read it.

Usage: atspi_tree.py PID LANGFILE CANVAS_NAME SLIDER_NAME SLIDER_VALUE [press NAME]
Prints each window's controls as "window | role | name"; exits 1 naming what is missing."""
import sys
import time

import pyatspi

CONTROLS = {"push button", "toggle button", "check box", "radio button", "slider", "list",
            "list item", "image", "canvas", "menu item", "text", "spin button", "combo box"}


def texts(langfile):
    """The texts of a language file (Windows-1252, [Lang] NNNN=text) by number."""
    out = {}
    with open(langfile, encoding="cp1252") as f:
        for line in f:
            line = line.strip()
            if "=" in line and line[:4].isdigit():
                key, value = line.split("=", 1)
                out[int(key)] = value.strip()
    return out


def application(pid):
    end = time.time() + 30
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    pid, langfile, canvas_name, slider_name, slider_value = sys.argv[1:6]
    press = sys.argv[7] if len(sys.argv) > 7 and sys.argv[6] == "press" else None
    lang = texts(langfile)
    app = application(int(pid))
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    problems = []
    found = {}
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    for window in windows:
        if window is None:
            continue
        title = window.name or "(unnamed window)"
        if not window.name:
            problems.append("a window of role %s has no name" % window.getRoleName())
        for node in walk(window):
            role = node.getRoleName()
            if node is window or role not in CONTROLS:
                continue
            name = node.name
            print("%s | %s | %s" % (title, role, name))
            found.setdefault(role, []).append(name)
            if not name:
                problems.append("a %s in %s has no name" % (role, title))
            if role == "slider":
                value = node.queryValue().currentValue
                if int(value) != int(slider_value):
                    problems.append("the slider reads %s, not %s" % (value, slider_value))
                if name != slider_name:
                    problems.append("the slider is named %r, not %r" % (name, slider_name))
    names = [n for names in found.values() for n in names]
    for number in (130, 143, 125, 133, 122, 140, 119, 120, 131, 115):
        if lang.get(number) not in found.get("push button", []):
            problems.append("no button is named %r (text %d)" % (lang.get(number), number))
    if canvas_name not in found.get("image", []):
        problems.append("the canvas is not named %r" % canvas_name)
    for flag in ("Deutsch", "English", "Svenska", "Italiano", "Español", "Français"):
        if flag not in names:
            problems.append("no flag is named %r" % flag)
    if len(found.get("list item", [])) < 114:
        problems.append("only %d swatches are named" % len(found.get("list item", [])))
    if not any(" 6" in n for n in found.get("image", [])):
        problems.append("the preview names no step of 6: %r" % found.get("image"))
    for p in problems:
        print("FAIL:", p)
    if press and not problems:
        for window in windows:
            for node in walk(window):
                if node.name == press and node.getRoleName() == "push button":
                    node.queryAction().doAction(0)
                    return 0
        print("FAIL: nothing to press named", press)
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
