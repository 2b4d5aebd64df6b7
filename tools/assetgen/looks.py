# The looks named in the manifest: one function per look, each drawing one picture of the given
# size in design units (one pixel per unit) from its manifest arguments. Built on draw.py; the
# same arguments always give the same pixels.
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import draw as D
from draw import INK, WHITE, ELEMENT, RARITY

LOOKS = {}


def look(fn):
    LOOKS[fn.__name__] = fn
    return fn


@look
def element(w, h, kind, dim=False):
    return D.element_icon(w, h, kind, dim=dim)


@look
def solid(w, h, colour):
    return Image.new("RGBA", (w, h), D.rgba(colour))


@look
def nine(w, h, fill, border, bw, radius, alpha=255, inner=None):
    """`alpha` makes the whole box see-through; a fill with its own alpha only its middle (the
    tutorial's highlight frame is a border around nothing)."""
    return D.nine_box(w, h, fill, border, bw, radius, alpha=alpha, inner_line=inner)


@look
def plain_box(w, h, fill, border):
    return D.nine_box(w, h, fill, border, 10, 24, inner_line=D.shade(border, 0.7))


@look
def board_plate(w, h):
    img = D.canvas(w, h)
    body = D.rounded_box(w, h, (70, 60, 96), border=INK, border_w=18, radius=90)
    D.paste(img, body, 0, 0)
    d = ImageDraw.Draw(img)
    for x, y in ((60, 60), (w - 60, 60), (60, h - 60), (w - 60, h - 60)):
        d.ellipse((x - 16, y - 16, x + 16, y + 16), fill=(200, 190, 220), outline=INK, width=4)
    d.rounded_rectangle((40, 40, w - 40, h - 40), radius=60, outline=(150, 140, 190), width=6)
    return img


@look
def board_blink(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((10, 10, w - 10, h - 10), radius=80, outline=(255, 255, 255, 230), width=26)
    glow = D.radial_glow(w, h, (255, 255, 255), inner=0.6, power=1.0)
    glow.putalpha(glow.getchannel("A").point(lambda v: v * 0.35))
    img.alpha_composite(glow)
    return img


@look
def square(w, h, state, cell):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    if state == "empty":
        d.rounded_rectangle((8, 8, w - 8, h - 8), radius=34, fill=(36, 30, 58, 235), outline=(150, 140, 200), width=8)
        d.rounded_rectangle((26, 26, w - 26, h - 26), radius=24, outline=(90, 84, 130), width=4)
    elif state == "filled":
        d.rounded_rectangle((8, 8, w - 8, h - 8), radius=34, fill=(250, 246, 230), outline=(120, 100, 60), width=8)
        d.rounded_rectangle((22, 22, w - 22, 60), radius=16, fill=(255, 255, 255))
    else:  # blocked: a crossed, riveted plate; drawn grey by the board's shader
        d.rounded_rectangle((8, 8, w - 8, h - 8), radius=34, fill=(120, 110, 100), outline=INK, width=8)
        d.line((50, 50, w - 50, h - 50), fill=(60, 50, 40), width=24)
        d.line((w - 50, 50, 50, h - 50), fill=(60, 50, 40), width=24)
        for x, y in ((34, 34), (w - 34, 34), (34, h - 34), (w - 34, h - 34)):
            d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=(200, 190, 170))
    # No number on the cell: players read the board by its rows and columns, and a corner digit
    # looked like a debugging label.
    return img


@look
def square_glow(w, h, cell):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, w - 4, h - 4), radius=40, outline=(255, 255, 255, 255), width=16)
    blur = img.filter(ImageFilter.GaussianBlur(8))
    blur.alpha_composite(img)
    return blur


@look
def machine_measure(w, h):
    return D.rounded_box(w, h, (90, 80, 120), border=INK, border_w=6, radius=30)


@look
def machine_pillar(w, h, side):
    img = D.canvas(w, h)
    body = D.rounded_box(w - 40, h, (84, 74, 116), border=INK, border_w=10, radius=40)
    D.paste(img, body, 20, 0)
    d = ImageDraw.Draw(img)
    for i in range(6):
        y = 70 + i * (h - 140) / 5
        d.ellipse((w / 2 - 22, y - 22, w / 2 + 22, y + 22), fill=(255, 210, 90), outline=INK, width=5)
    return img if side == "left" else img.transpose(Image.FLIP_LEFT_RIGHT)


@look
def machine_wing(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(20, h - 20), (w - 20, h - 20), (w - 40, 40), (w * 0.55, 20), (40, h * 0.45)], fill=(100, 88, 140),
              outline=INK, width=8)
    d.line((60, h - 60, w - 70, 70), fill=(170, 160, 210), width=10)
    return img


@look
def machine_base(w, h):
    img = D.vertical_gradient(w, h, (92, 80, 130), (40, 34, 62))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w, 14), fill=INK)
    d.rectangle((0, 14, w, 26), fill=(160, 150, 200))
    for x in range(40, w, 120):
        d.ellipse((x - 8, 44, x + 8, 60), fill=(130, 120, 170))
    return img


@look
def timer_base(w, h):
    return D.rounded_box(w, h, (70, 60, 96), border=INK, border_w=8, radius=30)


@look
def queue_slot(w, h):
    img = D.canvas(w, h)
    ImageDraw.Draw(img).ellipse((6, 6, w - 6, h - 6), fill=(30, 26, 50, 200), outline=(160, 150, 210), width=8)
    return img


@look
def lamp(w, h):
    img = D.radial_glow(w, h, (255, 230, 120), inner=0.35, power=1.2)
    ImageDraw.Draw(img).ellipse((w * 0.3, h * 0.3, w * 0.7, h * 0.7), fill=(255, 250, 220))
    return img


@look
def gear(w, h, teeth, colour):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    pts = []
    for i in range(teeth * 4):
        a = math.tau * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.8
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=colour, outline=INK, width=max(2, int(r * 0.05)))
    d.ellipse((cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3), fill=D.shade(colour, 0.6), outline=INK,
              width=max(2, int(r * 0.04)))
    return img


