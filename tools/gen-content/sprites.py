"""Interface pictures written as PNG files under assets/sprites/: one rope gun per gun skin, in
that skin's colours on a transparent background. The interface loads each file as a sprite
named after it (GunSkin0.png -> "GunSkin0"), and the skin collection names them in imagePath.

Pure Python (zlib only): shapes are drawn as signed distances, so edges get one pixel of
anti-aliasing and the pictures stay the same from run to run.
"""

import math
import os
import struct
import zlib

from common import ROOT

SIZE = 256

# (body, accent, rope): the colours of each skin, skin 0 first (the one owned from the start).
GUN_SKINS = [
    ("#3b7be8", "#9aa6b2", "#ffd21f"),  # classic blue
    ("#e8553f", "#4a2c1d", "#f4f6fb"),  # fire red
    ("#ffc21f", "#a8713f", "#e8553f"),  # gold
    ("#4fa83a", "#2f5e24", "#e8d18f"),  # jungle
    ("#8e5de8", "#f4f6fb", "#57e070"),  # violet
    ("#ff7fb5", "#ffe066", "#3b7be8"),  # candy
    ("#2b2f36", "#f08a3c", "#f08a3c"),  # night
    ("#bfe9ff", "#3aa7d6", "#ffffff"),  # ice
]


def gun_skin_names():
    return ["GunSkin%d" % i for i in range(len(GUN_SKINS))]


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _shade(rgb, f):
    return tuple(max(0, min(255, int(c * f))) for c in rgb)


# Signed distances (negative inside) of the shapes the gun is made of.

def _round_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def _rotated_box(x, y, cx, cy, hw, hh, r, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    rx = dx * math.cos(a) + dy * math.sin(a)
    ry = -dx * math.sin(a) + dy * math.cos(a)
    return _round_box(rx, ry, 0.0, 0.0, hw, hh, r)


def _ring(x, y, cx, cy, radius, width):
    return abs(math.hypot(x - cx, y - cy) - radius) - width


def _disc(x, y, cx, cy, radius):
    return math.hypot(x - cx, y - cy) - radius


def _layers(body, accent, rope):
    """Back to front: (distance function, colour)."""
    dark = _shade(body, 0.62)
    light = _shade(body, 1.25)
    return [
        # rope coil hanging under the barrel, then the line out of the muzzle
        (lambda x, y: _ring(x, y, 164, 156, 24, 6), rope),
        (lambda x, y: _round_box(x, y, 222, 88, 22, 4, 4), rope),
        (lambda x, y: _disc(x, y, 244, 88, 9), _shade(rope, 0.8)),
        # grip, trigger guard, body, barrel, muzzle, sight
        (lambda x, y: _rotated_box(x, y, 78, 160, 17, 44, 12, -16), dark),
        (lambda x, y: _ring(x, y, 112, 126, 16, 5), accent),
        (lambda x, y: _round_box(x, y, 104, 100, 62, 30, 18), body),
        (lambda x, y: _round_box(x, y, 104, 88, 56, 8, 8), light),
        (lambda x, y: _round_box(x, y, 178, 92, 30, 17, 10), accent),
        (lambda x, y: _round_box(x, y, 200, 92, 8, 22, 6), dark),
        (lambda x, y: _round_box(x, y, 82, 64, 14, 7, 5), dark),
    ]


def gun_picture(body, accent, rope, shapes=None):
    """RGBA rows (bytes) of one gun picture, SIZE x SIZE; `shapes` (distance fn, colour) replace
    the stock gun drawing."""
    shapes = shapes or _layers(_rgb(body), _rgb(accent), _rgb(rope))
    layers = [(f, _rgb(c) if isinstance(c, str) else c) for f, c in shapes]
    # a dark outline 4 px around the whole silhouette reads on any background
    return draw_picture(SIZE, SIZE, layers, outline=((34, 30, 40), 4.0))


def draw_picture(width, height, layers, outline=None):
    """RGBA rows (bytes) of a width x height picture. `layers` back to front: (distance fn,
    colour), the colour an (r, g, b) or a function of (x, y) giving one; `outline` (colour,
    width) draws a border that far around the whole silhouette."""
    rows = []
    for py in range(height):
        row = bytearray()
        y = py + 0.5
        for px in range(width):
            x = px + 0.5
            r = g = b = a = 0.0
            if outline:
                nearest = min(f(x, y) for f, _ in layers)
                cover = max(0.0, min(1.0, 0.5 - (nearest - outline[1])))
                if cover > 0.0:
                    r, g, b = outline[0]
                    a = cover
            for f, colour in layers:
                c = max(0.0, min(1.0, 0.5 - f(x, y)))
                if c <= 0.0:
                    continue
                cr, cg, cb = colour(x, y) if callable(colour) else colour
                r = cr * c + r * (1 - c)
                g = cg * c + g * (1 - c)
                b = cb * c + b * (1 - c)
                a = c + a * (1 - c)
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG of `rows` (each width*4 bytes, top row first)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# `shapes_for(i, SIZE)`, when given, draws skin i (the gun models' side views).
def write_sprites(shapes_for=None):
    folder = os.path.join(ROOT, "sprites")
    os.makedirs(folder, exist_ok=True)
    for i, (name, colours) in enumerate(zip(gun_skin_names(), GUN_SKINS)):
        shapes = shapes_for(i, SIZE) if shapes_for else None
        data = png_bytes(SIZE, SIZE, gun_picture(*colours, shapes=shapes))
        path = os.path.join(folder, name + ".png")
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
