#!/usr/bin/python3
"""Turns the desktop's accessibility on while the program already runs, as a screen reader does
when it starts, and waits for the program to come onto the bus and say which window is active
and what has the focus, as it would had it started with accessibility on.

usage: kestrane_accessibility_late.py APP_NAME WINDOW_TITLE"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from kestrane_accessibility_walk import find_app

app_name, title = sys.argv[1], sys.argv[2]
heard = []


def on_event(event):
    try:
        heard.append((event.type, event.source.name, event.detail1))
    except Exception as e:  # a source that cannot be read is still heard
        heard.append((event.type, repr(e), event.detail1))


pyatspi.Registry.registerEventListener(on_event, "window:activate", "object:state-changed:focused")
subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
               check=True, stdout=subprocess.DEVNULL)
context = GLib.MainContext.default()
end = time.time() + 20
while time.time() < end:
    while context.iteration(False):
        pass
    active = [h for h in heard if h[0] == "window:activate" and h[1] == title]
    focused = [h for h in heard if h[0] == "object:state-changed:focused" and h[2] == 1]
    if find_app(app_name) is not None and active and focused:
        print("on the bus after accessibility was turned on; heard", active[0][1], "and the focus on", focused[0][1])
        sys.exit(0)
    time.sleep(0.05)
print("FAIL: turned on late, the program %s; heard %s" %
      ("is on the bus" if find_app(app_name) is not None else "never came on the bus", heard))
sys.exit(1)