@look
def clock(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((6, 6, w - 6, h - 6), fill=WHITE, outline=INK, width=8)
    d.line((w / 2, h / 2, w / 2, 22), fill=INK, width=7)
    d.line((w / 2, h / 2, w - 30, h / 2), fill=(220, 60, 50), width=7)
    return img


@look
def tube(w, h, part):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    if part == "back":
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=w / 2, fill=(30, 26, 46), outline=INK, width=8)
    elif part == "fill":
        img = D.vertical_gradient(w, h, (255, 220, 80), (240, 90, 40))
    elif part == "glass":
        d.rounded_rectangle((12, 12, w * 0.45, h - 12), radius=w / 4, fill=(255, 255, 255, 70))
    elif part == "warning":
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=w / 2, outline=(255, 60, 50), width=10)
    else:  # cap and foot
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=h / 2, fill=(150, 140, 190), outline=INK, width=6)
    return img


@look
def combo_title(w, h):
    """The band under the combo's word (set by the battle)."""
    img = D.canvas(w, h)
    ImageDraw.Draw(img).rounded_rectangle((4, h * 0.12, w - 5, h * 0.88), radius=h * 0.3, fill=(40, 32, 56, 170),
                                          outline=(255, 210, 60), width=5)
    return img


@look
def combo_digit(w, h, n):
    img = D.canvas(w, h)
    colours = [(255, 255, 255), (180, 240, 120), (120, 220, 255), (255, 220, 80), (255, 160, 60), (255, 100, 80),
               (240, 90, 200), (190, 120, 255)]
    D.draw_text(img, f"\u00d7{n}", w / 2, h / 2, D.fit_text(f"\u00d7{n}", w * 0.95, h * 0.85), fill=colours[n - 1],
                stroke_w=8)
    return img


@look
def gauge(w, h, colour, empty=False):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 4, w - 1, h - 5), radius=10, fill=D.rgba(colour), outline=INK, width=4)
    if not empty:
        d.rectangle((10, 10, w - 11, 16), fill=D.shade(colour, 1.4))
    return img


@look
def weak_badge(w, h, kind):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, w - 4, h - 4), fill=(250, 244, 226), outline=INK, width=10)
    if kind:
        # a red target round the element says "strike here" in every language
        d.ellipse((w * 0.07, h * 0.07, w * 0.93, h * 0.93), outline=(210, 50, 40), width=9)
        for x0, y0, x1, y1 in ((w / 2, 6, w / 2, h * 0.16), (6, h / 2, w * 0.13, h / 2), (w * 0.87, h / 2, w - 6, h / 2)):
            d.line((x0, y0, x1, y1), fill=(210, 50, 40), width=9)
        icon = D.element_icon(int(w * 0.62), int(h * 0.62), kind)
        D.paste_center(img, icon, w / 2, h * 0.58)
    else:
        D.draw_text(img, "-", w / 2, h / 2, 110, fill=(150, 150, 150))
    return img


def _glyph(img, name, colour=WHITE):
    d = ImageDraw.Draw(img)
    w, h = img.size
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.24
    lw = max(3, int(r * 0.3))
    if name == "pause":
        d.rectangle((cx - r * 0.7, cy - r, cx - r * 0.2, cy + r), fill=colour)
        d.rectangle((cx + r * 0.2, cy - r, cx + r * 0.7, cy + r), fill=colour)
    elif name == "cross":
        d.line((cx - r, cy - r, cx + r, cy + r), fill=colour, width=lw)
        d.line((cx + r, cy - r, cx - r, cy + r), fill=colour, width=lw)
    elif name == "info":
        d.ellipse((cx - r * 0.2, cy - r * 1.0, cx + r * 0.2, cy - r * 0.6), fill=colour)
        d.rectangle((cx - r * 0.18, cy - r * 0.35, cx + r * 0.18, cy + r), fill=colour)
    elif name == "thumb":
        d.rounded_rectangle((cx - r * 0.9, cy - r * 0.1, cx - r * 0.4, cy + r), radius=4, fill=colour)
        d.rounded_rectangle((cx - r * 0.3, cy - r * 0.2, cx + r, cy + r), radius=10, fill=colour)
        d.polygon([(cx - r * 0.3, cy - r * 0.1), (cx, cy - r * 1.1), (cx + r * 0.3, cy - r * 0.9), (cx + r * 0.2, cy)],
                  fill=colour)
    elif name == "crown":
        d.polygon([(cx - r, cy + r * 0.6), (cx - r, cy - r * 0.5), (cx - r * 0.5, cy), (cx, cy - r * 0.9),
                   (cx + r * 0.5, cy), (cx + r, cy - r * 0.5), (cx + r, cy + r * 0.6)], fill=colour)


@look
def round_button(w, h, glyph, colour, state="normal"):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    body = colour if state == "normal" else D.shade(colour, 0.75)
    drop = int(h * 0.06) if state == "normal" else int(h * 0.02)
    d.ellipse((4, 4 + drop, w - 4, h - 4), fill=D.shade(body, 0.55), outline=INK, width=max(3, w // 25))
    d.ellipse((4, 4 + (drop if state != "normal" else 0), w - 4, h - 4 - drop), fill=body, outline=INK,
              width=max(3, w // 25))
    if state == "normal":
        d.chord((w * 0.18, h * 0.1, w * 0.82, h * 0.5), 180, 360, fill=D.shade(body, 1.3))
    _glyph(img, glyph)
    return img


@look
def streak(w, h, colour):
    img = D.radial_glow(w, h, colour, inner=0.1, power=1.4)
    return img


@look
def nine_button(w, h, colour):
    """The popup button body: flat middle, a lip within the bottom cap, corners inside 35 units."""
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=30, fill=D.shade(colour, 0.55), outline=INK, width=6)
    d.rounded_rectangle((6, 6, w - 7, h - 24), radius=26, fill=colour)
    d.rounded_rectangle((14, 12, w - 15, 30), radius=8, fill=D.shade(colour, 1.35))
    return img


@look
def nine_button_flat(w, h, colour):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=16, fill=D.shade(colour, 0.55), outline=INK, width=5)
    d.rounded_rectangle((5, 5, w - 6, h - 14), radius=13, fill=colour)
    d.rectangle((18, 10, w - 19, 16), fill=D.shade(colour, 1.35))
    return img


@look
def word_button(w, h, colour, state="normal"):
    """A button whose words the game sets on its face."""
    return D.button(w, h, colour, state=state)


@look
def arrow(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w * 0.3, 6), (w * 0.7, 6), (w * 0.7, h * 0.5), (w - 8, h * 0.5), (w / 2, h - 6), (8, h * 0.5),
               (w * 0.3, h * 0.5)], fill=(255, 210, 40), outline=INK, width=8)
    return img


