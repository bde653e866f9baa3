#!/usr/bin/python3
"""Reads a program's whole accessibility tree, as a screen reader's review mode or an automation
tool does.

usage: kestrane_accessibility_walk.py APP_NAME           read it again and again until the program
                                                         leaves the bus; print how much was read
       kestrane_accessibility_walk.py --print APP_NAME   print the tree once
Objects that go away while they are read are what the repeated walk is for: the program must
answer for them (as defunct) and go on running."""
import sys
import time

import pyatspi

STATES = (("showing", pyatspi.STATE_SHOWING), ("focused", pyatspi.STATE_FOCUSED),
          ("focusable", pyatspi.STATE_FOCUSABLE), ("enabled", pyatspi.STATE_ENABLED),
          ("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
          ("read-only", pyatspi.STATE_READ_ONLY), ("editable", pyatspi.STATE_EDITABLE),
          ("modal", pyatspi.STATE_MODAL), ("active", pyatspi.STATE_ACTIVE), ("defunct", pyatspi.STATE_DEFUNCT))


def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def wait_for_app(name, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        app = find_app(name)
        if app is not None:
            return app
        time.sleep(0.1)
    return None


def dump(o, out, depth=0):
    """Writes the tree under `o`, one object a line: [role] 'name' (description) text=... states.
    Returns how many objects it read."""
    st = o.getState()
    line = "%s[%s] %r" % ("  " * depth, o.getRoleName(), o.name)
    if o.description:
        line += " (%s)" % o.description
    if not st.contains(pyatspi.STATE_DEFUNCT):
        try:
            line += " text=%r" % o.queryText().getText(0, -1)
        except NotImplementedError:
            pass
    out.write(line + " " + ",".join(n for n, s in STATES if st.contains(s)) + "\n")
    read = 1
    if st.contains(pyatspi.STATE_DEFUNCT):
        return read
    for child in o:
        if child is not None:
            read += dump(child, out, depth + 1)
    return read


class Discard:
    def write(self, _):
        pass


def main():
    printing = sys.argv[1] == "--print"
    name = sys.argv[-1]
    app = wait_for_app(name)
    if app is None:
        print("FAIL: %s never came on the bus" % name)
        sys.exit(1)
    if printing:
        dump(app, sys.stdout)
        return
    walks = objects = gone = 0
    while find_app(name) is not None:
        try:
            objects += dump(app, Discard())
            walks += 1
        except Exception:  # the object or its window went while it was read
            gone += 1
    print("%d walks, %d objects read, %d walks met an object going away" % (walks, objects, gone))


if __name__ == "__main__":
    main()
