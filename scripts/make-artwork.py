#!/usr/bin/env python3
"""Draws the installer's artwork from the descriptions below and writes it
into src/installer/art/ (Python 3 standard library only):

  Banner.bmp       the installer's banner: 400 x 50, 24 bits, bottom-up,
                   the toolset's name in glowing green letters on white
  ViewerIcon.ico   the class viewer's toolbar icon: a class tree on a dark
                   tile, nine images (4, 8 and 32 bits, the 256 one as PNG)
  Installer.ico    the installer's program icon: an arrow into a tray

The output is the same on every run; the generated files are committed, so
the build does not need Python. Run: scripts/make-artwork.py [OUT-DIR]
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# The source pictures.
#
# Letters are strokes: polylines in units of the capital height (baseline at
# y = 0, y upwards). An arc is (cx, cy, rx, ry, from-degrees, to-degrees).

X_HEIGHT = 0.62


def arc(cx, cy, rx, ry, start, end, steps=40):
    pts = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


GLYPHS = {
    # letter: (advance width, [polyline, ...])
    "Q": (0.84, [arc(0.42, 0.5, 0.42, 0.5, 0, 360, 64), [(0.52, 0.22), (0.9, -0.12)]]),
    "u": (0.46, [[(0.0, X_HEIGHT), (0.0, 0.22)] + arc(0.23, 0.22, 0.23, 0.22, 180, 360, 20)
                 + [(0.46, X_HEIGHT)], [(0.46, X_HEIGHT), (0.46, 0.0)]]),
    "o": (0.52, [arc(0.26, 0.31, 0.26, 0.31, 0, 360, 48)]),
    "r": (0.32, [[(0.0, 0.0), (0.0, X_HEIGHT)], arc(0.3, 0.3, 0.3, 0.3, 180, 100, 14)]),
    "b": (0.52, [[(0.0, 0.0), (0.0, 1.0)], arc(0.26, 0.31, 0.26, 0.31, 0, 360, 48)]),
    "e": (0.52, [[(0.0, 0.31), (0.52, 0.31)] + arc(0.26, 0.31, 0.26, 0.31, 0, 315, 44)]),
    "l": (0.0, [[(0.0, 0.0), (0.0, 1.0)]]),
    "i": (0.0, [[(0.0, 0.0), (0.0, X_HEIGHT)], [(0.0, 0.86), (0.0, 0.86)]]),
    "x": (0.46, [[(0.0, 0.0), (0.46, X_HEIGHT)], [(0.0, X_HEIGHT), (0.46, 0.0)]]),
}

BANNER = {
    "size": (400, 50),
    "text": "Quorbelix",
    "cap_height": 34.0,      # pixels
    "x_stretch": 1.25,       # letters wider than drawn
    "gap": 0.26,             # between letters, in units
    "stroke": 4.2,           # pixels
    "glow_radius": 7.0,      # pixels
    "letter": (0, 150, 60),
    "glow": (70, 235, 110),
    "background": (255, 255, 255),
}

# Icons are layers of shapes in unit coordinates (0..1, y downwards), drawn
# in order: ("rrect", x0, y0, x1, y1, radius, top colour, bottom colour),
# ("rect", x0, y0, x1, y1, colour), ("line", x0, y0, x1, y1, width, colour),
# ("poly", [(x, y), ...], colour). Colours are (r, g, b).

TILE_TOP = (28, 112, 88)
TILE_BOTTOM = (10, 58, 48)
GREEN = (96, 236, 128)
PALE = (236, 250, 240)

VIEWER_ICON = [
    ("rrect", 0.04, 0.04, 0.96, 0.96, 0.18, TILE_TOP, TILE_BOTTOM),
    ("line", 0.30, 0.30, 0.30, 0.77, 0.07, PALE),
    ("line", 0.30, 0.555, 0.50, 0.555, 0.07, PALE),
    ("line", 0.30, 0.765, 0.50, 0.765, 0.07, PALE),
    ("rrect", 0.14, 0.14, 0.52, 0.34, 0.05, GREEN, GREEN),
    ("rrect", 0.44, 0.47, 0.86, 0.64, 0.05, PALE, PALE),
    ("rrect", 0.44, 0.68, 0.86, 0.85, 0.05, PALE, PALE),
]

INSTALLER_ICON = [
    ("rrect", 0.04, 0.04, 0.96, 0.96, 0.18, TILE_TOP, TILE_BOTTOM),
    ("rect", 0.41, 0.12, 0.59, 0.46, GREEN),
    ("poly", [(0.22, 0.44), (0.78, 0.44), (0.50, 0.72)], GREEN),
    ("line", 0.20, 0.62, 0.20, 0.84, 0.08, PALE),
    ("line", 0.80, 0.62, 0.80, 0.84, 0.08, PALE),
    ("line", 0.20, 0.84, 0.80, 0.84, 0.08, PALE),
]

# (size, bits per pixel); a 256 image is stored as PNG.
VIEWER_IMAGES = [(32, 4), (16, 4), (48, 8), (32, 8), (16, 8), (256, 32), (48, 32), (32, 32), (16, 32)]
INSTALLER_IMAGES = [(256, 32), (48, 32), (32, 32), (16, 32)]

# ---------------------------------------------------------------------------
# Drawing.


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp(((px - ax) * dx + (py - ay) * dy) / length2)
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def draw_banner(banner):
    width, height = banner["size"]
    scale = banner["cap_height"]
    stretch = banner["x_stretch"]
    text = banner["text"]
    # Lay the letters out in units, then centre them.
    advance_total = sum(GLYPHS[c][0] for c in text) + banner["gap"] * (len(text) - 1)
    left = (width - advance_total * scale * stretch) / 2.0
    baseline = height / 2.0 + scale / 2.0
    segments = []  # (x-min, x-max, ax, ay, bx, by) in pixels
    x = 0.0
    for c in text:
        advance, lines = GLYPHS[c]
        for line in lines:
            pts = [(left + (x + px) * scale * stretch, baseline - py * scale) for px, py in line]
            if len(pts) == 2 and pts[0] == pts[1]:
                pts = [pts[0], pts[1]]
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                segments.append((min(ax, bx), max(ax, bx), ax, ay, bx, by))
        x += advance + banner["gap"]
    half = banner["stroke"] / 2.0
    reach = half + banner["glow_radius"] * 3.0
    pixels = []
    for row in range(height):
        line = []
        py = row + 0.5
        for col in range(width):
            px = col + 0.5
            d = 1e9
            for x0, x1, ax, ay, bx, by in segments:
                if px < x0 - reach or px > x1 + reach:
                    continue
                d = min(d, segment_distance(px, py, ax, ay, bx, by))
            colour = banner["background"]
            outside = max(0.0, d - half)
            glow = 0.85 * math.exp(-(outside / banner["glow_radius"]) ** 2)
            colour = mix(colour, banner["glow"], glow)
            cover = clamp(half + 0.5 - d)
            colour = mix(colour, banner["letter"], cover)
            line.append(tuple(int(round(v)) for v in colour))
        pixels.append(line)
    return pixels


def shape_sample(shape, u, v):
    """Colour and coverage (0 or 1) of one shape at a sample point."""
    kind = shape[0]
    if kind == "rrect":
        _, x0, y0, x1, y1, r, top, bottom = shape
        if u < x0 or u > x1 or v < y0 or v > y1:
            return None
        cx = clamp(u, x0 + r, x1 - r)
        cy = clamp(v, y0 + r, y1 - r)
        if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
            return None
        return mix(top, bottom, clamp((v - y0) / (y1 - y0)))
    if kind == "rect":
        _, x0, y0, x1, y1, colour = shape
        return colour if x0 <= u <= x1 and y0 <= v <= y1 else None
    if kind == "line":
        _, ax, ay, bx, by, w, colour = shape
        return colour if segment_distance(u, v, ax, ay, bx, by) <= w / 2.0 else None
    if kind == "poly":
        _, pts, colour = shape
        inside = False
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return colour if inside else None
    raise ValueError(kind)


def draw_icon(shapes, size):
    """RGBA rows, top-down, each channel 0..255; supersampled."""
    n = 4 if size <= 64 else 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    u = (x + (sx + 0.5) / n) / size
                    v = (y + (sy + 0.5) / n) / size
                    colour = None
                    for shape in shapes:
                        c = shape_sample(shape, u, v)
                        if c is not None:
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            cover = acc[3] / (n * n)
            if acc[3] > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(c)) for c in rgb) + (int(round(cover * 255)),))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# File formats.


def bmp_file(pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def png_file(rows):
    size = len(rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette_256():
    """The 6 x 6 x 6 colour cube and a ramp over the tile's gradient."""
    colours = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    colours += [tuple(int(round(c)) for c in mix(TILE_TOP, TILE_BOTTOM, i / 37.0)) for i in range(38)]
    colours += [GREEN, PALE]
    return colours