@look
def dialog(w, h, part):
    """The speech box in three pieces: the two caps and a one-colour middle that stretches."""
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    fill, border = (40, 40, 72), (240, 232, 200)  # dark, under the box's white text
    if part == "middle":
        d.rectangle((0, 0, w, h - 1), fill=border)
        d.rectangle((0, 10, w, h - 11), fill=fill)
        return img
    big = D.canvas(w * 2, h)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * 2 - 1, h - 1), radius=60, fill=border)
    ImageDraw.Draw(big).rounded_rectangle((10, 10, w * 2 - 11, h - 11), radius=50, fill=fill)
    img = big.crop((0, 0, w, h)) if part == "left" else big.crop((w, 0, w * 2, h))
    return img


@look
def finger(w, h):
    """A gloved pointing hand, the cursor shape players know: the index finger up, the thumb to
    the left, the folded fingers as three knuckles."""
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    glove, ow = (255, 255, 255), 6
    palm = (w * 0.2, h * 0.48, w * 0.9, h - 8)
    # folded fingers: three knuckles along the top of the palm
    for i in range(3):
        x0 = w * (0.44 + i * 0.155)
        d.rounded_rectangle((x0, h * 0.4, x0 + w * 0.17, h * 0.62), radius=w * 0.08, fill=glove, outline=INK, width=ow)
    d.rounded_rectangle(palm, radius=w * 0.16, fill=glove, outline=INK, width=ow)
    # the index finger
    d.rounded_rectangle((w * 0.26, 6, w * 0.46, h * 0.62), radius=w * 0.1, fill=glove, outline=INK, width=ow)
    # the thumb, lying across the palm's left side
    d.rounded_rectangle((w * 0.06, h * 0.5, w * 0.3, h * 0.78), radius=w * 0.1, fill=glove, outline=INK, width=ow)
    d.rectangle((w * 0.29, h * 0.62, w * 0.43, h * 0.66), fill=glove)
    d.arc((w * 0.3, h * 0.75, w * 0.8, h * 0.95), 200, 340, fill=(200, 200, 210), width=4)
    return img


@look
def exit_bar(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, h * 0.3, w - 1, h * 0.7), radius=h * 0.2, fill=(255, 255, 255, 120))
    d.polygon([(w / 2 - 40, h * 0.25), (w / 2 + 40, h * 0.25), (w / 2, h * 0.85)], fill=(255, 255, 255, 220))
    return img


@look
def top_border(w, h):
    img = D.vertical_gradient(w, h, (60, 40, 30), (120, 84, 50))
    d = ImageDraw.Draw(img)
    d.rectangle((0, h - 10, w, h), fill=(230, 190, 110))
    for x in range(30, w, 80):
        d.ellipse((x - 8, h / 2 - 12, x + 8, h / 2 + 4), fill=(230, 190, 110))
    return img


@look
def tick(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, w - 4, h - 4), fill=(70, 180, 70), outline=INK, width=6)
    d.line([(w * 0.26, h * 0.52), (w * 0.44, h * 0.7), (w * 0.76, h * 0.32)], fill=WHITE, width=14, joint="curve")
    return img


@look
def rays(w, h, colour):
    return D.ray_burst(w, h, colour, rays=14, alpha=200)


@look
def separator(w, h):
    img = D.vertical_gradient(w, h, (120, 84, 50), (60, 40, 30))
    ImageDraw.Draw(img).line((w / 2, 0, w / 2, h), fill=(230, 190, 110), width=2)
    return img


@look
def nav_button(w, h, state):
    colour = {"normal": (250, 196, 80), "pressed": (210, 150, 50), "disabled": (160, 160, 160)}[state]
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), fill=D.shade(colour, 0.6))
    inset = 4 if state == "pressed" else 0
    d.rectangle((0, 6 + inset, w - 1, h - 12 + inset), fill=colour)
    if state == "normal":
        d.rectangle((0, 10, w - 1, 30), fill=D.shade(colour, 1.3))
    d.rectangle((0, 0, w - 1, 5), fill=INK)
    return img


@look
def nav_icon(w, h, glyph):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h / 2, w * 0.36
    ink_w = 7
    if glyph == "flag":
        d.line((cx - r * 0.6, cy + r, cx - r * 0.6, cy - r), fill=INK, width=12)
        d.polygon([(cx - r * 0.55, cy - r), (cx + r, cy - r * 0.55), (cx - r * 0.55, cy - r * 0.05)],
                  fill=(220, 60, 50), outline=INK, width=ink_w)
    elif glyph == "sword":
        d.polygon([(cx, cy - r), (cx + r * 0.16, cy - r * 0.75), (cx + r * 0.16, cy + r * 0.35),
                   (cx - r * 0.16, cy + r * 0.35), (cx - r * 0.16, cy - r * 0.75)], fill=(220, 230, 240), outline=INK,
                  width=ink_w)
        d.rectangle((cx - r * 0.5, cy + r * 0.35, cx + r * 0.5, cy + r * 0.5), fill=(200, 150, 50), outline=INK,
                    width=ink_w)
        d.rectangle((cx - r * 0.1, cy + r * 0.5, cx + r * 0.1, cy + r), fill=(110, 70, 40), outline=INK, width=ink_w)
    elif glyph == "person":
        d.ellipse((cx - r * 0.4, cy - r, cx + r * 0.4, cy - r * 0.2), fill=(70, 120, 210), outline=INK, width=ink_w)
        d.chord((cx - r * 0.8, cy - r * 0.1, cx + r * 0.8, cy + r * 1.5), 180, 360, fill=(70, 120, 210), outline=INK,
                width=ink_w)
    elif glyph == "cart":
        d.polygon([(cx - r, cy - r * 0.6), (cx + r, cy - r * 0.6), (cx + r * 0.7, cy + r * 0.4), (cx - r * 0.7, cy + r * 0.4)],
                  fill=(90, 170, 80), outline=INK, width=ink_w)
        for s in (-1, 1):
            d.ellipse((cx + s * r * 0.5 - 14, cy + r * 0.55, cx + s * r * 0.5 + 14, cy + r * 0.55 + 28), fill=INK)
    else:  # gear
        D.paste_center(img, gear(int(w * 0.8), int(h * 0.8), 8, (120, 130, 160)), cx, cy)
    return img


