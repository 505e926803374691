#!/usr/bin/env python3
"""The bench's window manager (libX11 through ctypes): every top-level window is given one size,
centred on the screen, whatever size its program asked for, so that all programs show the console
in the same place and at the same size. It prints one line per window it maps:

    map <monotonic seconds> <window id>

Usage: sizing_wm.py <width> <height>. Prints "sizing-wm ready" once it manages the root window,
and runs until it is ended by its PID.
"""
import ctypes
import ctypes.util
import sys
import time

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
c_ulong, c_long, c_int, c_void_p = ctypes.c_ulong, ctypes.c_long, ctypes.c_int, ctypes.c_void_p
x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
x.XSync.argtypes = [c_void_p, c_int]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XMapWindow.argtypes = [c_void_p, c_ulong]
x.XMoveResizeWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint]
x.XDisplayWidth.argtypes = [c_void_p, c_int]
x.XDisplayHeight.argtypes = [c_void_p, c_int]
x.XSetErrorHandler.restype = c_void_p

MAP_REQUEST, CONFIGURE_REQUEST = 20, 23
SUBSTRUCTURE_NOTIFY, SUBSTRUCTURE_REDIRECT = 1 << 19, 1 << 20
_errors = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda d, e: 0)  # windows may vanish mid-request


def place(screen_w, screen_h, width, height):
    """Top-left corner of a width x height window centred on the screen."""
    return (screen_w - width) // 2, (screen_h - height) // 2


def main(argv):
    width, height = int(argv[1]), int(argv[2])
    dpy = x.XOpenDisplay(None)
    if not dpy:
        print("sizing-wm: cannot open the display", file=sys.stderr)
        return 1
    root = x.XDefaultRootWindow(dpy)
    left, top = place(x.XDisplayWidth(dpy, 0), x.XDisplayHeight(dpy, 0), width, height)
    x.XSelectInput(dpy, root, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
    x.XSync(dpy, 0)  # fails the process (default error handler) when another manager runs
    x.XSetErrorHandler(_errors)
    print("sizing-wm ready", flush=True)
    ev = (c_long * 24)()
    while True:
        x.XNextEvent(dpy, ev)
        kind = ev[0] & 0xFFFFFFFF
        if kind == MAP_REQUEST:
            w = ev[5]
            x.XMoveResizeWindow(dpy, w, left, top, width, height)
            x.XMapWindow(dpy, w)
            x.XSync(dpy, 0)
            print(f"map {time.monotonic():.4f} {w}", flush=True)
        elif kind == CONFIGURE_REQUEST:
            # Whatever was asked, the window keeps the bench's size and place.
            x.XMoveResizeWindow(dpy, ev[5], left, top, width, height)
        x.XSync(dpy, 0)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
