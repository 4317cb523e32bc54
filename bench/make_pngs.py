#!/usr/bin/python3
"""Draws the PNG benchmark's pictures, the same ones every time (each from its own seed).

    make_pngs.py screenshots FOLDER COUNT     1920 x 1080 RGB, not interlaced, no alpha: a window with
                                              flat areas, lines of text, a gradient and a photo
    make_pngs.py photos FOLDER COUNT W H      photo-like RGBA: a subject cut out with a soft edge
    make_pngs.py huge FILE SIDE               SIDE x SIDE grey with alpha, written row by row: never
                                              held whole, so it costs little memory to make
"""
import struct
import sys
import zlib

import numpy
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def smooth_field(rng, width, height, channels, cells):
    """Random values on a coarse grid of cells, enlarged smoothly: light and colour over a scene."""
    coarse = rng.integers(0, 256, (cells[1], cells[0], channels), dtype=numpy.uint8)
    mode = "RGB" if channels == 3 else "L"
    image = Image.fromarray(coarse if channels == 3 else coarse[:, :, 0], mode)
    return numpy.asarray(image.resize((width, height), Image.BICUBIC), dtype=numpy.float32)


def photo_pixels(rng, width, height):
    """A scene's light at a few scales in muted colours, as a camera sees it, and its sensor noise."""
    light = smooth_field(rng, width, height, 1, (4, 3)) * 0.5
    light += smooth_field(rng, width, height, 1, (max(2, width // 100), max(2, height // 100))) * 0.3
    light += smooth_field(rng, width, height, 1, (max(2, width // 16), max(2, height // 16))) * 0.2
    tint = smooth_field(rng, width, height, 3, (3, 3)) - 128.0
    scene = light[:, :, None] + tint * 0.35
    scene += rng.normal(0.0, 2.5, (height, width, 3)).astype(numpy.float32)
    return numpy.clip(scene, 0, 255).astype(numpy.uint8)


def words(rng, count):
    letters = "abcdefghijklmnopqrstuvwxyz"
    return " ".join("".join(letters[i] for i in rng.integers(0, 26, rng.integers(2, 10))) for _ in range(count))


def screenshot(seed):
    """A window as a screen shows it: title bar, toolbar, a side list, a page of text with a banner
    and a photo in it, a task bar."""
    rng = numpy.random.default_rng(seed)
    width, height = 1920, 1080
    image = Image.new("RGB", (width, height), (236, 236, 236))
    draw = ImageDraw.Draw(image)
    text = ImageFont.truetype(FONT, 15)
    small = ImageFont.truetype(FONT, 13)
    heading = ImageFont.truetype(BOLD, 26)
    accent = tuple(int(v) for v in rng.integers(40, 200, 3))

    draw.rectangle((0, 0, width, 34), fill=accent)
    draw.text((14, 8), "Document %d - Editor" % seed, font=text, fill=(255, 255, 255))
    draw.rectangle((0, 34, width, 80), fill=(248, 248, 248))
    for i in range(18):
        x = 14 + i * 44
        colour = tuple(int(v) for v in rng.integers(60, 220, 3))
        draw.rounded_rectangle((x, 44, x + 30, 72), radius=5, fill=colour)
    side = int(rng.integers(240, 320))
    draw.rectangle((0, 80, side, height - 40), fill=(225, 230, 238))
    for i in range(36):
        y = 92 + i * 26
        if i == 5:
            draw.rectangle((0, y - 4, side, y + 20), fill=(200, 214, 236))
        draw.text((18, y), words(rng, 2)[:28], font=small, fill=(30, 30, 40))

    left = side + 40
    draw.rectangle((left, 96, width - 40, height - 56), fill=(255, 255, 255))
    banner = numpy.zeros((110, width - 80 - left, 3), dtype=numpy.uint8)
    ramp = numpy.linspace(0.0, 1.0, banner.shape[1], dtype=numpy.float32)[None, :, None]
    other = numpy.array([250, 250, 250], dtype=numpy.float32)
    banner[:] = (numpy.array(accent, dtype=numpy.float32) * (1 - ramp) + other * ramp).astype(numpy.uint8)
    image.paste(Image.fromarray(banner), (left + 20, 116))
    draw.text((left + 40, 150), words(rng, 4).title(), font=heading, fill=(255, 255, 255))

    photo_w, photo_h = int(rng.integers(480, 720)), int(rng.integers(320, 480))
    photo_x = width - 80 - photo_w
    image.paste(Image.fromarray(photo_pixels(rng, photo_w, photo_h)), (photo_x, 250))
    y = 250
    while y < height - 90:
        right = photo_x - 30 if y < 250 + photo_h + 10 else width - 80
        line = words(rng, 30)
        while draw.textlength(line, font=text) > right - left - 40:
            line = line.rsplit(" ", 1)[0]
        draw.text((left + 40, y), line, font=text, fill=(20, 20, 20))
        y += 24 if rng.random() > 0.12 else 44

    draw.rectangle((0, height - 40, width, height), fill=(32, 36, 44))
    for i in range(10):
        draw.rectangle((60 + i * 52, height - 34, 96 + i * 52, height - 6), fill=(70 + 10 * i, 90, 130))
    draw.text((width - 90, height - 29), "%02d:%02d" % (seed % 24, seed * 7 % 60), font=small, fill=(240, 240, 240))
    return image


def cut_out_photo(seed, width, height):
    """A photo whose subject is cut out: opaque inside an ellipse, clear outside, with a soft edge
    some pixels wide, as a cut-out tool leaves it."""
    rng = numpy.random.default_rng(seed)
    rgb = photo_pixels(rng, width, height)
    mask = Image.new("L", (width, height), 0)
    rx, ry = width * rng.uniform(0.3, 0.45), height * rng.uniform(0.3, 0.45)
    cx, cy = width / 2 + rng.uniform(-0.05, 0.05) * width, height / 2 + rng.uniform(-0.05, 0.05) * height
    ImageDraw.Draw(mask).ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(max(2, width // 300)))
    return Image.fromarray(numpy.dstack((rgb, numpy.asarray(mask))), "RGBA")


def chunk(out, kind, data):
    out.write(struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data)))


def huge(path, side):
    """Grey with alpha, row by row into one zlib stream: a soft-edged disc over a smooth pattern."""
    xs = numpy.arange(side, dtype=numpy.int64)
    centre, radius, edge = side / 2, side * 0.45, side / 100
    compressor = zlib.compressobj(6)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        chunk(out, b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 4, 0, 0, 0))
        row = numpy.empty(1 + 2 * side, dtype=numpy.uint8)
        row[0] = 0
        pending = []
        for y in range(side):
            row[1::2] = ((xs * 3 + y) // 7 + (xs * y) // (side * 9)) % 256
            distance = numpy.hypot(xs - centre, y - centre)
            row[2::2] = numpy.clip((radius - distance) / edge * 255, 0, 255).astype(numpy.uint8)
            pending.append(compressor.compress(row.tobytes()))
            if sum(len(p) for p in pending) >= 1 << 20 or y == side - 1:
                if y == side - 1:
                    pending.append(compressor.flush())
                chunk(out, b"IDAT", b"".join(pending))
                pending = []
        chunk(out, b"IEND", b"")


def main():
    kind = sys.argv[1]
    if kind == "screenshots":
        folder, count = sys.argv[2], int(sys.argv[3])
        for i in range(count):
            screenshot(i).save("%s/screen-%03d.png" % (folder, i))
    elif kind == "photos":
        folder, count, width, height = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        for i in range(count):
            cut_out_photo(1000 + i, width, height).save("%s/photo-%03d.png" % (folder, i))
    elif kind == "huge":
        huge(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