@look
def item_panel(w, h):
    img = D.nine_box(w, h, (90, 64, 40), (40, 28, 20), 8, 20, inner_line=(170, 130, 80))
    d = ImageDraw.Draw(img)
    for x in (140, w - 135):
        d.rounded_rectangle((x - 70, h / 2 - 70, x + 70, h / 2 + 70), radius=16, fill=(50, 36, 24),
                            outline=(200, 160, 100), width=4)
    return img


@look
def badge(w, h, colour):
    return D.rounded_box(w, h, colour, border=INK, border_w=5, radius=20)


@look
def stamina_icon(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, w - 4, h - 4), radius=20, fill=(60, 150, 230), outline=INK, width=5)
    D.glyph(d, "lighting", w / 2, h / 2, h * 0.34, (255, 240, 120), INK)
    return img


@look
def cocoa_band(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w, h - 1), fill=INK)
    d.rectangle((0, 6, w, h - 7), fill=(255, 236, 190))
    return img


@look
def pointer(w, h, state):
    colour = {"normal": (250, 170, 40), "pressed": (200, 130, 30), "disabled": (150, 150, 150)}[state]
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    inset = 10 if state == "pressed" else 0
    d.polygon([(w / 2, 20 + inset), (w - 20 - inset, h - 40), (20 + inset, h - 40)], fill=colour, outline=INK, width=10)
    return img


@look
def banner(w, h, colour):
    return D.banner(w, h, colour)


@look
def roll_bar(w, h):
    img = D.nine_box(w, h, (40, 34, 62), (200, 170, 110), 10, 60)
    d = ImageDraw.Draw(img)
    for i in range(8):
        y = 60 + 170 * i + 85
        d.ellipse((w / 2 - 80, y - 80, w / 2 + 80, y + 80), fill=(60, 52, 90), outline=(120, 110, 160), width=4)
    return img


@look
def band(w, h, colour):
    img = D.canvas(w, h, D.rgba(colour, 220))
    d = ImageDraw.Draw(img)
    d.line((0, 0, w, 0), fill=(255, 220, 90), width=2)
    d.line((0, h - 1, w, h - 1), fill=(255, 220, 90), width=2)
    return img


@look
def hero(w, h, pose=0):
    return D.drop_shadow(D.hero(w, h, pose), offset=6, blur=5)


# Item pictures: twelve kinds of object in the element colours, so every picture id differs.
ITEM_KINDS = ["sword", "shield", "amulet", "ring", "potion", "boots", "staff", "helmet", "scroll", "gem", "bow", "orb"]
ITEM_COLOURS = ["earth", "lighting", "wind", "fire", "water"]


def item_kind(pic):
    """What item picture `pic` shows; the item table names each item after its picture's kind."""
    return ITEM_KINDS[(pic - 1) % len(ITEM_KINDS)]


