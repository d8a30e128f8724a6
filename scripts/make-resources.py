#!/usr/bin/python3
"""Regenerates the application icon (.png, .ico) and the banner in app/resources.

Run by hand from anywhere:  /usr/bin/python3 scripts/make-resources.py [--check]
Needs Debian's python3-pil (hence /usr/bin/python3) and fonts-wqy-microhei.
The output is byte-for-byte the same on every run; each file is read back and checked.
--check also prints what ImageMagick's identify reports for the banner.
"""

import io
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "app" / "resources"

CJK_FONT = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")

# One palette for everything: deep teal, white, one orange accent.
TEAL_DARK = (9, 62, 77)
TEAL = (14, 99, 116)
TEAL_LIGHT = (33, 140, 158)
TEAL_LINE = (126, 178, 189)
MIST = (205, 230, 235)
WHITE = (255, 255, 255)
ORANGE = (242, 140, 40)

ICON_SIZE = 128  # the design size, and icon.png's
# The Windows icon's images: the shell's and the caption's sizes, the design size and the largest.
ICO_SIZES = (16, 24, 32, 48, 128, 256)
BANNER_SIZE = (532, 215)
# The window stretches the banner to this size, so the artwork is laid out in these proportions
# and squeezed into BANNER_SIZE; on screen it then shows undistorted.
BANNER_SHOWN = (384, 121)


# ---------------------------------------------------------------- helpers

def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def rgba(colour, alpha=255):
    return colour + (alpha,)


def vertical_gradient(size, top, bottom):
    im = Image.new("RGB", size)
    draw = ImageDraw.Draw(im)
    w, h = size
    for y in range(h):
        draw.line([(0, y), (w - 1, y)], fill=mix(top, bottom, y / max(h - 1, 1)))
    return im


def horizontal_gradient(size, left, right):
    im = Image.new("RGB", size)
    draw = ImageDraw.Draw(im)
    w, h = size
    for x in range(w):
        draw.line([(x, 0), (x, h - 1)], fill=mix(left, right, x / max(w - 1, 1)))
    return im


def layer(size):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    return im, ImageDraw.Draw(im)


