#!/usr/bin/env python3
"""Draws the UI's shapes and icons into assets/resources/ui/ as RGBA PNG files, with the slicing of
each shape in a .sprite.json beside it.

Shapes are white, or white and grey, so that an image's colour tints them: one button style, one
panel, one field, one track and knob for sliders and toggles, and a few icons; and the screens' sky. Edges are
anti-aliased by 4 x 4 supersampling of each shape's signed distance. Standard library only, and
deterministic.

    python3 tools/pictures/make_ui_sprites.py [--out DIR]
"""

import argparse
import json
import math
import os
import struct
import zlib

SAMPLES = 4  # per axis, per pixel


def png(path, width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) bytes."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rounded_box(x, y, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred at (cx, cy), half size (hw, hh)."""
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment(x, y, ax, ay, bx, by):
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t)


def draw(width, height, shade):
    """shade(x, y) -> (grey 0..1, coverage 0..1) at a point in pixels, y down."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            grey = 0.0
            cover = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    g, c = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    grey += g * c
                    cover += c
            n = SAMPLES * SAMPLES
            a = cover / n
            v = grey / cover if cover > 0 else 1.0
            row.append((round(255 * v), round(255 * v), round(255 * v), round(255 * a)))
        rows.append(row)
    return rows


def inside(d):
    return 1.0 if d <= 0.0 else 0.0


def button(x, y):
    # A pill with a darker lip under it, as if it stood off the screen.
    w, h, r, lip = 96, 96, 36, 8
    face = rounded_box(x, y, w / 2, (h - lip) / 2, w / 2 - 1, (h - lip) / 2 - 1, r)
    base = rounded_box(x, y, w / 2, h / 2 + 0.5, w / 2 - 1, h / 2 - 1.5, r)
    if face <= 0:
        # A soft highlight toward the top.
        return 1.0 - 0.06 * (y / (h - lip)), 1.0
    return 0.72, inside(base)


def panel(x, y):
    return 1.0, inside(rounded_box(x, y, 48, 48, 47, 47, 32))


def field(x, y):
    d = rounded_box(x, y, 32, 32, 31, 31, 20)
    return (0.78 if d > -3 else 1.0), inside(d)


def track(x, y):
    return 1.0, inside(rounded_box(x, y, 24, 12, 23, 11, 11))


def knob(x, y):
    d = math.hypot(x - 32, y - 32) - 30
    return (0.8 if d > -4 else 1.0), inside(d)


def check(x, y):
    d = min(segment(x, y, 14, 34, 27, 47), segment(x, y, 27, 47, 51, 19)) - 6
    return 1.0, inside(d)


def play(x, y):
    # A triangle with rounded corners: the distance to its inset sides, less the rounding.
    ax, ay, bx, by, cx, cy = 22, 16, 22, 48, 48, 32
    def side(px, py, qx, qy):
        nx, ny = qy - py, px - qx
        n = math.hypot(nx, ny)
        return ((x - px) * nx + (y - py) * ny) / n
    d = max(-side(ax, ay, bx, by), -side(bx, by, cx, cy), -side(cx, cy, ax, ay))
    return 1.0, inside(d - 2)


def sound(x, y):
    box = rounded_box(x, y, 18, 32, 6, 8, 2)
    cone = max(-(x - 18), x - 34, abs(y - 32) - (6 + (x - 18) * 0.8))
    wave1 = abs(math.hypot(x - 30, y - 32) - 12) - 2.5 if x > 38 else 99
    wave2 = abs(math.hypot(x - 30, y - 32) - 21) - 2.5 if x > 44 else 99
    return 1.0, inside(min(box, cone, wave1, wave2))


def sky(x, y):
    # Deep blue at the top to a pale haze at the bottom, eased (grey carries the blend; see COLOURED).
    t = y / 256.0
    return t * t * (3 - 2 * t), 1.0


def pause(x, y):
    return 1.0, inside(min(rounded_box(x, y, 23, 32, 6, 18, 3), rounded_box(x, y, 41, 32, 6, 18, 3)))


def triangle(x, y, a, b, c):
    """Signed distance (inside negative, exact along the sides) to the triangle a, b, c."""
    def sides(px_, py_, flip):
        d = -1e9
        for (px, py), (qx, qy) in ((a, b), (b, c), (c, a)):
            nx, ny = (qy - py) * flip, (px - qx) * flip
            d = max(d, ((px_ - px) * nx + (py_ - py) * ny) / math.hypot(nx, ny))
        return d
    centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3)
    flip = 1 if sides(centre[0], centre[1], 1) < 0 else -1
    return sides(x, y, flip)


def restart(x, y):
    # A ring open at the top, its end an arrowhead pointing on round.
    angle = math.degrees(math.atan2(32 - y, x - 32)) % 360
    ring = abs(math.hypot(x - 32, y - 32) - 17) - 4 if not (60 < angle < 100) else 99
    head = triangle(x, y, (28, 5), (28, 25), (42, 15))
    return 1.0, inside(min(ring, head))


def gear(x, y):
    r = math.hypot(x - 32, y - 32)
    teeth = 19 + (7 if math.cos(8 * math.atan2(y - 32, x - 32)) > -0.1 else 0)
    return 1.0, inside(max(r - teeth, 8 - r))


def home(x, y):
    roof = triangle(x, y, (32, 8), (8, 30), (56, 30))
    walls = rounded_box(x, y, 32, 41, 15, 13, 2)
    door = rounded_box(x, y, 32, 47, 5, 8, 1)
    return 1.0, inside(max(min(roof, walls), -door))


def back(x, y):
    d = min(segment(x, y, 16, 32, 48, 32), segment(x, y, 16, 32, 30, 18), segment(x, y, 16, 32, 30, 46)) - 5
    return 1.0, inside(d)


def trophy(x, y):
    bowl = max(math.hypot(x - 32, y - 12) - 16, 12 - y)
    rim = rounded_box(x, y, 32, 12, 17, 3, 1.5)
    handles = min(abs(math.hypot(x - 15, y - 19) - 6) - 2.5 if x < 17 else 99,
                  abs(math.hypot(x - 49, y - 19) - 6) - 2.5 if x > 47 else 99)
    stem = rounded_box(x, y, 32, 37, 3, 7, 1)
    base = rounded_box(x, y, 32, 48, 12, 4, 2)
    return 1.0, inside(min(bowl, rim, handles, stem, base))


# Pictures drawn in colour: grey 0..1 blends from the first colour to the second.
COLOURED = {"sky": ((0.25, 0.46, 0.71), (0.68, 0.83, 0.93))}

SHAPES = {
    # name: (width, height, shader, border (left, bottom, right, top) or None)
    "button": (96, 96, button, (40, 48, 40, 40)),
    "panel": (96, 96, panel, (36, 36, 36, 36)),
    "field": (64, 64, field, (24, 24, 24, 24)),
    "track": (48, 24, track, (12, 11, 12, 11)),
    "knob": (64, 64, knob, None),
    "check": (64, 64, check, None),
    "icon_play": (64, 64, play, None),
    "icon_sound": (64, 64, sound, None),
    "icon_pause": (64, 64, pause, None),
    "icon_restart": (64, 64, restart, None),
    "icon_settings": (64, 64, gear, None),
    "icon_home": (64, 64, home, None),
    "icon_back": (64, 64, back, None),
    "icon_trophy": (64, 64, trophy, None),
    "sky": (4, 256, sky, None),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "resources", "ui"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, (w, h, shade, border) in SHAPES.items():
        rows = draw(w, h, shade)
        if name in COLOURED:
            a, b = COLOURED[name]
            rows = [[tuple(round(255 * (a[c] + (b[c] - a[c]) * p[0] / 255.0)) for c in range(3)) + (p[3],) for p in row]
                    for row in rows]
        png(os.path.join(args.out, name + ".png"), w, h, rows)
        if border:
            with open(os.path.join(args.out, name + ".sprite.json"), "w") as f:
                json.dump({"texture": "ui/" + name, "border": list(border)}, f)
                f.write("\n")
        print(name)


if __name__ == "__main__":
    main()
