# Drawing kit of the asset generator: every look of the game's pictures (element icons, buttons,
# nine-slice boxes, item pictures, enemies, backgrounds, titles) drawn with PIL at one pixel per
# design unit. The generator then scales each picture down to the two resolution sets, which also
# smooths the edges. Everything here is deterministic: the only randomness is a seeded
# random.Random handed in by the caller. Leans on python3-pil and the Debian DejaVu fonts.
import functools
import math
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"

# One colour per element, chosen to stay apart in lightness as well as hue, so that the shapes
# and the brightness still tell them apart for colour-blind players.
ELEMENT = {
    # Chosen so every pair stays apart for colour-blind players too (protanopia, deuteranopia,
    # tritanopia; checked by the content tests), on top of each element's own badge shape.
    "earth": ((150, 100, 60), (232, 196, 140)),
    "lighting": ((252, 236, 40), (255, 250, 200)),
    "wind": ((40, 200, 185), (200, 250, 238)),
    "5element": ((110, 60, 170), (255, 255, 255)),
    "cocoa": ((72, 34, 16), (214, 160, 110)),
    "fire": ((240, 112, 30), (255, 214, 120)),
    "water": ((20, 80, 240), (200, 230, 255)),
}
RARITY = {
    "gold": ((236, 180, 40), (255, 236, 150), (150, 100, 10)),
    "silver": ((176, 186, 200), (240, 244, 250), (96, 104, 120)),
    "copper": ((190, 110, 60), (240, 180, 130), (110, 56, 24)),
}
INK = (40, 32, 56)
WHITE = (255, 255, 255)

_font_cache = {}


def font(size, mono=False):
    key = (size, mono)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_MONO if mono else FONT_BOLD, max(4, int(size)))
    return _font_cache[key]


def canvas(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (int(w), int(h)), colour)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a) if len(c) == 3 else c


def shade(c, f):
    """Lighter for f > 1, darker below."""
    if f >= 1:
        return tuple(min(255, int(v + (255 - v) * (f - 1))) for v in c[:3])
    return tuple(int(v * f) for v in c[:3])


def vertical_gradient(w, h, top, bottom):
    strip = Image.new("RGBA", (1, 256))
    for y in range(256):
        t = y / 255
        strip.putpixel((0, y), tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,))
    return strip.resize((max(1, int(w)), max(1, int(h))), Image.BILINEAR)


@functools.lru_cache(maxsize=None)
def _glow_mask(inner, power):
    size = 128
    img = Image.new("L", (size, size))
    c = (size - 1) / 2
    data = []
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            v = 0 if d >= 1 else (1 if d <= inner else (1 - (d - inner) / (1 - inner)) ** power)
            data.append(int(255 * v))
    img.putdata(data)
    return img


def radial_glow(w, h, colour, inner=0.0, power=1.6):
    """A soft round glow, opaque in the middle fading to nothing at the edge."""
    alpha = _glow_mask(inner, power).resize((max(1, int(w)), max(1, int(h))), Image.BILINEAR)
    out = Image.new("RGBA", alpha.size, rgba(colour))
    out.putalpha(alpha)
    return out


def paste(dst, src, x, y):
    """Alpha-composites src with its top-left corner at (x, y)."""
    dst.alpha_composite(src, (int(x), int(y)))


def paste_center(dst, src, cx, cy):
    paste(dst, src, cx - src.width / 2, cy - src.height / 2)


def rounded_box(w, h, fill, border=None, border_w=0, radius=20, top_light=True, alpha=255):
    """A rounded panel: a vertical shade of `fill`, an optional border and a soft top highlight."""
    img = canvas(w, h)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=alpha)
    if border and border_w > 0:
        outer = Image.new("RGBA", img.size, rgba(border))
        img.paste(outer, (0, 0), mask)
        inner_mask = Image.new("L", img.size, 0)
        ImageDraw.Draw(inner_mask).rounded_rectangle(
            (border_w, border_w, w - 1 - border_w, h - 1 - border_w), radius=max(1, radius - border_w), fill=alpha)
        body = vertical_gradient(w, h, shade(fill, 1.15) if top_light else fill, shade(fill, 0.9))
        img.paste(body, (0, 0), inner_mask)
    else:
        body = vertical_gradient(w, h, shade(fill, 1.15) if top_light else fill, shade(fill, 0.9))
        img.paste(body, (0, 0), mask)
    return img


