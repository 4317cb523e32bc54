#!/usr/bin/env python3
"""Draws the program's icon and writes res/quillbay.ico: a page with a folded corner holding a
picture of a bay under the sun, at 16, 24, 32 and 48 pixels, each at 8 and 32 bits per pixel.

Only the standard library is used. Run it again after changing the drawing and commit both files:
    python3 res/make_icon.py res/quillbay.ico
"""
import math
import struct
import sys

SIZES = (16, 24, 32, 48)
SAMPLES = 6  # per pixel and axis, for smooth edges in the 32-bit images

PAGE_UNSNAPPED = (0.14, 0.03, 0.86, 0.97)  # left, top, right, bottom
FOLD_UNSNAPPED = 0.24
PICTURE_UNSNAPPED = (0.25, 0.24, 0.75, 0.64)
PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM = PAGE_UNSNAPPED
FOLD = FOLD_UNSNAPPED
PICTURE = PICTURE_UNSNAPPED
TEXT_LINES = []

WHITE = (255, 255, 255)
OUTLINE = (70, 76, 88)
FOLD_FACE = (214, 220, 230)
SKY_TOP, SKY_LOW = (74, 144, 226), (160, 205, 245)
SUN = (255, 196, 36)
WATER, WATER_DEEP = (24, 128, 170), (14, 84, 128)
HILL = (56, 150, 80)
TEXT_LINE = (150, 158, 170)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def on_page(x, y):
    """'out', 'fold' or 'page' for a point, with the corner folded at the top right."""
    if not (PAGE_LEFT <= x <= PAGE_RIGHT and PAGE_TOP <= y <= PAGE_BOTTOM):
        return 'out'
    cx, cy = PAGE_RIGHT - FOLD, PAGE_TOP + FOLD
    if x > cx and y < cy:
        return 'out' if (x - cx) > (y - PAGE_TOP) else 'fold'
    return 'page'


def picture_colour(x, y, px):
    left, top, right, bottom = PICTURE
    t = (y - top) / (bottom - top)
    water_line = top + (bottom - top) * 0.62 + 0.025 * math.sin((x - left) * 14.0)
    hill = top + (bottom - top) * (0.42 + 2.2 * (x - left - 0.05) ** 2)
    if y > water_line:
        return mix(WATER, WATER_DEEP, (y - water_line) / (bottom - water_line + 1e-9))
    if x < left + 0.24 and y > hill:
        return HILL
    sun_x, sun_y, sun_r = left + (right - left) * 0.7, top + (bottom - top) * 0.3, 0.075
    if (x - sun_x) ** 2 + (y - sun_y) ** 2 <= sun_r ** 2:
        return SUN
    return mix(SKY_TOP, SKY_LOW, t)


def sample(x, y, px):
    """RGBA of one sample point; px is the size of one pixel in drawing units."""
    where = on_page(x, y)
    if where == 'out':
        # The fold's diagonal edge gets an outline too.
        cx = PAGE_RIGHT - FOLD
        if PAGE_LEFT <= x <= PAGE_RIGHT and PAGE_TOP <= y <= PAGE_BOTTOM and x > cx:
            if abs((x - cx) - (y - PAGE_TOP)) <= px * 0.75:
                return OUTLINE + (255,)
        return (0, 0, 0, 0)
    near_edge = (x - PAGE_LEFT < px or PAGE_RIGHT - x < px or y - PAGE_TOP < px or PAGE_BOTTOM - y < px)
    if where == 'fold':
        cx, cy = PAGE_RIGHT - FOLD, PAGE_TOP + FOLD
        if abs((x - cx) - (y - PAGE_TOP)) <= px * 0.75 or cy - y < px or x - cx < px:
            return OUTLINE + (255,)
        return FOLD_FACE + (255,)
    if near_edge:
        return OUTLINE + (255,)
    left, top, right, bottom = PICTURE
    if left <= x <= right and top <= y <= bottom:
        if x - left < px or right - x < px or y - top < px or bottom - y < px:
            return OUTLINE + (255,)
        return picture_colour(x, y, px) + (255,)
    for line_top, line_bottom, line_right in TEXT_LINES:
        if line_top <= y < line_bottom and left + px <= x < line_right:
            return TEXT_LINE + (255,)
    return WHITE + (255,)


