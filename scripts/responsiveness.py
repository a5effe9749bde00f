#!/usr/bin/python3
"""Runs the responsiveness tool (PROGRAM ACTION) on the X display in DISPLAY and pings its window
every 20 ms with _NET_WM_PING, the message a desktop uses to tell whether a window still answers.
Prints one line: the action's time and the longest tick gap inside the program (from its END
line), and the longest time the window took to answer a ping sent while the action ran (a ping
still unanswered at the end counts until then).

Usage: responsiveness.py PROGRAM ACTION
"""
import subprocess
import sys
import threading
import time

from Xlib import X, display
from Xlib.protocol import event

d = display.Display()
# a ping sent as the program closes its window finds no window: not worth a word
d.set_error_handler(lambda error, request: None)
root = d.screen().root
# Qt sends its answer to the root window with the structure-notify mask; the windows' mapping
# shows with the substructure one
root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
WM_PROTOCOLS = d.intern_atom("WM_PROTOCOLS")
NET_WM_PING = d.intern_atom("_NET_WM_PING")
d.sync()

child = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
marks = {}


def read_marks():
    for line in child.stdout:
        word = line.split()[0] if line.split() else ""
        marks[word] = (time.monotonic(), line.strip())


threading.Thread(target=read_marks, daemon=True).start()

window = None
deadline = time.monotonic() + 60
while window is None and time.monotonic() < deadline:
    while d.pending_events():
        e = d.next_event()
        if e.type == X.MapNotify and e.event == root:
            protocols = e.window.get_wm_protocols() or []
            if NET_WM_PING in protocols:
                window = e.window
    time.sleep(0.001)
if window is None:
    child.kill()
    sys.exit("no window answering pings was mapped")

sent = {}      # ping number -> time sent
answered = {}  # ping number -> time it took
n = 0
next_ping = time.monotonic()
while child.poll() is None or "END" not in marks:
    now = time.monotonic()
    if now >= next_ping and child.poll() is None and "END" not in marks:
        n += 1
        ping = event.ClientMessage(window=window, client_type=WM_PROTOCOLS,
                                   data=(32, [NET_WM_PING, n, window.id, 0, 0]))
        window.send_event(ping, event_mask=X.NoEventMask, propagate=False)
        d.flush()
        sent[n] = now
        next_ping = now + 0.020
    while d.pending_events():
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == WM_PROTOCOLS:
            kind, number = e.data[1][0], e.data[1][1]
            if kind == NET_WM_PING and number in sent and number not in answered:
                answered[number] = time.monotonic() - sent[number]
    if child.poll() is not None and "END" not in marks:
        time.sleep(0.05)
        if "END" not in marks:
            break
    time.sleep(0.001)
child.wait()
if "START" not in marks or "END" not in marks:
    sys.exit("the program did not report its action")
start, end = marks["START"][0], marks["END"][0]
longest = 0.0
for number, when in sent.items():
    if start <= when <= end:
        longest = max(longest, answered.get(number, end - when))
print("%s ping_longest_ms=%d pings=%d" % (marks["END"][1].replace("END ", ""), round(longest * 1000),
                                          sum(1 for w in sent.values() if start <= w <= end)))