def shadow(size, boxes, radius, blur, alpha):
    """A soft dark shadow under the given rounded boxes."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    for box in boxes:
        draw.rounded_rectangle(box, radius=radius, fill=alpha)
    shade = Image.new("RGBA", size, (4, 30, 38, 0))
    shade.putalpha(mask.filter(ImageFilter.GaussianBlur(blur)))
    return shade


def draw_sheet(draw, box, scale, fill, with_table):
    """A page; the front one carries a small table with the name cell in orange."""
    x0, y0, x1, y1 = box
    s = scale
    draw.rounded_rectangle(box, radius=4 * s, fill=fill)
    if not with_table:
        return
    # title line
    draw.rounded_rectangle((x0 + 8 * s, y0 + 8 * s, x0 + 34 * s, y0 + 12 * s),
                           radius=2 * s, fill=TEAL_LINE)
    # table: three rows, two columns
    tx0, tx1 = x0 + 7 * s, x1 - 7 * s
    rows = [y0 + 19 * s + i * 13 * s for i in range(4)]
    col = tx0 + 16 * s
    line = max(1, round(1.5 * s))
    for y in rows:
        draw.line([(tx0, y), (tx1, y)], fill=TEAL_LINE, width=line)
    for x in (tx0, col, tx1):
        draw.line([(x, rows[0]), (x, rows[-1])], fill=TEAL_LINE, width=line)
    # labels in the left column, the name written into the middle right cell
    for i in range(3):
        cy = (rows[i] + rows[i + 1]) // 2
        draw.rounded_rectangle((tx0 + 4 * s, cy - 1.5 * s, col - 4 * s, cy + 1.5 * s),
                               radius=1.5 * s, fill=MIST)
    cy = (rows[1] + rows[2]) // 2
    draw.rounded_rectangle((col + 4 * s, cy - 2.5 * s, tx1 - 5 * s, cy + 2.5 * s),
                           radius=2.5 * s, fill=ORANGE)
    # footer line
    draw.rounded_rectangle((x0 + 8 * s, y1 - 12 * s, x0 + 26 * s, y1 - 9 * s),
                           radius=1.5 * s, fill=MIST)


# ---------------------------------------------------------------- icon

def make_icon(pixels=ICON_SIZE):
    s = 8  # drawn large, then reduced for smooth edges
    size = (ICON_SIZE * s, ICON_SIZE * s)

    tile_box = (6 * s, 6 * s, 122 * s, 122 * s)
    tile_mask = Image.new("L", size, 0)
    ImageDraw.Draw(tile_mask).rounded_rectangle(tile_box, radius=26 * s, fill=255)
    tile = vertical_gradient(size, TEAL_LIGHT, TEAL_DARK).convert("RGBA")
    icon = Image.new("RGBA", size, rgba(TEAL_DARK, 0))
    icon.paste(tile, (0, 0), tile_mask)

    # three sheets stacked diagonally, the front one on the lower left
    w, h = 56, 72
    origins = [(47, 18), (38, 26), (29, 34)]
    boxes = [((x) * s, (y) * s, (x + w) * s, (y + h) * s) for x, y in origins]
    fills = [MIST, mix(MIST, WHITE, 0.5), WHITE]

    for i, (box, fill) in enumerate(zip(boxes, fills)):
        x0, y0, x1, y1 = box
        drop = shadow(size, [(x0 + 2 * s, y0 + 3 * s, x1 + 2 * s, y1 + 3 * s)],
                      4 * s, 3 * s, 110)
        icon = Image.alpha_composite(icon, drop)
        sheets, draw = layer(size)
        draw_sheet(draw, box, s, fill, with_table=(i == len(boxes) - 1))
        icon = Image.alpha_composite(icon, sheets)

    icon = icon.resize((pixels, pixels), Image.Resampling.LANCZOS)
    # fully transparent pixels carry the tile colour, so nothing dark fringes when scaled
    clear = Image.new("RGBA", icon.size, rgba(TEAL_DARK, 0))
    icon = Image.composite(icon, clear, icon.getchannel("A").point(lambda a: 255 if a else 0))
    return icon


def dib_bytes(im):
    """One 32-bit DIB image with its AND mask, as an icon file holds it."""
    w, h = im.size
    px = im.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):  # DIB rows run bottom-up
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def png_bytes(im):
    out = io.BytesIO()
    im.save(out, "PNG", optimize=True)
    return out.getvalue()


def ico_bytes(images):
    """An icon file with one 32-bit image per size, smallest first.

    Written by hand so the directory says planes=1 and every DIB has its mask, which every
    Windows version and every resource compiler accepts; the 256 px image is PNG-compressed,
    as Windows' own icons hold it (its directory entry says 0 for 256).
    """
    entries = bytearray()
    blobs = bytearray()
    offset = 6 + 16 * len(images)
    for im in images:
        w, h = im.size
        assert im.mode == "RGBA" and w == h <= 256
        blob = png_bytes(im) if w == 256 else dib_bytes(im)
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset + len(blobs))
        blobs += blob
    return struct.pack("<HHH", 0, 1, len(images)) + bytes(entries) + bytes(blobs)


def check_ico(path, expected):
    data = path.read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind, count) == (0, 1, len(expected)), (reserved, kind, count)
    sizes = []
    for i, im in enumerate(expected):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        assert (w, h, colours, planes, bpp) == (im.width, im.height, 0, 1, 32), (w, h, colours, planes, bpp)
        assert offset + length <= len(data)
        sizes.append(f"{w}x{h}")
    with Image.open(path) as back:
        assert sorted(back.info["sizes"]) == sorted((im.width, im.height) for im in expected)
        for im in expected:
            back.size = im.size
            assert back.convert("RGBA").tobytes() == im.tobytes(), im.size
    return f"{path.name}: {count} images, {', '.join(sizes)}, 32 bpp, {len(data)} bytes"


def check_png(path):
    with Image.open(path) as back:
        assert back.format == "PNG" and back.mode == "RGBA" and back.size == (128, 128)
    return f"{path.name}: PNG RGBA 128x128, {path.stat().st_size} bytes"


# ---------------------------------------------------------------- banner

def font(size):
    return ImageFont.truetype(str(CJK_FONT), size, index=0)


def draw_printer(draw, x, y, s):
    """A printer with a printed page rising out of it; x, y is its top left corner."""
    # the page, drawn first so the printer's body hides its lower end
    px0, py0, px1, py1 = x + 40 * s, y - 78 * s, x + 160 * s, y + 40 * s
    draw.rounded_rectangle((px0, py0, px1, py1), radius=5 * s, fill=rgba(WHITE))
    draw.rounded_rectangle((px0 + 14 * s, py0 + 14 * s, px0 + 60 * s, py0 + 21 * s),
                           radius=3 * s, fill=rgba(TEAL_LINE))
    rows = [py0 + 34 * s + i * 22 * s for i in range(4)]
    tx0, tx1, col = px0 + 12 * s, px1 - 12 * s, px0 + 44 * s
    line = round(2 * s)
    for ry in rows[:3]:
        draw.line([(tx0, ry), (tx1, ry)], fill=rgba(TEAL_LINE), width=line)
    for cx in (tx0, col, tx1):
        draw.line([(cx, rows[0]), (cx, rows[2] + 8 * s)], fill=rgba(TEAL_LINE), width=line)
    cy = (rows[0] + rows[1]) // 2
    draw.rounded_rectangle((col + 8 * s, cy - 4 * s, tx1 - 14 * s, cy + 4 * s),
                           radius=4 * s, fill=rgba(ORANGE))
    cy = (rows[1] + rows[2]) // 2
    draw.rounded_rectangle((tx0 + 6 * s, cy - 3 * s, col - 8 * s, cy + 3 * s),
                           radius=3 * s, fill=rgba(MIST))
    # body, paper slot and tray
    draw.rounded_rectangle((x, y, x + 200 * s, y + 92 * s), radius=16 * s,
                           fill=rgba(mix(WHITE, MIST, 0.35)))
    draw.rounded_rectangle((x + 30 * s, y + 8 * s, x + 170 * s, y + 16 * s),
                           radius=4 * s, fill=rgba(TEAL_DARK))
    draw.rounded_rectangle((x + 24 * s, y + 58 * s, x + 176 * s, y + 70 * s),
                           radius=6 * s, fill=rgba(TEAL))
    draw.ellipse((x + 166 * s, y + 28 * s, x + 180 * s, y + 42 * s), fill=rgba(ORANGE))
    draw.rounded_rectangle((x + 24 * s, y + 31 * s, x + 70 * s, y + 39 * s),
                           radius=4 * s, fill=rgba(MIST))


def make_banner():
    # layout canvas: three times the on-screen size, in its proportions
    s = 3
    W, H = BANNER_SHOWN[0] * s, BANNER_SHOWN[1] * s

    left = vertical_gradient((W, H), mix(TEAL, TEAL_DARK, 0.15), TEAL_DARK)
    right = vertical_gradient((W, H), TEAL_LIGHT, TEAL)
    ramp = horizontal_gradient((W, H), (0, 0, 0), WHITE).convert("L")
    banner = Image.composite(right, left, ramp).convert("RGBA")

    # large faint rings and floating sheets behind everything
    deco, draw = layer((W, H))
    for cx, cy, r, a in [(W - 120, -40, 260, 18), (W - 330, H + 60, 200, 14), (90, H + 130, 210, 12)]:
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), outline=rgba(WHITE, a), width=10)
    for x0, y0, w, h, a in [(700, 40, 70, 92, 30), (760, 210, 56, 74, 22),
                            (W - 70, 190, 60, 80, 26), (620, 250, 44, 58, 18)]:
        draw.rounded_rectangle((x0, y0, x0 + w, y0 + h), radius=8, fill=rgba(WHITE, a))
        draw.line([(x0 + 10, y0 + 22), (x0 + w - 12, y0 + 22)], fill=rgba(TEAL_DARK, a * 2), width=4)
        draw.line([(x0 + 10, y0 + 36), (x0 + w - 22, y0 + 36)], fill=rgba(TEAL_DARK, a * 2), width=4)
    banner = Image.alpha_composite(banner, deco)

    # the printer, resting on the right, with a shadow
    px, py, ps = 820, 166, 1.2
    banner = Image.alpha_composite(
        banner, shadow((W, H), [(px + 8, py + 16, px + 200 * ps + 8, py + 92 * ps + 16)],
                       20, 16, 120))
    art, draw = layer((W, H))
    draw_printer(draw, px, py, ps)
    banner = Image.alpha_composite(banner, art)

    # the words, left aligned and well inside the edges
    text, draw = layer((W, H))
    title_font, sub_font = font(100), font(46)
    margin = 84
    title_top = 74
    draw.text((margin, title_top), "批量打印", font=title_font, fill=rgba(WHITE), anchor="lt")
    title_box = draw.textbbox((margin, title_top), "批量打印", font=title_font, anchor="lt")
    bar_y = title_box[3] + 22
    draw.rounded_rectangle((margin + 4, bar_y, margin + 124, bar_y + 10), radius=5,
                           fill=rgba(ORANGE))
    x = margin + 2
    sub_top = bar_y + 34
    # the font's middle dot sits at Latin height; centre it on the Chinese glyphs instead
    ink = draw.textbbox((0, sub_top), "证书", font=sub_font, anchor="lt")
    dot = draw.textbbox((0, 0), "·", font=sub_font, anchor="lt")
    dot_top = (ink[1] + ink[3]) // 2 - (dot[1] + dot[3]) // 2
    for i, word in enumerate(["证书", "胸卡", "邀请函"]):
        if i:
            x += 16 - dot[0]
            draw.text((x, dot_top), "·", font=sub_font, fill=rgba(ORANGE), anchor="lt")
            x += dot[2] + 16
        draw.text((x, sub_top), word, font=sub_font, fill=rgba(MIST), anchor="lt")
        x = draw.textbbox((x, sub_top), word, font=sub_font, anchor="lt")[2]
    assert x < 600 and title_box[2] < 640, "text runs into the printer"
    assert draw.textbbox((margin, sub_top), "证书", font=sub_font, anchor="lt")[3] < H - 40
    banner = Image.alpha_composite(banner, text)

    return banner.convert("RGB").resize(BANNER_SIZE, Image.Resampling.LANCZOS)


def check_jpeg(path):
    with Image.open(path) as back:
        assert back.format == "JPEG" and back.mode == "RGB" and back.size == BANNER_SIZE
        assert back.info.get("progressive") == 1
        assert back.bits == 8
        sampling = [(h, v) for _, h, v, _ in back.layer]
        assert sampling == [(1, 1)] * 3, sampling
    return f"{path.name}: progressive JPEG {BANNER_SIZE[0]}x{BANNER_SIZE[1]}, 8-bit, 1x1 x3, " \
           f"{path.stat().st_size} bytes"


def identify(path):
    try:
        result = subprocess.run(["identify", "-verbose", str(path)], capture_output=True,
                                text=True, check=True)
    except FileNotFoundError:
        return "identify not found (package imagemagick)"
    keep = ("Geometry:", "Interlace:", "sampling-factor:", "Colorspace:", "Depth:", "Quality:")
    return "\n".join(line for line in result.stdout.splitlines()
                     if any(key in line for key in keep))


# ---------------------------------------------------------------- main

def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)

    icon = make_icon()
    icon.save(OUT / "icon.png", "PNG", optimize=True)
    images = [icon if size == ICON_SIZE else make_icon(size) for size in ICO_SIZES]
    (OUT / "icon.ico").write_bytes(ico_bytes(images))
    print(check_png(OUT / "icon.png"))
    print(check_ico(OUT / "icon.ico", images))

    banner = make_banner()
    banner.save(OUT / "banner.jpg", "JPEG", quality=90, progressive=True, optimize=True,
                subsampling=0)
    print(check_jpeg(OUT / "banner.jpg"))
    if check:
        print(identify(OUT / "banner.jpg"))


if __name__ == "__main__":
    main()