def text_size(txt, size, mono=False):
    box = ImageDraw.Draw(canvas(1, 1)).textbbox((0, 0), txt, font=font(size, mono))
    return box[2] - box[0], box[3] - box[1]


def draw_text(img, txt, cx, cy, size, fill=WHITE, stroke=INK, stroke_w=None, mono=False):
    """Centred text with an outline, readable on any background."""
    d = ImageDraw.Draw(img)
    if stroke_w is None:
        stroke_w = max(1, int(size / 12))
    d.text((cx, cy), txt, font=font(size, mono), fill=rgba(fill), anchor="mm",
           stroke_width=stroke_w if stroke else 0, stroke_fill=rgba(stroke) if stroke else None)


def fit_text(txt, max_w, max_h, mono=False):
    size = int(max_h)
    while size > 6:
        w, h = text_size(txt, size, mono)
        if w <= max_w and h <= max_h:
            return size
        size -= 2
    return 6


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_polygon(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)), cy + r * math.sin(math.radians(rot + i * 360 / n)))
            for i in range(n)]


def drop_shadow(img, offset=6, blur=6, alpha=110):
    """The picture over a soft dark copy of itself, so shapes stand off busy backgrounds."""
    a = img.getchannel("A")
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    dark = Image.new("RGBA", img.size, (10, 8, 20, alpha))
    shadow.paste(dark, (offset, offset), a)
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    shadow.alpha_composite(img)
    return shadow


# ---------------------------------------------------------------------------------------------
# Element glyphs: each element has its own badge outline AND its own glyph.

def badge_shape(d, kind, w, h, fill, outline, ow):
    m = ow + 4
    cx, cy = w / 2, h / 2
    r = min(w, h) / 2 - m
    if kind == "earth":          # square
        d.rounded_rectangle((cx - r, cy - r, cx + r, cy + r), radius=r * 0.18, fill=fill, outline=outline, width=ow)
    elif kind == "lighting":     # diamond
        d.polygon([(cx, cy - r * 1.08), (cx + r * 1.08, cy), (cx, cy + r * 1.08), (cx - r * 1.08, cy)],
                  fill=fill, outline=outline, width=ow)
    elif kind == "wind":         # circle
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline, width=ow)
    elif kind == "fire":         # hexagon
        d.polygon(regular_polygon(cx, cy, r * 1.05, 6, rot=-90), fill=fill, outline=outline, width=ow)
    elif kind == "water":        # drop
        d.polygon(drop_outline(cx, cy, r), fill=fill, outline=outline, width=ow)
    elif kind == "5element":     # star
        d.polygon(star_points(cx, cy + r * 0.06, r * 1.08, r * 0.5), fill=fill, outline=outline, width=ow)
    elif kind == "cocoa":        # oval
        d.ellipse((cx - r * 0.8, cy - r, cx + r * 0.8, cy + r), fill=fill, outline=outline, width=ow)


