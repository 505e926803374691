#!/usr/bin/env python3
"""Draws Zorvik's application icons into shell/icons/.

The mark is the console's logo: a rounded square in the house blue with a white "Z". Shapes are
rendered from signed distances, which gives clean anti-aliased edges at every size. Standard library
only; the output is byte-for-byte reproducible.

  python3 scripts/make-icons.py            # writes shell/icons/*
  python3 scripts/make-icons.py OUT_DIR    # writes elsewhere
"""
import math
import pathlib
import struct
import sys
import zlib

BLUE = (0x41, 0x65, 0xD7)
WHITE = (0xFF, 0xFF, 0xFF)
# Design grid of 64 units (as the console's logo.svg): square with corner radius 14 and the Z.
GRID = 64.0
CORNER = 14.0
Z_OUTLINE = [(18, 18), (46, 18), (46, 24), (27, 40), (46, 40), (46, 46), (18, 46), (18, 40), (37, 24), (18, 24)]

ICO_SIZES = [32, 16, 24, 48, 64, 256]
# icns entry types holding PNG data, with their pixel sizes.
ICNS_ENTRIES = [
    (b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128), (b"ic08", 256), (b"ic09", 512),
    (b"ic11", 32), (b"ic12", 64), (b"ic13", 256), (b"ic14", 512),
]


def rounded_square_distance(x, y):
    """Signed distance (grid units) to the rounded square filling the grid; negative inside."""
    half = GRID / 2
    qx = abs(x - half) - (half - CORNER)
    qy = abs(y - half) - (half - CORNER)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - CORNER


def polygon_distance(x, y, pts):
    """Signed distance to a simple polygon (even-odd inside test); negative inside."""
    best = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        dx, dy = wx - ex * t, wy - ey * t
        best = min(best, dx * dx + dy * dy)
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    d = math.sqrt(best)
    return -d if inside else d


def coverage(distance_px):
    return max(0.0, min(1.0, 0.5 - distance_px))


def render(size):
    """RGBA rows (straight alpha) of the icon at size x size pixels."""
    scale = size / GRID  # pixels per grid unit
    rows = []
    for py in range(size):
        row = bytearray()
        gy = (py + 0.5) / scale
        for px in range(size):
            gx = (px + 0.5) / scale
            a_square = coverage(rounded_square_distance(gx, gy) * scale)
            if a_square == 0.0:
                row += b"\0\0\0\0"
                continue
            a_z = coverage(polygon_distance(gx, gy, Z_OUTLINE) * scale)
            rgb = [round(b + (w - b) * a_z) for b, w in zip(BLUE, WHITE)]
            row += bytes(rgb + [round(255 * a_square)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)  # filter type 0 on every row
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    """An .ico holding the given (size, png bytes) in order, each stored as PNG at 32 bpp."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return header + entries + blobs


def icns(entries):
    body = b"".join(kind + struct.pack(">I", 8 + len(data)) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "shell" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    sizes = sorted(set(ICO_SIZES) | {s for _, s in ICNS_ENTRIES} | {128})
    pngs = {s: png(s, render(s)) for s in sizes}
    files = {
        "32x32.png": pngs[32],
        "128x128.png": pngs[128],
        "128x128@2x.png": pngs[256],
        "icon.ico": ico([(s, pngs[s]) for s in ICO_SIZES]),
        "icon.icns": icns([(kind, pngs[s]) for kind, s in ICNS_ENTRIES]),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
