#!/usr/bin/env python3
"""A minimal window manager for the console's X11 tests (libX11 through ctypes, nothing else).

The test display has no window manager, so a window asked to minimise or maximise itself would
stay as it is. This one does just enough for those two requests to take effect the way a desktop
does it: windows are mapped and configured as asked, "iconify" (WM_CHANGE_STATE to IconicState)
unmaps the window, and _NET_WM_STATE maximised vert+horz fills the screen and is written back to
the window so the toolkit sees its new state. No frames, no focus policy, no stacking.

Run it as a process of its own on $DISPLAY; it prints "console-wm ready" once it owns the root
window's redirection, and runs until it is ended by its PID.
"""
import ctypes
import ctypes.util
import sys

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
c_ulong, c_long, c_int, c_void_p = ctypes.c_ulong, ctypes.c_long, ctypes.c_int, ctypes.c_void_p

x.XOpenDisplay.restype = c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = c_ulong
x.XDefaultRootWindow.argtypes = [c_void_p]
x.XInternAtom.restype = c_ulong
x.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
x.XSync.argtypes = [c_void_p, c_int]
x.XNextEvent.argtypes = [c_void_p, c_void_p]
x.XMapWindow.argtypes = [c_void_p, c_ulong]
x.XUnmapWindow.argtypes = [c_void_p, c_ulong]
x.XMoveResizeWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint]
x.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p, c_int]
x.XCreateSimpleWindow.restype = c_ulong
x.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint,
                                  ctypes.c_uint, c_ulong, c_ulong]
x.XDisplayWidth.argtypes = [c_void_p, c_int]
x.XDisplayHeight.argtypes = [c_void_p, c_int]
x.XSetErrorHandler.restype = c_void_p
x.XGetGeometry.argtypes = [c_void_p, c_ulong] + [c_void_p] * 7


class XWindowChanges(ctypes.Structure):
    _fields_ = [("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
                ("border_width", c_int), ("sibling", c_ulong), ("stack_mode", c_int)]


x.XConfigureWindow.argtypes = [c_void_p, c_ulong, ctypes.c_uint, ctypes.POINTER(XWindowChanges)]

# Event types, masks and the 64-bit layout of the XEvent members read here.
MAP_REQUEST, CONFIGURE_REQUEST, CLIENT_MESSAGE = 20, 23, 33
SUBSTRUCTURE_NOTIFY, SUBSTRUCTURE_REDIRECT = 1 << 19, 1 << 20
XA_ATOM, XA_WINDOW = 4, 33
PROP_REPLACE = 0
ICONIC_STATE, NORMAL_STATE = 3, 1
NET_REMOVE, NET_ADD, NET_TOGGLE = 0, 1, 2

_errors = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda d, e: 0)  # windows may vanish mid-request


def main():
    dpy = x.XOpenDisplay(None)
    if not dpy:
        print("console-wm: cannot open the display", file=sys.stderr)
        return 1
    root = x.XDefaultRootWindow(dpy)
    atom = lambda name: x.XInternAtom(dpy, name.encode(), 0)
    WM_STATE, WM_CHANGE_STATE = atom("WM_STATE"), atom("WM_CHANGE_STATE")
    NET_WM_STATE = atom("_NET_WM_STATE")
    VERT, HORZ = atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")
    screen_w, screen_h = x.XDisplayWidth(dpy, 0), x.XDisplayHeight(dpy, 0)

    x.XSelectInput(dpy, root, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
    x.XSync(dpy, 0)  # fails the process (default error handler) when another manager runs
    x.XSetErrorHandler(_errors)

    # Announce an EWMH manager supporting the maximised states, so the toolkit asks for them.
    check = x.XCreateSimpleWindow(dpy, root, -1, -1, 1, 1, 0, 0, 0)
    for w in (root, check):
        wid = c_ulong(check)
        x.XChangeProperty(dpy, w, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PROP_REPLACE,
                          ctypes.byref(wid), 1)
    supported = (c_ulong * 3)(NET_WM_STATE, VERT, HORZ)
    x.XChangeProperty(dpy, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PROP_REPLACE, supported, 3)

    saved = {}     # window -> (x, y, w, h) before it was maximised
    maxed = set()

    def set_wm_state(w, state):
        data = (c_ulong * 2)(state, 0)
        x.XChangeProperty(dpy, w, WM_STATE, WM_STATE, 32, PROP_REPLACE, data, 2)

    def set_net_state(w, on):
        data = (c_ulong * 2)(VERT, HORZ)
        x.XChangeProperty(dpy, w, NET_WM_STATE, XA_ATOM, 32, PROP_REPLACE, data, 2 if on else 0)

    print("console-wm ready", flush=True)
    ev = (c_long * 24)()
    while True:
        x.XNextEvent(dpy, ev)
        kind = ev[0] & 0xFFFFFFFF
        if kind == MAP_REQUEST:
            w = ev[5]
            x.XMapWindow(dpy, w)
            set_wm_state(w, NORMAL_STATE)
        elif kind == CONFIGURE_REQUEST:
            raw = ctypes.cast(ev, ctypes.POINTER(ctypes.c_int))
            w = ev[5]
            ch = XWindowChanges(raw[12], raw[13], raw[14], raw[15], raw[16], ev[9], raw[20])
            x.XConfigureWindow(dpy, w, ev[11] & 0x7F, ctypes.byref(ch))
        elif kind == CLIENT_MESSAGE:
            w, msg, data = ev[4], ev[5], list(ev[7:12])
            if msg == WM_CHANGE_STATE and data[0] == ICONIC_STATE:
                x.XUnmapWindow(dpy, w)
                set_wm_state(w, ICONIC_STATE)
            elif msg == NET_WM_STATE and (data[1] in (VERT, HORZ) or data[2] in (VERT, HORZ)):
                action = data[0]
                on = (w not in maxed) if action == NET_TOGGLE else action == NET_ADD
                if on and w not in maxed:
                    geo = _geometry(dpy, w)
                    saved[w] = geo
                    maxed.add(w)
                    x.XMoveResizeWindow(dpy, w, 0, 0, screen_w, screen_h)
                    set_net_state(w, True)
                elif not on and w in maxed:
                    maxed.discard(w)
                    gx, gy, gw, gh = saved.pop(w)
                    x.XMoveResizeWindow(dpy, w, gx, gy, gw, gh)
                    set_net_state(w, False)
        x.XSync(dpy, 0)


def _geometry(dpy, w):
    root, gx, gy = c_ulong(), c_int(), c_int()
    gw, gh, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x.XGetGeometry(dpy, w, ctypes.byref(root), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(gw),
                   ctypes.byref(gh), ctypes.byref(border), ctypes.byref(depth))
    return gx.value, gy.value, gw.value, gh.value


if __name__ == "__main__":
    sys.exit(main())