def snap_to_pixels(size):
    """Puts the page's and the picture's edges on pixel edges, so outlines stay one pixel sharp."""
    global PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM, FOLD, PICTURE
    snap = lambda v: round(v * size) / size
    PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM = (snap(v) for v in PAGE_UNSNAPPED)
    FOLD = snap(FOLD_UNSNAPPED)
    PICTURE = tuple(snap(v) for v in PICTURE_UNSNAPPED)
    # Lines of text under the picture, whole pixels thick with at least one blank pixel between.
    global TEXT_LINES
    thick = max(1, round(0.035 * size)) / size
    gap = max(2 / size, snap(0.08))
    TEXT_LINES = []
    top = PICTURE[3] + gap
    for right in (PICTURE[2] - 1 / size, PICTURE[2] - 1 / size, snap(0.58)):
        if top + thick > PAGE_BOTTOM - 2 / size:
            break
        TEXT_LINES.append((top, top + thick, right))
        top += gap


def render(size):
    """Rows top to bottom of (r, g, b, a) tuples."""
    snap_to_pixels(size)
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) * px
                    y = (j + (sj + 0.5) / SAMPLES) * px
                    r, g, b, a = sample(x, y, px)
                    w = a / 255.0
                    acc[0] += r * w
                    acc[1] += g * w
                    acc[2] += b * w
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                cover = alpha / 255.0 * n
                row.append(tuple(int(round(acc[k] / cover)) for k in range(3)) + (int(round(alpha)),))
        rows.append(row)
    return rows


def palette_256():
    """A 6x6x6 colour cube, 24 greys and the program's own colours: 256 entries."""
    colours = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    colours += [(int(i * 255 / 25), ) * 3 for i in range(1, 25)]
    own = [WHITE, OUTLINE, FOLD_FACE, SKY_TOP, SKY_LOW, SUN, WATER, WATER_DEEP, HILL, TEXT_LINE,
           mix(SKY_TOP, SKY_LOW, 0.33), mix(SKY_TOP, SKY_LOW, 0.66), mix(WATER, WATER_DEEP, 0.5),
           (120, 170, 200), (190, 200, 215), (100, 110, 125)]
    colours += [tuple(int(round(c)) for c in colour) for colour in own]
    return colours[:256] + [(0, 0, 0)] * (256 - len(colours[:256]))


def nearest(palette, colour, cache):
    if colour not in cache:
        cache[colour] = min(range(len(palette)),
                            key=lambda k: sum((palette[k][c] - colour[c]) ** 2 for c in range(3)))
    return cache[colour]


def and_mask(rows, size):
    """The 1-bit mask, bottom row first, rows padded to 4 bytes: 1 where the pixel is transparent."""
    stride = ((size + 31) // 32) * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for i, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[i // 8] |= 0x80 >> (i % 8)
        data += line
    return bytes(data)


def bitmap_header(size, bits, colours_used):
    return struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours_used, 0)


def image_32(rows, size):
    data = bytearray(bitmap_header(size, 32, 0))
    for row in reversed(rows):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    return bytes(data + and_mask(rows, size))


def image_8(rows, size):
    palette = palette_256()
    data = bytearray(bitmap_header(size, 8, 256))
    for r, g, b in palette:
        data += bytes((b, g, r, 0))
    stride = (size + 3) // 4 * 4
    cache = {}
    for row in reversed(rows):
        line = bytearray(stride)
        for i, (r, g, b, a) in enumerate(row):
            # Edge pixels have no partial transparency at 8 bits: blend them onto the window face.
            t = a / 255.0
            flat = tuple(int(round(c * t + 240 * (1 - t))) for c in (r, g, b))
            line[i] = nearest(palette, flat, cache) if a >= 128 else 0
        data += line
    return bytes(data + and_mask(rows, size))


def write_icon(path):
    images = []
    for bits in (8, 32):
        for size in SIZES:
            rows = render(size)
            images.append((size, bits, image_8(rows, size) if bits == 8 else image_32(rows, size)))
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for size, bits, data in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as out:
        out.write(header + entries + b''.join(data for _, _, data in images))


if __name__ == '__main__':
    write_icon(sys.argv[1] if len(sys.argv) > 1 else 'quillbay.ico')
