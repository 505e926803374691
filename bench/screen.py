"""Reads the virtual screen through Xlib (ctypes, standard library only): what a window shows, and
when it first shows a page."""
import ctypes
import ctypes.util
import os
import threading
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class _XImage(ctypes.Structure):  # the leading members of Xlib's XImage
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self):
        self.dpy = _x11.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self.dpy:
            raise RuntimeError("cannot open the display " + os.environ["DISPLAY"])
        self.root = _x11.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        """The pixels of a root-window rectangle: 4 bytes per pixel (B, G, R, unused), row by row."""
        p = _x11.XGetImage(self.dpy, self.root, x, y, w, h, _ALL_PLANES, _ZPIXMAP)
        if not p:
            raise RuntimeError("XGetImage failed")
        img = _XImage.from_address(p)
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        stride = img.bytes_per_line
        _x11.XDestroyImage(p)
        if stride != w * 4:
            data = b"".join(data[r * stride:r * stride + w * 4] for r in range(h))
        return data

    def size(self):
        return _x11.XDisplayWidth(self.dpy, 0), _x11.XDisplayHeight(self.dpy, 0)

    def close(self):
        _x11.XCloseDisplay(self.dpy)