# The 16-colour images are drawn flat in colours of the standard palette.
FLAT_16 = {TILE_TOP: (0, 128, 0), TILE_BOTTOM: (0, 128, 0), GREEN: (0, 255, 0), PALE: (255, 255, 255)}


def flat_shapes(shapes):
    return [tuple(FLAT_16.get(part, part) if isinstance(part, tuple) and len(part) == 3
                  and all(isinstance(c, int) for c in part) else part for part in shape)
            for shape in shapes]


def nearest(palette, rgb):
    best, best_d = 0, None
    for i, (r, g, b) in enumerate(palette):
        d = (r - rgb[0]) ** 2 + (g - rgb[1]) ** 2 + (b - rgb[2]) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def row_bytes(bits, width):
    return ((bits * width + 31) // 32) * 4


def dib_image(rows, bits):
    """BITMAPINFOHEADER, palette, colour bits and AND mask, both bottom-up."""
    size = len(rows)
    palette = {4: VGA16, 8: palette_256()}.get(bits, [])
    colour = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 32:
            for r, g, b, a in row:
                line += bytes((b, g, r, a))
        else:
            indices = [nearest(palette, p) if p[3] >= 128 else 0 for p in row]
            if bits == 8:
                line += bytes(indices)
            else:
                for i in range(0, size, 2):
                    line.append((indices[i] << 4) | (indices[i + 1] if i + 1 < size else 0))
        line += b"\0" * (row_bytes(bits, size) - len(line))
        colour += line
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(row_bytes(1, size))
        for x, p in enumerate(row):
            if p[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(colour) + len(mask),
                         0, 0, len(palette) if palette else 0, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + bytes(colour) + bytes(mask)


def ico_file(shapes, images):
    drawn = {}
    blobs = []
    for size, bits in images:
        flat = bits == 4
        if (size, flat) not in drawn:
            drawn[(size, flat)] = draw_icon(flat_shapes(shapes) if flat else shapes, size)
        rows = drawn[(size, flat)]
        blob = png_file(rows) if size == 256 else dib_image(rows, bits)
        blobs.append((size, bits, blob))
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for size, bits, blob in blobs:
        side = 0 if size == 256 else size
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    for _, _, blob in blobs:
        out += blob
    return bytes(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "installer", "art")
    os.makedirs(out_dir, exist_ok=True)
    files = {
        "Banner.bmp": bmp_file(draw_banner(BANNER)),
        "ViewerIcon.ico": ico_file(VIEWER_ICON, VIEWER_IMAGES),
        "Installer.ico": ico_file(INSTALLER_ICON, INSTALLER_IMAGES),
    }
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