@look
def item(w, h, pic):
    kind = item_kind(pic)
    el = ITEM_COLOURS[(pic - 1 + (pic - 1) // len(ITEM_KINDS)) % len(ITEM_COLOURS)]
    base, light = ELEMENT[el]
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h / 2, w * 0.36
    lw = 5
    metal = (210, 216, 228)
    if kind == "sword":
        d.polygon([(cx + r, cy - r), (cx + r * 0.8, cy - r * 0.55), (cx - r * 0.3, cy + r * 0.55), (cx - r * 0.55, cy + r * 0.3),
                   (cx + r * 0.55, cy - r * 0.8)], fill=metal, outline=INK, width=lw)
        d.line((cx - r * 0.75, cy + r * 0.15, cx - r * 0.15, cy + r * 0.75), fill=base, width=16)
        d.line((cx - r * 0.45, cy + r * 0.45, cx - r * 0.9, cy + r * 0.9), fill=(110, 70, 40), width=14)
    elif kind == "shield":
        d.polygon([(cx - r, cy - r * 0.8), (cx + r, cy - r * 0.8), (cx + r * 0.85, cy + r * 0.2), (cx, cy + r),
                   (cx - r * 0.85, cy + r * 0.2)], fill=base, outline=INK, width=lw)
        d.polygon([(cx - r * 0.55, cy - r * 0.5), (cx + r * 0.55, cy - r * 0.5), (cx, cy + r * 0.5)], fill=light)
    elif kind == "amulet":
        d.arc((cx - r * 0.7, cy - r * 1.1, cx + r * 0.7, cy + r * 0.2), 200, 340, fill=(230, 190, 60), width=6)
        d.polygon(D.regular_polygon(cx, cy + r * 0.3, r * 0.6, 6), fill=base, outline=INK, width=lw)
        d.ellipse((cx - r * 0.25, cy + r * 0.05, cx + r * 0.25, cy + r * 0.55), fill=light)
    elif kind == "ring":
        d.ellipse((cx - r * 0.8, cy - r * 0.4, cx + r * 0.8, cy + r), outline=INK, width=30)
        d.ellipse((cx - r * 0.72, cy - r * 0.32, cx + r * 0.72, cy + r * 0.92), outline=(230, 190, 60), width=18)
        d.polygon(D.regular_polygon(cx, cy - r * 0.5, r * 0.45, 4, rot=0), fill=base, outline=INK, width=lw)
    elif kind == "potion":
        d.ellipse((cx - r * 0.8, cy - r * 0.3, cx + r * 0.8, cy + r), fill=base, outline=INK, width=lw)
        d.rectangle((cx - r * 0.25, cy - r, cx + r * 0.25, cy - r * 0.2), fill=(220, 230, 240), outline=INK, width=lw)
        d.ellipse((cx - r * 0.5, cy - r * 0.05, cx - r * 0.1, cy + r * 0.35), fill=light)
    elif kind == "boots":
        d.polygon([(cx - r * 0.5, cy - r), (cx + r * 0.1, cy - r), (cx + r * 0.1, cy + r * 0.3), (cx + r, cy + r * 0.5),
                   (cx + r, cy + r), (cx - r * 0.5, cy + r)], fill=base, outline=INK, width=lw)
        d.rectangle((cx - r * 0.5, cy - r, cx + r * 0.1, cy - r * 0.7), fill=light)
    elif kind == "staff":
        d.line((cx - r * 0.7, cy + r, cx + r * 0.4, cy - r * 0.5), fill=(120, 80, 40), width=16)
        d.ellipse((cx + r * 0.1, cy - r * 1.05, cx + r * 0.9, cy - r * 0.25), fill=base, outline=INK, width=lw)
        d.ellipse((cx + r * 0.3, cy - r * 0.85, cx + r * 0.55, cy - r * 0.6), fill=WHITE)
    elif kind == "helmet":
        d.chord((cx - r, cy - r, cx + r, cy + r * 0.9), 180, 360, fill=metal, outline=INK, width=lw)
        d.rectangle((cx - r, cy - r * 0.05, cx + r, cy + r * 0.35), fill=base, outline=INK, width=lw)
        d.polygon([(cx - r * 0.1, cy - r), (cx + r * 0.1, cy - r), (cx, cy - r * 1.3)], fill=base)
    elif kind == "scroll":
        d.rectangle((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), fill=(250, 236, 200), outline=INK, width=lw)
        for s in (-1, 1):
            d.ellipse((cx - r * 0.85, cy + s * r * 0.7 - r * 0.18, cx + r * 0.85, cy + s * r * 0.7 + r * 0.18), fill=base,
                      outline=INK, width=lw)
        for i in range(3):
            d.line((cx - r * 0.45, cy - r * 0.3 + i * r * 0.3, cx + r * 0.45, cy - r * 0.3 + i * r * 0.3), fill=INK, width=4)
    elif kind == "gem":
        d.polygon([(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8), (cx + r, cy - r * 0.3),
                   (cx, cy + r)], fill=base, outline=INK, width=lw)
        d.polygon([(cx - r * 0.5, cy - r * 0.3), (cx, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.3), (cx, cy + r * 0.7)],
                  fill=light)
    elif kind == "bow":
        d.arc((cx - r * 1.4, cy - r, cx + r * 0.6, cy + r), 290, 70, fill=(120, 80, 40), width=14)
        d.line((cx + r * 0.25, cy - r * 0.92, cx + r * 0.25, cy + r * 0.92), fill=INK, width=3)
        d.line((cx - r * 0.9, cy, cx + r * 0.9, cy), fill=base, width=8)
        d.polygon([(cx - r, cy), (cx - r * 0.7, cy - r * 0.15), (cx - r * 0.7, cy + r * 0.15)], fill=base)
    else:  # orb
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=base, outline=INK, width=lw)
        d.ellipse((cx - r * 0.55, cy - r * 0.6, cx - r * 0.05, cy - r * 0.15), fill=light)
    return D.drop_shadow(img, offset=4, blur=3)


@look
def rarity_bg(w, h, rarity):
    base, light, dark = RARITY[rarity]
    img = D.canvas(w, h)
    body = D.vertical_gradient(w, h, light, base)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((6, 6, w - 7, h - 7), radius=24, fill=255)
    img.paste(body, (0, 0), mask)
    glow = D.radial_glow(w * 0.9, h * 0.9, (255, 255, 255), inner=0.1)
    glow.putalpha(glow.getchannel("A").point(lambda v: v * 0.5))
    D.paste_center(img, glow, w / 2, h / 2)
    return img


@look
def rarity_border(w, h, rarity):
    base, light, dark = RARITY[rarity]
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, w - 5, h - 5), radius=34, outline=INK, width=24)
    d.rounded_rectangle((8, 8, w - 9, h - 9), radius=30, outline=base, width=14)
    d.rounded_rectangle((10, 10, w - 11, h - 11), radius=28, outline=light, width=4)
    if rarity == "gold":
        for x, y in ((20, 20), (w - 20, 20), (20, h - 20), (w - 20, h - 20)):
            d.polygon(D.star_points(x, y, 16, 7), fill=(255, 250, 200), outline=INK)
    elif rarity == "silver":
        for x, y in ((20, 20), (w - 20, 20), (20, h - 20), (w - 20, h - 20)):
            d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=light, outline=INK, width=2)
    return img


