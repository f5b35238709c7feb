#!/usr/bin/env python3
"""Times the pictures a window shows and prints figures about them.

    picture_times.py WINDOW_ID SECONDS

Watches WINDOW_ID (on $DISPLAY) for SECONDS through the X server's DAMAGE
extension, one report per drawing into the window (a present draws the whole
picture at once), and prints the pictures per second and the spread of the
times between them: by the X server's own stamps (whole milliseconds, when
it drew), and by this reader's clock as each report arrives (finer, but
late when the reader is). A game that shows a picture each pass shows its
passes per second this way.
"""
import ctypes
import ctypes.util
import select
import statistics
import sys
import time


def load(name):
    path = ctypes.util.find_library(name)
    if path is None:
        sys.exit(f"picture_times.py: no lib{name} (libxdamage-dev installs it)")
    return ctypes.CDLL(path)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: picture_times.py WINDOW_ID SECONDS")
    window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
    x11, xdamage = load("X11"), load("Xdamage")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XPending", "XNextEvent", "XFlush", "XSync", "XConnectionNumber"):
        getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_void_p] if name == "XNextEvent" else
                                                           [ctypes.c_int] if name == "XSync" else [])
    xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
    xdamage.XDamageCreate.restype = ctypes.c_ulong
    xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("picture_times.py: cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not xdamage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("picture_times.py: the display has no DAMAGE extension")
    report_non_empty = 3
    damage = xdamage.XDamageCreate(display, window, report_non_empty)
    x11.XSync(display, 0)
    event = (ctypes.c_long * 24)()  # XEvent: its type is the first int
    fd = x11.XConnectionNumber(display)
    stamps, server_stamps = [], []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if x11.XPending(display) == 0:
            select.select([fd], [], [], max(0.0, end - time.monotonic()))
            continue
        x11.XNextEvent(display, event)
        if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] != event_base.value:
            continue
        stamps.append(time.monotonic())
        server_stamps.append(event[7])  # XDamageNotifyEvent's timestamp, in ms
        # Subtracting the damage lets the next drawing report again.
        xdamage.XDamageSubtract(display, damage, 0, 0)
        x11.XFlush(display)
    if len(stamps) < 3:
        sys.exit(f"picture_times.py: only {len(stamps)} pictures in {seconds:g} s")
    span = (server_stamps[-1] - server_stamps[0]) / 1000
    print(f"pictures per second  {(len(stamps) - 1) / span:7.2f}  ({len(stamps) - 1} in {span:.2f} s)")
    for name, times in (("server", [t / 1000 for t in server_stamps]), ("reader", stamps)):
        gaps = sorted((b - a) * 1000 for a, b in zip(times, times[1:]))

        def share(low, high, gaps=gaps):
            return 100 * sum(low <= gap < high for gap in gaps) / len(gaps)

        print(f"{name}: between pictures, ms mean {statistics.mean(gaps):6.2f}  sd {statistics.pstdev(gaps):5.2f}  "
              f"min {gaps[0]:5.2f}  median {gaps[len(gaps) // 2]:5.2f}  "
              f"p99 {gaps[int(len(gaps) * 0.99)]:5.2f}  max {gaps[-1]:6.2f};  "
              f"within 1 ms of 16.67 {share(15.67, 17.67):5.1f} %, within 2 ms {share(14.67, 18.67):5.1f} %, "
              f"over 25 ms {share(25, 1e9):4.1f} %")


if __name__ == "__main__":
    main()