def glyph(d, kind, cx, cy, r, colour, ink):
    w = max(2, int(r * 0.14))
    if kind == "earth":  # two mountain peaks
        d.polygon([(cx - r, cy + r * 0.6), (cx - r * 0.35, cy - r * 0.55), (cx + r * 0.05, cy + r * 0.1),
                   (cx + r * 0.35, cy - r * 0.25), (cx + r, cy + r * 0.6)], fill=colour, outline=ink, width=w // 2)
        d.polygon([(cx - r * 0.35, cy - r * 0.55), (cx - r * 0.55, cy - r * 0.2), (cx - r * 0.15, cy - r * 0.2)],
                  fill=WHITE)
    elif kind == "lighting":  # bolt
        d.polygon([(cx + r * 0.2, cy - r), (cx - r * 0.55, cy + r * 0.1), (cx - r * 0.02, cy + r * 0.1),
                   (cx - r * 0.25, cy + r), (cx + r * 0.6, cy - r * 0.18), (cx + r * 0.05, cy - r * 0.18)],
                  fill=colour, outline=ink, width=w // 2)
    elif kind == "wind":  # three curls
        for i, (dy, k) in enumerate(((-0.45, 0.9), (0.0, 1.0), (0.45, 0.7))):
            y = cy + dy * r
            d.arc((cx - r * k, y - r * 0.3, cx + r * k * 0.3, y + r * 0.3), 200, 360, fill=colour, width=w)
            d.line((cx - r * k * 0.35, y + r * 0.3 * 0 - r * 0.0, cx + r * k, y), fill=colour, width=w)
    elif kind == "fire":  # flame with three tongues
        pts = [(cx, cy + r * 0.95)]
        pts += [(cx - r * 0.75, cy + r * 0.3), (cx - r * 0.6, cy - r * 0.35), (cx - r * 0.3, cy - r * 0.05),
                (cx - r * 0.2, cy - r * 0.85), (cx + r * 0.15, cy - r * 0.3), (cx + r * 0.35, cy - r * 1.0),
                (cx + r * 0.55, cy - r * 0.2), (cx + r * 0.75, cy + r * 0.3)]
        d.polygon(pts, fill=colour, outline=ink, width=w // 2)
        d.polygon([(cx, cy + r * 0.8), (cx - r * 0.35, cy + r * 0.35), (cx - r * 0.05, cy - r * 0.2),
                   (cx + r * 0.35, cy + r * 0.35)], fill=(255, 250, 210))
    elif kind == "water":  # waves
        for i in range(3):
            y = cy - r * 0.5 + i * r * 0.5
            pts = [(cx - r + t * r / 10, y + math.sin(t / 10 * math.pi * 2) * r * 0.16) for t in range(21)]
            d.line(pts, fill=colour, width=w, joint="curve")
    elif kind == "5element":  # five coloured dots round a white core
        order = ["earth", "lighting", "wind", "fire", "water"]
        for i, el in enumerate(order):
            a = math.radians(-90 + i * 72)
            x, y = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
            rr = r * 0.24
            d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=ELEMENT[el][0], outline=ink, width=max(1, w // 3))
        d.ellipse((cx - r * 0.2, cy - r * 0.2, cx + r * 0.2, cy + r * 0.2), fill=WHITE, outline=ink,
                  width=max(1, w // 3))
    elif kind == "cocoa":  # bean crease
        d.arc((cx - r * 0.35, cy - r * 0.85, cx + r * 0.35, cy + r * 0.85), 250, 110, fill=colour, width=w)


def element_icon(w, h, kind, dim=False):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    base, light = ELEMENT[kind]
    if dim:
        base = shade(base, 0.55)
        light = shade(light, 0.6)
    ow = max(2, int(min(w, h) * 0.05))
    badge_shape(d, kind, w, h, base, INK, ow)
    glyph(d, kind, w / 2, h / 2 + (h * 0.06 if kind == "water" else 0), min(w, h) * 0.26, light, INK)
    return drop_shadow(img, offset=max(1, int(w * 0.02)), blur=max(1, int(w * 0.02)))


def drop_outline(cx, cy, r):
    pts = [(cx, cy - r)]
    for i in range(41):
        a = math.radians(-35 + 250 * i / 40)
        pts.append((cx + r * 0.78 * math.cos(a), cy + r * 0.2 + r * 0.78 * math.sin(a)))
    return pts


# ---------------------------------------------------------------------------------------------
# Generic looks.

def button(w, h, colour, state="normal", radius=None, glyph_fn=None):
    """A pressable button: a raised body with a darker lip; pressed sits lower and darker,
    disabled is grey and flat."""
    if state == "disabled":
        colour = (150, 150, 156)
    elif state == "pressed":
        colour = shade(colour, 0.8)
    radius = radius if radius is not None else int(min(w, h) * 0.25)
    img = canvas(w, h)
    lip = max(2, int(h * 0.08)) if state == "normal" else max(1, int(h * 0.03))
    border = max(2, int(min(w, h) * 0.05))
    base = rounded_box(w, h, shade(colour, 0.6), border=INK, border_w=border, radius=radius, top_light=False)
    paste(img, base, 0, 0)
    top = rounded_box(w - 2 * border, h - 2 * border - lip, colour, radius=max(1, radius - border))
    paste(img, top, border, border + (lip // 2 if state == "pressed" else 0))
    if state == "normal":
        hl = rounded_box(w - 4 * border, max(2, int(h * 0.22)), shade(colour, 1.35), radius=max(1, radius // 2))
        hl.putalpha(hl.getchannel("A").point(lambda v: v * 0.55))
        paste(img, hl, 2 * border, 2 * border)
    if glyph_fn:
        glyph_fn(img, state)
    return img


def nine_box(w, h, fill, border, border_w, radius, alpha=255, inner_line=None):
    """A bordered box meant for nine-slice stretching: corners fit inside the cap insets and the
    middle is flat, so stretching never smears a detail. `alpha` fades the whole box; a fill
    with an alpha of its own fades only the middle."""
    img = canvas(w, h)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=255)
    img.paste(Image.new("RGBA", img.size, rgba(border)), (0, 0), mask)
    inner = Image.new("L", img.size, 0)
    ImageDraw.Draw(inner).rounded_rectangle((border_w, border_w, w - 1 - border_w, h - 1 - border_w),
                                           radius=max(1, radius - border_w), fill=255)
    img.paste(Image.new("RGBA", img.size, rgba(fill)), (0, 0), inner)
    if inner_line:
        lw = max(1, border_w // 3)
        ImageDraw.Draw(img).rounded_rectangle(
            (border_w + lw * 2, border_w + lw * 2, w - 1 - border_w - lw * 2, h - 1 - border_w - lw * 2),
            radius=max(1, radius - border_w - lw * 2), outline=rgba(inner_line), width=lw)
    if alpha < 255:
        img.putalpha(img.getchannel("A").point(lambda v: v * alpha // 255))
    return img


def banner(w, h, colour, ribbon=True):
    """A title banner: a ribbon with a flat body, where the game sets the title."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if ribbon:
        notch = h * 0.3
        d.polygon([(0, h * 0.2), (w, h * 0.2), (w - notch, h * 0.55), (w, h * 0.9), (0, h * 0.9), (notch, h * 0.55)],
                  fill=shade(colour, 0.6))
        body = rounded_box(int(w * 0.86), int(h * 0.86), colour, border=INK, border_w=max(2, int(h * 0.05)),
                           radius=int(h * 0.2))
        paste(img, body, w * 0.07, h * 0.07)
    return img


def stamp(w, h, colour, angle=0):
    """A stamp's frame: a rounded border, the word inside it set by the game."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    bw = max(3, int(h * 0.07))
    d.rounded_rectangle((bw, bw, w - bw, h - bw), radius=int(h * 0.2), outline=rgba(colour), width=bw)
    if angle:
        img = img.rotate(angle, resample=Image.BICUBIC, expand=False)
    return img


def glow_bar(w, h, colour, bright=True):
    """A line highlight: a glowing band with sparkles; the two flicker frames differ in brightness
    and sparkle positions."""
    img = canvas(w, h)
    band = radial_glow(w, h, colour, inner=0.2, power=1.2)
    paste(img, band, 0, 0)
    core = radial_glow(w, max(2, h // 3), shade(colour, 1.6 if bright else 1.2), inner=0.5, power=1.0)
    paste_center(img, core, w / 2, h / 2)
    d = ImageDraw.Draw(img)
    rng = random.Random(w * 7 + h + (1 if bright else 2))
    for _ in range(int(w / 40)):
        x = rng.uniform(w * 0.08, w * 0.92)
        y = h / 2 + rng.uniform(-h * 0.25, h * 0.25)
        r = rng.uniform(h * 0.05, h * 0.12)
        d.polygon(star_points(x, y, r, r * 0.35, 4, rot=0 if bright else 45), fill=(255, 255, 255, 230))
    return img


def ray_burst(w, h, colour, rays=12, alpha=180):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h / 2, max(w, h) * 0.7
    for i in range(rays):
        a0 = math.radians(i * 360 / rays)
        a1 = a0 + math.radians(360 / rays * 0.45)
        d.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                  fill=rgba(colour, alpha))
    fade = radial_glow(w, h, (255, 255, 255), inner=0.05, power=1.0).getchannel("A")
    img.putalpha(Image.composite(img.getchannel("A"), Image.new("L", img.size, 0), fade))
    return img


# ---------------------------------------------------------------------------------------------
# Scenery: calm backgrounds so the board stays readable on top.

# The width a landscape's features are measured against: a backdrop wider than this (so that it
# covers a landscape window) repeats the same hills and clouds outwards from its middle, and a
# phone, which sees only the middle, sees the same scene at any backdrop width.
LANDSCAPE_UNIT = 1600


def landscape(w, h, sky_top, sky_bottom, hill, seed, stars=False):
    img = vertical_gradient(w, h, sky_top, sky_bottom)
    d = ImageDraw.Draw(img)
    rng = random.Random(seed)
    unit = LANDSCAPE_UNIT
    if stars:
        for _ in range(int(w * h / 9000)):
            x, y = rng.uniform(0, w), rng.uniform(0, h * 0.6)
            r = rng.uniform(1, 3)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 230, 200))
    # a pale sun or moon, where a phone held upright sees it
    sx, sy = w / 2 + rng.uniform(-0.25, 0.25) * unit, rng.uniform(h * 0.12, h * 0.3)
    sr = min(unit, h) * 0.08
    paste_center(img, radial_glow(sr * 5, sr * 5, shade(sky_bottom, 1.5), inner=0.15), sx, sy)
    d.ellipse((sx - sr, sy - sr, sx + sr, sy + sr), fill=shade(sky_bottom, 1.6))
    # three layers of hills, darker towards the front; their waves are measured from the middle
    steps = int(math.ceil(32 * w / unit))
    for layer in range(3):
        base_y = h * (0.55 + layer * 0.13)
        amp = h * (0.06 - layer * 0.012)
        colour = shade(hill, 1.25 - layer * 0.22)
        phase = rng.uniform(0, math.tau)
        freq = rng.uniform(1.2, 2.4)
        pts = [(0, h)]
        for i in range(steps + 1):
            x = w * i / steps
            u = (x - w / 2) / unit + 0.5  # 0 .. 1 across the middle unit
            pts.append((x, base_y + amp * math.sin(phase + freq * math.tau * u) +
                        amp * 0.4 * math.sin(phase * 2 + 5.3 * u * math.tau)))
        pts.append((w, h))
        d.polygon(pts, fill=colour)
    # soft clouds, as many per unit of width as a 1600-wide backdrop has
    for _ in range(max(4, round(4 * w / unit))):
        cx, cy = rng.uniform(0, w), rng.uniform(h * 0.1, h * 0.45)
        cw = rng.uniform(unit * 0.15, unit * 0.3)
        cloud = radial_glow(cw, cw * 0.35, (255, 255, 255), inner=0.3)
        cloud.putalpha(cloud.getchannel("A").point(lambda v: v * 0.5))
        paste_center(img, cloud, cx, cy)
    return img


# ---------------------------------------------------------------------------------------------
# Characters.

def creature(w, h, seed, body_colour, accent, scale_fill=0.9):
    """An enemy: a body shape, eyes, and features picked from the seed, so every image id is a
    different creature. The body fills most of the frame; the bottom is a shadow on the ground."""
    rng = random.Random(seed)
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    cx = w / 2
    ground = h * 0.95
    paste_center(img, radial_glow(w * 0.7, h * 0.08, (20, 10, 30), inner=0.3), cx, ground)
    bw = w * rng.uniform(0.62, 0.82) * scale_fill
    bh = h * rng.uniform(0.55, 0.72) * scale_fill
    top = ground - bh
    shape = seed % 6
    ink_w = max(3, int(w * 0.012))
    body = [body_colour, shade(body_colour, 0.75)]
    # horns / ears / spikes behind the body
    feature = (seed // 6) % 4
    if feature == 0:  # horns
        for s in (-1, 1):
            d.polygon([(cx + s * bw * 0.25, top + bh * 0.15), (cx + s * bw * 0.5, top - bh * 0.25),
                       (cx + s * bw * 0.4, top + bh * 0.25)], fill=accent, outline=INK, width=ink_w)
    elif feature == 1:  # ears
        for s in (-1, 1):
            d.ellipse((cx + s * bw * 0.35 - bw * 0.14, top - bh * 0.05, cx + s * bw * 0.35 + bw * 0.14,
                       top + bh * 0.3), fill=body[1], outline=INK, width=ink_w)
    elif feature == 2:  # back spikes
        for i in range(5):
            x = cx - bw * 0.4 + i * bw * 0.2
            d.polygon([(x - bw * 0.08, top + bh * 0.2), (x, top - bh * 0.12), (x + bw * 0.08, top + bh * 0.2)],
                      fill=accent, outline=INK, width=ink_w)
    else:  # antennae
        for s in (-1, 1):
            d.line((cx + s * bw * 0.1, top + bh * 0.1, cx + s * bw * 0.3, top - bh * 0.22), fill=INK, width=ink_w)
            r = bw * 0.06
            d.ellipse((cx + s * bw * 0.3 - r, top - bh * 0.22 - r, cx + s * bw * 0.3 + r, top - bh * 0.22 + r),
                      fill=accent, outline=INK, width=ink_w)
    box = (cx - bw / 2, top, cx + bw / 2, ground - h * 0.02)
    if shape == 0:
        d.ellipse(box, fill=body[0], outline=INK, width=ink_w)
    elif shape == 1:
        d.rounded_rectangle(box, radius=bw * 0.2, fill=body[0], outline=INK, width=ink_w)
    elif shape == 2:
        d.polygon([(cx, top), (box[2], box[3]), (box[0], box[3])], fill=body[0], outline=INK, width=ink_w)
        d.ellipse((cx - bw * 0.35, top + bh * 0.3, cx + bw * 0.35, box[3]), fill=body[0])
    elif shape == 3:
        d.polygon(regular_polygon(cx, top + bh / 2, min(bw, bh) * 0.58, 6, rot=0), fill=body[0], outline=INK,
                  width=ink_w)
    elif shape == 4:
        d.chord((box[0], top, box[2], box[3] + bh * 0.6), 180, 360, fill=body[0], outline=INK, width=ink_w)
        d.rectangle((box[0] + ink_w, top + bh * 0.6, box[2] - ink_w, box[3]), fill=body[0])
    else:
        pts = []
        for i in range(48):
            a = math.tau * i / 48
            wob = 1 + 0.08 * math.sin(a * 5 + seed)
            pts.append((cx + bw / 2 * wob * math.cos(a), top + bh / 2 + bh / 2 * wob * math.sin(a)))
        d.polygon(pts, fill=body[0], outline=INK, width=ink_w)
    # belly
    d.ellipse((cx - bw * 0.25, top + bh * 0.45, cx + bw * 0.25, top + bh * 0.92), fill=shade(body_colour, 1.3))
    # eyes: one, two or three
    eyes = 1 + (seed // 24) % 3 if seed % 5 else 2
    er = bw * (0.13 if eyes == 1 else 0.09)
    ey = top + bh * 0.32
    for i in range(eyes):
        ex = cx + (i - (eyes - 1) / 2) * bw * 0.26
        d.ellipse((ex - er, ey - er, ex + er, ey + er), fill=WHITE, outline=INK, width=ink_w)
        pr = er * 0.5
        d.ellipse((ex - pr, ey - pr + er * 0.15, ex + pr, ey + pr + er * 0.15), fill=INK)
        d.ellipse((ex - pr * 0.4 + pr * 0.3, ey - pr * 0.3, ex + pr * 0.1 + pr * 0.3, ey + pr * 0.2), fill=WHITE)
        d.line((ex - er * 1.1, ey - er * 1.3, ex + er * 0.8, ey - er * 0.9), fill=INK, width=ink_w)
    # mouth with teeth
    my = top + bh * 0.58
    mw = bw * rng.uniform(0.25, 0.4)
    d.chord((cx - mw, my - bh * 0.08, cx + mw, my + bh * 0.12), 0, 180, fill=(70, 20, 30), outline=INK, width=ink_w)
    for i in range(3):
        tx = cx - mw * 0.6 + i * mw * 0.6
        d.polygon([(tx - mw * 0.15, my + bh * 0.02), (tx + mw * 0.15, my + bh * 0.02), (tx, my + bh * 0.09)],
                  fill=WHITE)
    # feet
    for s in (-1, 1):
        fx = cx + s * bw * 0.25
        d.ellipse((fx - bw * 0.12, ground - h * 0.06, fx + bw * 0.12, ground), fill=body[1], outline=INK, width=ink_w)
    return img


def hero(w, h, pose=0):
    """Taviro: a small hero with a scarf in the five element colours and a round helmet."""
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    cx = w / 2
    ink_w = max(2, int(w * 0.015))
    skin = (250, 212, 170)
    suit = (50, 90, 170)
    # body
    d.rounded_rectangle((cx - w * 0.2, h * 0.5, cx + w * 0.2, h * 0.86), radius=w * 0.08, fill=suit, outline=INK,
                        width=ink_w)
    # legs
    for s in (-1, 1):
        lift = (h * 0.03 if (pose % 2 == 0) == (s > 0) else 0)
        d.rounded_rectangle((cx + s * w * 0.1 - w * 0.07, h * 0.82 - lift, cx + s * w * 0.1 + w * 0.07, h * 0.97 - lift),
                            radius=w * 0.03, fill=(40, 40, 60), outline=INK, width=ink_w)
    # arms
    for s in (-1, 1):
        up = h * 0.08 if pose == 2 else 0
        d.line((cx + s * w * 0.18, h * 0.56, cx + s * w * 0.33, h * 0.7 - up * (1 if s > 0 else 0)), fill=INK,
               width=int(w * 0.09))
        d.line((cx + s * w * 0.18, h * 0.56, cx + s * w * 0.33, h * 0.7 - up * (1 if s > 0 else 0)), fill=suit,
               width=int(w * 0.06))
    # scarf stripes
    colours = [ELEMENT[k][0] for k in ("earth", "lighting", "wind", "fire", "water")]
    for i, c in enumerate(colours):
        d.rectangle((cx - w * 0.22 + i * w * 0.088, h * 0.47, cx - w * 0.22 + (i + 1) * w * 0.088, h * 0.53), fill=c)
    d.polygon([(cx + w * 0.15, h * 0.5), (cx + w * 0.42, h * 0.58), (cx + w * 0.36, h * 0.64), (cx + w * 0.12, h * 0.53)],
              fill=colours[3], outline=INK, width=max(1, ink_w // 2))
    # head
    hr = w * 0.22
    hy = h * 0.3
    d.ellipse((cx - hr, hy - hr, cx + hr, hy + hr), fill=skin, outline=INK, width=ink_w)
    d.chord((cx - hr * 1.08, hy - hr * 1.12, cx + hr * 1.08, hy + hr * 0.6), 180, 360, fill=(230, 60, 50),
            outline=INK, width=ink_w)
    d.ellipse((cx - hr * 0.2, hy - hr * 1.22, cx + hr * 0.2, hy - hr * 0.82), fill=(255, 214, 60), outline=INK,
              width=max(1, ink_w // 2))
    for s in (-1, 1):
        ex = cx + s * hr * 0.4
        d.ellipse((ex - hr * 0.12, hy - hr * 0.05, ex + hr * 0.12, hy + hr * 0.25), fill=INK)
        d.ellipse((ex - hr * 0.04, hy, ex + hr * 0.03, hy + hr * 0.08), fill=WHITE)
    d.arc((cx - hr * 0.3, hy + hr * 0.2, cx + hr * 0.3, hy + hr * 0.6), 20, 160, fill=INK, width=ink_w)
    return img