@look
def rarity_bar(w, h, rarity):
    base, light, dark = RARITY[rarity]
    img = D.rounded_box(w, h, base, border=INK, border_w=4, radius=h // 2)
    stars = {"gold": 3, "silver": 2, "copper": 1}[rarity]
    d = ImageDraw.Draw(img)
    for i in range(stars):
        x = w / 2 + (i - (stars - 1) / 2) * 30
        d.polygon(D.star_points(x, h / 2, 13, 6), fill=(255, 255, 255), outline=INK)
    return img


@look
def skill_icon(w, h, kind, effect, dim=False):
    name = effect
    """Enhancement icons: actives are round, passives are shields; the glyph names the effect."""
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    ring = (250, 190, 40) if kind == "active" else (120, 200, 255)
    if dim:
        ring = (120, 120, 120)
    if kind == "active":
        d.ellipse((4, 4, w - 4, h - 4), fill=(40, 34, 62), outline=ring, width=12)
    else:
        d.polygon([(8, 12), (w - 8, 12), (w - 16, h * 0.6), (w / 2, h - 6), (16, h * 0.6)], fill=(40, 34, 62),
                  outline=ring, width=10)
    el = {"element": "5element", "spin5": None, "spin3": None, "nudge2": None}.get(name, name.replace("weak_", ""))
    inner = int(w * 0.5)
    if el:
        icon = D.element_icon(inner, inner, el, dim=dim)
        D.paste_center(img, icon, w / 2, h / 2)
    if name.startswith("weak_"):  # a red arrow down: the enemy's guard against the element drops
        red = (255, 110, 90) if not dim else (170, 170, 170)
        d.polygon([(w * 0.68, h * 0.62), (w * 0.9, h * 0.62), (w * 0.79, h * 0.86)], fill=red, outline=INK)
        d.rectangle((w * 0.75, h * 0.44, w * 0.83, h * 0.63), fill=red)
    if name == "spin3":  # turns for every cocoa line: a cocoa bean with the plus
        D.paste_center(img, D.element_icon(int(w * 0.34), int(h * 0.34), "cocoa", dim=dim), w * 0.4, h / 2)
    if name in ("spin5", "spin3"):
        D.draw_text(img, "+", w / 2 if name == "spin5" else w * 0.64, h / 2, 62 if name == "spin5" else 50,
                    fill=(140, 240, 120) if not dim else (170, 170, 170))
        d.arc((w * 0.22, h * 0.22, w * 0.78, h * 0.78), 30, 320, fill=(140, 240, 120) if not dim else (170, 170, 170),
              width=8)
    if name == "nudge2":
        D.paste_center(img, clock(int(w * 0.5), int(h * 0.5)), w / 2, h / 2)
        D.draw_text(img, "+", w * 0.76, h * 0.28, 50, fill=(140, 240, 120) if not dim else (170, 170, 170))
    if dim:
        grey = img.convert("LA").convert("RGBA")
        grey.putalpha(img.getchannel("A").point(lambda v: int(v * 0.8)))
        img = grey
    return img


@look
def glow_bar(w, h, colour, bright=True):
    return D.glow_bar(w, h, colour, bright=bright)


@look
def hint_ring(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((10, 10, w - 10, h - 10), radius=40, outline=(255, 250, 150, 255), width=14)
    blur = img.filter(ImageFilter.GaussianBlur(6))
    blur.alpha_composite(img)
    return blur


@look
def burst(w, h, colour):
    img = D.ray_burst(w, h, colour, rays=10, alpha=220)
    img.alpha_composite(D.radial_glow(w, h, (255, 255, 255), inner=0.1, power=2.2))
    return img


@look
def spark(w, h, colour):
    img = D.radial_glow(w, h, colour, inner=0.05, power=2.0)
    ImageDraw.Draw(img).polygon(D.star_points(w / 2, h / 2, w * 0.48, w * 0.08, 4, rot=0), fill=(255, 255, 255, 240))
    return img


@look
def swirl(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    cx, cy = w / 2, h / 2
    for i in range(5):
        r = w * (0.12 + i * 0.08)
        d.arc((cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), i * 70, i * 70 + 220, fill=(200, 255, 240, 200 - i * 25),
              width=int(w * 0.03))
    return img.filter(ImageFilter.GaussianBlur(2))


@look
def referral_tier(w, h, n):
    img = D.nine_box(w, h, (250, 244, 226), (96, 64, 40), 10, 40)
    d = ImageDraw.Draw(img)
    step = min(70, 260 / n)  # the group of friends stays left of the text
    for i in range(n):
        x = 80 + i * step
        d.ellipse((x - 30, h / 2 - 60, x + 30, h / 2), fill=(250, 212, 170), outline=INK, width=4)
        d.chord((x - 45, h / 2 - 5, x + 45, h / 2 + 90), 180, 360, fill=(70, 120, 210), outline=INK, width=4)
    return img


@look
def cocoa_pile(w, h, beans):
    img = D.canvas(w, h)
    positions = [(0.38, 0.55), (0.62, 0.55), (0.5, 0.35)][:beans]
    for px, py in positions:
        D.paste_center(img, D.element_icon(int(w * 0.5), int(h * 0.5), "cocoa"), w * px, h * py)
    return img


@look
def cloud_band(w, h):
    img = D.canvas(w, h)
    rng = random.Random(7)
    for i in range(9):
        cw = rng.uniform(w * 0.15, w * 0.3)
        c = D.radial_glow(cw, h * 0.8, (255, 255, 255), inner=0.3)
        c.putalpha(c.getchannel("A").point(lambda v: v * 0.6))
        D.paste_center(img, c, w * i / 8, h / 2)
    return img


@look
def cloud(w, h):
    img = D.canvas(w, h)
    for dx, dy, s in ((0.3, 0.6, 0.5), (0.55, 0.45, 0.6), (0.75, 0.6, 0.45)):
        c = D.radial_glow(w * s, h * s * 2, (255, 255, 255), inner=0.45, power=1.0)
        D.paste_center(img, c, w * dx, h * dy)
    img.putalpha(img.getchannel("A").point(lambda v: v * 0.7))
    return img


@look
def orb(w, h):
    img = D.radial_glow(w, h, (255, 240, 180), inner=0.2, power=1.5)
    return img


@look
def stamp(w, h, colour):
    return D.stamp(w, h, colour)


@look
def tab(w, h, colour):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, -40, w - 1, h - 1), radius=50, fill=D.shade(colour, 0.6), outline=INK, width=8)
    d.rounded_rectangle((8, -40, w - 9, h - 20), radius=44, fill=colour)
    # The tab hangs from the top edge under the border, and the tab of the other mode hangs 70
    # units higher: only the lower part of the picture shows, so its words sit there.
    return img


@look
def logo(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    colours = [ELEMENT[k][0] for k in ("earth", "lighting", "wind", "fire", "water")]
    for i, c in enumerate(colours):
        a = math.radians(-90 + i * 72)
        D.paste_center(img, D.radial_glow(280, 280, c, inner=0.2), w / 2 + math.cos(a) * w * 0.32,
                       h / 2 + math.sin(a) * h * 0.25)
    txt = "ZOL VARA"
    size = D.fit_text(txt, w * 0.9, h * 0.55)
    D.draw_text(img, txt, w / 2 + 8, h * 0.45 + 10, size, fill=INK, stroke=INK, stroke_w=size // 8)
    D.draw_text(img, txt, w / 2, h * 0.45, size, fill=(255, 220, 80), stroke=INK, stroke_w=size // 10)
    return img


@look
def enemy(w, h, pic):
    els = ["earth", "lighting", "wind", "fire", "water"]
    el = els[(pic * 3) % 5]
    body, accent = ELEMENT[el][0], ELEMENT[els[(pic * 3 + 2) % 5]][0]
    if pic % 4 == 3:  # some creatures are darker variants
        body = D.shade(body, 0.7)
    return D.drop_shadow(D.creature(w, h, pic, body, accent), offset=8, blur=6)


@look
def caption(w, h):
    """A soft dark band that keeps the words set on it readable over any scenery."""
    img = D.canvas(w, h)
    band = D.radial_glow(w, h, (20, 16, 40), inner=0.55)
    band.putalpha(band.getchannel("A").point(lambda v: v * 0.7))
    D.paste_center(img, band, w / 2, h / 2)
    return img


@look
def shop_banner(w, h, colour, kind):
    img = D.rounded_box(w, h, colour, border=INK, border_w=12, radius=50)
    d = ImageDraw.Draw(img)
    D.paste_center(img, D.ray_burst(h, h, D.shade(colour, 1.5), rays=10, alpha=110), w * 0.2, h / 2)
    if kind == "dailydeal":
        D.paste_center(img, item(200, 200, 5), w * 0.2, h / 2)
    elif kind == "limitedoffer":
        D.paste_center(img, discount_badge(200, 200, "gold"), w * 0.2, h / 2)
    elif kind == "getcocoa":
        D.paste_center(img, cocoa_pile(240, 240, 3), w * 0.2, h / 2)
    else:
        D.paste_center(img, round_button(200, 200, "thumb", (60, 90, 180)), w * 0.2, h / 2)
    d.line((w * 0.38, h * 0.72, w * 0.86, h * 0.72), fill=D.shade(colour, 1.4), width=6)
    return img


@look
def shop_row(w, h, colour, rarity):
    if rarity:
        base, light, dark = RARITY[rarity]
        return D.nine_box(w, h, D.shade(light, 0.95), dark, 10, 36, inner_line=base)
    return D.nine_box(w, h, colour, (232, 190, 110), 10, 36)


@look
def back_button(w, h, state):
    img = D.button(w, h, (90, 150, 220), state="pressed" if state == "pressed" else "normal")
    d = ImageDraw.Draw(img)
    cy = h * 0.45
    d.polygon([(w * 0.22, cy), (w * 0.5, cy - h * 0.25), (w * 0.5, cy + h * 0.25)], fill=WHITE)
    d.rectangle((w * 0.48, cy - h * 0.09, w * 0.78, cy + h * 0.09), fill=WHITE)
    return img


@look
def price(w, h, price):
    img = D.canvas(w, h)
    txt = str(price)
    D.draw_text(img, txt, w / 2, h / 2, D.fit_text(txt, w * 0.9, h * 0.85, mono=True), fill=(255, 230, 120),
                stroke_w=6, mono=True)
    return img


@look
def discount_badge(w, h, rarity):
    base, light, dark = RARITY[rarity]
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon(D.star_points(w / 2, h / 2, w * 0.48, w * 0.38, 14), fill=(220, 50, 50), outline=INK)
    d.ellipse((w * 0.18, h * 0.18, w * 0.82, h * 0.82), fill=base, outline=INK, width=4)
    D.draw_text(img, "-50%", w / 2, h / 2, D.fit_text("-50%", w * 0.56, h * 0.3))
    return img


@look
def ribbon(w, h, colour):
    img = D.canvas(w, h)
    ImageDraw.Draw(img).polygon([(0, 0), (w, 0), (w, h), (w / 2, h - w * 0.6), (0, h)], fill=colour, outline=INK)
    return img


@look
def cutin_band(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(0, h * 0.15), (w, 0), (w, h * 0.85), (0, h)], fill=(250, 200, 60, 235), outline=INK)
    for i in range(12):
        x = i * w / 11
        d.line((x, h * 0.15, x + 80, h * 0.85), fill=(255, 240, 160, 160), width=10)
    return img


@look
def hit_spark(w, h, kind):
    base, light = ELEMENT[kind]
    img = D.radial_glow(w, h, base, inner=0.1, power=1.4)
    d = ImageDraw.Draw(img)
    d.polygon(D.star_points(w / 2, h / 2, w * 0.45, w * 0.12, 6), fill=D.rgba(light, 240))
    return img


@look
def trophy(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    gold = (240, 190, 50)
    for s in (-1, 1):  # the two handles
        cx = w / 2 + s * w * 0.36
        d.ellipse((cx - w * 0.12, h * 0.06, cx + w * 0.12, h * 0.34), outline=INK, width=16)
        d.ellipse((cx - w * 0.12 + 4, h * 0.06 + 4, cx + w * 0.12 - 4, h * 0.34 - 4), outline=gold, width=8)
    d.chord((w * 0.15, -h * 0.1, w * 0.85, h * 0.6), 0, 180, fill=gold, outline=INK, width=8)
    d.rectangle((w * 0.44, h * 0.58, w * 0.56, h * 0.78), fill=gold, outline=INK, width=6)
    d.rounded_rectangle((w * 0.25, h * 0.78, w * 0.75, h * 0.95), radius=10, fill=(110, 70, 40), outline=INK, width=6)
    d.polygon(D.star_points(w / 2, h * 0.25, w * 0.12, w * 0.05), fill=WHITE)
    return img


@look
def star_shape(w, h, colour):
    img = D.canvas(w, h)
    ImageDraw.Draw(img).polygon(D.star_points(w / 2, h / 2 + h * 0.04, w * 0.47, w * 0.2), fill=colour, outline=INK,
                                width=5)
    return img


@look
def chest(w, h):
    img = D.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((w * 0.08, h * 0.4, w * 0.92, h * 0.95), radius=20, fill=(150, 90, 40), outline=INK, width=8)
    d.chord((w * 0.08, h * 0.05, w * 0.92, h * 0.75), 180, 360, fill=(170, 100, 45), outline=INK, width=8)
    d.rectangle((w * 0.08, h * 0.38, w * 0.92, h * 0.48), fill=(240, 190, 50), outline=INK, width=6)
    d.rounded_rectangle((w * 0.44, h * 0.36, w * 0.56, h * 0.58), radius=8, fill=(240, 190, 50), outline=INK, width=6)
    return img


# --- picture files ----------------------------------------------------------------------------

SCENERY = {
    "day": ((120, 180, 240), (220, 240, 250), (90, 150, 90), False),
    "dusk": ((70, 60, 130), (240, 170, 140), (80, 70, 110), False),
    "night": ((14, 20, 50), (50, 70, 120), (30, 40, 70), True),
    "forest": ((90, 150, 120), (200, 230, 200), (40, 100, 60), False),
    "desert": ((230, 180, 120), (250, 230, 190), (190, 140, 80), False),
    "snow": ((160, 190, 220), (240, 248, 255), (200, 210, 230), False),
    "sea": ((60, 130, 200), (180, 220, 240), (40, 90, 150), False),
    "volcano": ((60, 30, 40), (200, 90, 60), (70, 40, 40), True),
}


@look
def scenery(w, h, seed, palette):
    top, bottom, hill, stars = SCENERY[palette]
    img = D.landscape(w, h, top, bottom, hill, seed, stars=stars)
    # a gentle veil keeps the board and the labels readable on top
    veil = Image.new("RGBA", (w, h), (255, 255, 255, 30))
    img.alpha_composite(veil)
    return img


@look
def title_still(w, h):
    img = scenery(w, h, 2, "dusk")  # the title's cover picture, with the intro's end state on it
    # placed from the middle, where every screen shape sees them
    unit = D.LANDSCAPE_UNIT
    D.paste_center(img, logo(960, 336), w / 2, h * 0.2)  # as the intro's logo ends
    D.paste_center(img, D.drop_shadow(D.creature(700, 700, 99, (110, 60, 140), (230, 80, 60))), w / 2 + unit * 0.18,
                   h * 0.6)
    D.paste_center(img, hero(600, 720, 2), w / 2 - unit * 0.18, h * 0.68)
    D.paste_center(img, caption(800, 110), w / 2, h * 0.9)  # the title sets "touch to start" on it
    return img


@look
def promotion_banner(w, h):
    """A house promotion the event server can name: the shop's daily half-price deal. Everything
    that must be read sits in the middle 900 units, so a tall phone (945 wide) crops nothing; the
    lower third is kept for its words."""
    img = scenery(w, h, 7, "dusk")
    veil = Image.new("RGBA", (w, h), (40, 20, 60, 120))
    img.alpha_composite(veil)
    D.paste_center(img, D.ray_burst(1400, 1400, (255, 214, 120), rays=16, alpha=90), w / 2, h * 0.46)
    D.paste_center(img, D.drop_shadow(cocoa_pile(760, 760, 3), offset=12, blur=10), w / 2, h * 0.46)
    D.paste_center(img, logo(860, 300), w / 2, h * 0.12)
    return img  # its three lines of words are set by the game (manifest)


@look
def publisher_logo(w, h):
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    # the circle and the name side by side, a clear gap between them, the pair centred
    name_w = D.text_size("Ovantis", 110)[0]
    gap, circle = 40, 200
    left = (w - circle - gap - name_w) / 2
    d.ellipse((left, h / 2 - 200, left + circle, h / 2), fill=(60, 120, 210))
    d.ellipse((left + 70, h / 2 - 130, left + 130, h / 2 - 70), fill=WHITE)
    D.draw_text(img, "Ovantis", left + circle + gap + name_w / 2, h / 2 - 100, 110, fill=(40, 60, 110), stroke=None)
    D.draw_text(img, "games", w / 2, h / 2 + 120, 80, fill=(120, 130, 160), stroke=None)
    return img


@look
def developer_logo(w, h):
    # shaped as a 9 : 16 phone, the mark and name about its middle: the splash fits the
    # picture to the screen from the top, so on every phone the logo stands mid-screen
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    D.paste_center(img, D.element_icon(360, 360, "5element"), w / 2, h * 0.42)
    D.draw_text(img, "Quorvel", w / 2, h * 0.56, 150, fill=(60, 50, 90), stroke=None)
    D.draw_text(img, "studio", w / 2, h * 0.62, 90, fill=(130, 120, 160), stroke=None)
    return img


@look
def fallen_hero(w, h):
    img = D.canvas(w, h)
    D.paste_center(img, D.radial_glow(w, h * 0.4, (40, 30, 60), inner=0.2), w / 2, h * 0.85)
    fallen = D.hero(int(w * 0.8), int(h * 0.8), 0).rotate(80, resample=Image.BICUBIC, expand=True)
    D.paste_center(img, fallen, w / 2, h * 0.72)
    d = ImageDraw.Draw(img)
    for i in range(3):
        x = w * (0.3 + i * 0.2)
        d.polygon(D.star_points(x, h * 0.3 - i * 20, 30, 12), fill=(255, 230, 90), outline=INK)
    return img


@look
def revive_button(w, h):
    def extra(img, state):
        D.paste_center(img, D.element_icon(90, 90, "cocoa"), w * 0.8, (h - 16) / 2)
    return D.button(w, h, (70, 170, 80), glyph_fn=extra)


@look
def hexagon_stencil(w, h):
    img = D.canvas(w, h)
    ImageDraw.Draw(img).polygon(D.regular_polygon(w / 2, h / 2, w / 2 - 2, 6, rot=0), fill=(255, 255, 255, 255))
    return img
