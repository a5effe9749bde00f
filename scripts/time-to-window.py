#!/usr/bin/python3
"""Starts a program on the X display in DISPLAY and prints, in milliseconds, how long it took
until its first top-level window was mapped; then ends the program.

Usage: time-to-window.py PROGRAM [ARGUMENT...]
"""
import os
import signal
import subprocess
import sys
import time

from Xlib import X, display

d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
d.sync()
start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
elapsed = None
deadline = start + 60
while elapsed is None and time.monotonic() < deadline:
    while d.pending_events():
        event = d.next_event()
        if event.type == X.MapNotify and event.event == root:
            elapsed = time.monotonic() - start
            break
    if elapsed is None:
        if child.poll() is not None:
            break
        time.sleep(0.001)
try:
    os.killpg(child.pid, signal.SIGTERM)
except ProcessLookupError:
    pass
child.wait()
if elapsed is None:
    sys.exit("no window was mapped")
print(round(elapsed * 1000, 1))
