# The asset manifest: every sprite frame (with its atlas), every picture file, UI-widget file,
# armature file, sound and font the game loads, with its size in design units (2048 units = the
# screen height) and its look. The generator (assetgen.py) draws from this list, and the content
# tests walk the generated tree against the names the game's code asks for. Sizes follow the
# layouts: nine-slice pictures are at least as big as their cap insets, item pictures are
# 180 x 180, board boxes 243 units, enemies 600 to 800 units tall.
#
# Families sized by the data: item pictures 1..ITEM_PICTURES, enemy pictures 1..ENEMY_PICTURES
# (below 27 in "enemy-1", from 27 in "enemy-2"), stage backdrops 1..BACKGROUNDS. The data files
# may only use ids inside these ranges (a content test checks it).

ITEM_PICTURES = 48
ENEMY_PICTURES = 32
BACKGROUNDS = 8
SHOP_PRICES = range(1, 100)   # whole cocoa prices the shop can show: "shop_price_%03d.png" of price x 10

# Atlas names, in the order the generator writes them.
ATLASES = ["all-1", "all-2", "all-3", "cutscene", "items", "items2", "effect", "referral", "new_ui_pk", "bg_1",
           "new_mission", "result", "BG_preview", "enemy-1", "enemy-2", "shop", "ingame"]

ELEMENTS = {1: "earth", 2: "lighting", 3: "wind", 4: "5element", 5: "cocoa", 7: "fire", 8: "water"}

FRAMES = []   # dicts: name, atlas, w, h, look, args, words
FILES = []    # dicts: name, w, h, look, args, words (".jpg" written as JPEG, ".png" as PNG)

# Pictures with words: no picture carries a word of any language. A picture that needs words
# (a title ribbon, a stamp, a worded button) is drawn with a clear place for them, and lists
# them here: the text key of the game's text tables and the box they fill, as fractions of the
# picture from its top left (left, top, right, bottom), with the letters' fill and outline
# colours. The generator writes the list to "picture_words.json" (docs/formats/picture-words.md),
# and the game sets each text there as a label in the player's language. Numbers, signs and the
# makers' names in their logos are not words of a language and stay in the pictures.
INK = (40, 32, 56)
WHITE = (255, 255, 255)


def words(key, box, fill=WHITE, outline=INK):
    return dict(key=key, box=box, fill=fill, outline=outline)


# The word places of the looks that have one.
BANNER_WORDS = (0.14, 0.22, 0.86, 0.78)
BUTTON_WORDS = (0.12, 0.16, 0.88, 0.76)
STAMP_WORDS = (0.12, 0.22, 0.88, 0.78)


def frame(name, atlas, w, h, look, words=(), **args):
    FRAMES.append(dict(name=name, atlas=atlas, w=w, h=h, look=look, args=args, words=list(words)))


def picture(name, w, h, look, words=(), **args):
    FILES.append(dict(name=name, w=w, h=h, look=look, args=args, words=list(words)))


# --- all-1: the board, the battle HUD and the element icons ---------------------------------------
for code, kind in ELEMENTS.items():
    frame(f"icon_{kind}.png", "all-1", 200, 200, "element", kind=kind)
frame("machine2a.png", "all-1", 860, 860, "board_plate")
frame("machine2f.png", "all-1", 860, 860, "board_blink")
for cell in range(1, 10):
    frame(f"machine_square_{cell}a.png", "all-1", 240, 240, "square", state="blocked", cell=cell)
    frame(f"machine_square_{cell}b.png", "all-1", 240, 240, "square", state="empty", cell=cell)
    frame(f"machine_square_{cell}d.png", "all-1", 240, 240, "square", state="filled", cell=cell)
    frame(f"machine_square_{cell}a_glow.png", "all-1", 240, 240, "square_glow", cell=cell)
frame("machine.png", "all-1", 1000, 120, "machine_measure")
frame("machine02.png", "all-1", 300, 720, "machine_pillar", side="left")
frame("machine03.png", "all-1", 300, 720, "machine_pillar", side="right")
frame("machine2b.png", "all-1", 240, 300, "machine_wing")
frame("machine2c.png", "all-1", 1600, 460, "machine_base")
frame("machine2d.png", "all-1", 140, 460, "timer_base")
frame("machine2e.png", "all-1", 150, 150, "queue_slot")
frame("machine_light.png", "all-1", 60, 60, "lamp")
frame("machine_gear.png", "all-1", 140, 140, "gear", teeth=10, colour=(120, 128, 150))
frame("countera01.png", "all-1", 100, 100, "clock")
frame("timebar01.png", "all-1", 90, 420, "tube", part="back")
frame("timebar02.png", "all-1", 90, 40, "tube", part="cap")
frame("timebar03.png", "all-1", 90, 420, "tube", part="warning")
frame("timebar04.png", "all-1", 60, 400, "tube", part="fill")
frame("timebar05.png", "all-1", 90, 40, "tube", part="foot")
frame("timebar06.png", "all-1", 90, 420, "tube", part="glass")
frame("black.png", "all-1", 8, 8, "solid", colour=(0, 0, 0))
frame("counter00.png", "all-1", 320, 110, "combo_title", words=[words("picture_combo", (0.1, 0.2, 0.9, 0.8),
                                                                            fill=(255, 210, 60))])
for n in range(1, 9):
    frame(f"counter0{n}.png", "all-1", 160, 170, "combo_digit", n=n)
# The frame around the enemy view: a border only, so the enemy behind it keeps its colours.
frame("blue_frame.png", "all-1", 220, 220, "nine", fill=(24, 40, 84, 0), border=(110, 170, 255), bw=26, radius=60)
frame("bar_red.png", "all-1", 40, 40, "gauge", colour=(226, 56, 46))
frame("bar_green.png", "all-1", 40, 40, "gauge", colour=(86, 196, 64))
frame("bar_empty.png", "all-1", 40, 40, "gauge", colour=(40, 36, 52), empty=True)
for suffix, kind in (("e", "earth"), ("l", "lighting"), ("w", "wind"), ("fire", "fire"), ("water", "water"),
                     ("n", None)):
    frame(f"battle_weak_{suffix}.png", "all-1", 220, 220, "weak_badge", kind=kind)
frame("buttom_pause.png", "all-1", 160, 160, "round_button", glyph="pause", colour=(70, 110, 200))
frame("buttom_pause_on.png", "all-1", 160, 160, "round_button", glyph="pause", colour=(70, 110, 200),
      state="pressed")
frame("red.png", "all-1", 600, 40, "streak", colour=(255, 90, 80))

# --- all-2: popups, buttons, tutorial pieces ---------------------------------------------------------
# Boxes that carry the game's white labels are dark, so the text reads on them.
frame("info_box.png", "all-2", 260, 1298, "nine", fill=(44, 36, 70), border=(232, 190, 110), bw=22, radius=70,
      inner=(120, 100, 160))
frame("purchase_button.png", "all-2", 100, 360, "nine_button", colour=(226, 118, 22))
frame("buttom_exit.png", "all-2", 200, 200, "round_button", glyph="cross", colour=(220, 70, 60))
frame("buttom_shop_blue.png", "all-2", 300, 130, "nine_button_flat", colour=(50, 140, 230))
frame("buttom_shop_grey.png", "all-2", 300, 130, "nine_button_flat", colour=(150, 150, 156))
frame("buttom_share.png", "all-2", 300, 150, "word_button", colour=(60, 90, 180),
      words=[words("picture_share", BUTTON_WORDS)])
frame("yellow_frame.png", "all-2", 121, 322, "nine", fill=(255, 230, 60, 0), border=(255, 220, 40), bw=14,
      radius=30)
frame("arrow.png", "all-2", 120, 150, "arrow")
frame("dialog1.png", "all-2", 80, 300, "dialog", part="left")
frame("dialog2.png", "all-2", 8, 300, "dialog", part="middle")
frame("dialog3.png", "all-2", 80, 300, "dialog", part="right")
frame("vkr_finger2.png", "all-2", 150, 200, "finger")
frame("box.png", "all-2", 120, 120, "nine", fill=(255, 255, 255), border=(90, 90, 110), bw=8, radius=24)
frame("inputbox.png", "all-2", 120, 120, "nine", fill=(255, 252, 240), border=(150, 110, 60), bw=8, radius=24)
frame("register.png", "all-2", 400, 150, "word_button", colour=(70, 170, 80),
      words=[words("picture_register", BUTTON_WORDS)])
frame("popup_exitbar.png", "all-2", 1000, 60, "exit_bar")
frame("border.png", "all-2", 1600, 60, "top_border")
frame("tick.png", "all-2", 120, 120, "tick")
frame("details_button.png", "all-2", 120, 120, "round_button", glyph="info", colour=(60, 140, 220))
frame("popup_lighting.png", "all-2", 1000, 1000, "rays", colour=(255, 236, 150))
frame("popup_lightingblue.png", "all-2", 1000, 1000, "rays", colour=(150, 210, 255))

# --- all-3: player bar, inventory and status screen ---------------------------------------------------
frame("v.png", "all-3", 12, 220, "separator")
frame("button_1.png", "all-3", 220, 220, "nav_button", state="normal")
frame("button_on.png", "all-3", 220, 220, "nav_button", state="pressed")
frame("button_off.png", "all-3", 220, 220, "nav_button", state="disabled")
for name, g in (("mission_icon", "flag"), ("equip_icon", "sword"), ("status_icon", "person"),
                ("gizmor_icon", "cart"), ("info_icon", "gear")):
    frame(f"{name}.png", "all-3", 150, 150, "nav_icon", glyph=g)
frame("item_bg.png", "all-3", 467, 170, "item_panel")
# the player bar carries a black and a pale label: a mid tone keeps both readable
frame("bar_player.png", "all-3", 210, 199, "nine", fill=(104, 124, 160), border=(40, 32, 56), bw=8, radius=8)
frame("exp.png", "all-3", 110, 90, "badge", colour=(90, 170, 60), words=[words("exp", (0.1, 0.16, 0.9, 0.84))])
frame("sta.png", "all-3", 110, 90, "stamina_icon")
frame("cocoa_bg.png", "all-3", 200, 99, "cocoa_band")
frame("point.png", "all-3", 4, 4, "solid", colour=(255, 255, 255, 1))
frame("button_pointer.png", "all-3", 200, 200, "pointer", state="normal")
frame("button_pointer_sm.png", "all-3", 200, 200, "pointer", state="pressed")
frame("button_pointer_grey.png", "all-3", 200, 200, "pointer", state="disabled")
frame("title_status.png", "all-3", 700, 150, "banner", colour=(70, 120, 210),
      words=[words("picture_status", BANNER_WORDS)])
frame("title_attackdamage.png", "all-3", 640, 110, "banner", colour=(210, 90, 60),
      words=[words("picture_attack_damage", BANNER_WORDS)])
frame("title_skill.png", "all-3", 420, 110, "banner", colour=(90, 150, 80), words=[words("picture_skills", BANNER_WORDS)])
frame("title_inventory.png", "all-3", 700, 150, "banner", colour=(200, 140, 40),
      words=[words("picture_items", BANNER_WORDS)])
frame("equip_bg.png", "all-3", 200, 329, "plain_box", fill=(60, 48, 80), border=(200, 170, 110))
frame("equip_roll_bar.png", "all-3", 220, 1420, "roll_bar")

# --- cutscene ---------------------------------------------------------------------------------------
frame("cutscene_bg.png", "cutscene", 1600, 10, "band", colour=(20, 16, 40))
frame("cutin_hero.png", "cutscene", 500, 600, "hero", pose=2)

# --- items and items2: item pictures, rarity frames, enhancement icons -------------------------------
for pic in range(1, ITEM_PICTURES + 1):
    frame(f"item_{pic:02d}.png", "items" if pic <= 24 else "items2", 180, 180, "item", pic=pic)
for rarity in ("gold", "silver", "copper"):
    frame(f"item_{rarity}_bg.png", "items", 180, 180, "rarity_bg", rarity=rarity)
    frame(f"item_{rarity}_border.png", "items", 220, 220, "rarity_border", rarity=rarity)
    frame(f"item_{rarity}_bar.png", "items", 160, 36, "rarity_bar", rarity=rarity)
ACTIVE_ICONS = ["earth", "lighting", "wind", "weak_lighting", "weak_earth", "weak_wind", "nudge2", "fire", "water",
                "weak_fire", "weak_water"]
PASSIVE_ICONS = ["earth", "lighting", "wind", "element", "spin5", "spin3", "fire", "water"]
for name in ACTIVE_ICONS:
    frame(f"icon_a_{name}.png", "items2", 160, 160, "skill_icon", kind="active", effect=name)
    frame(f"icon_a_{name}_d.png", "items2", 160, 160, "skill_icon", kind="active", effect=name, dim=True)
for name in PASSIVE_ICONS:
    frame(f"icon_b_{name}.png", "items2", 160, 160, "skill_icon", kind="passive", effect=name)
    frame(f"icon_b_{name}_d.png", "items2", 160, 160, "skill_icon", kind="passive", effect=name, dim=True)

# --- effect: line highlights, hints and bursts ------------------------------------------------------
frame("hint_effect_03.png", "effect", 800, 100, "glow_bar", colour=(255, 240, 120), bright=True)
frame("hint_effect_04.png", "effect", 800, 100, "glow_bar", colour=(255, 220, 90), bright=False)
frame("hint_effect_05.png", "effect", 240, 240, "hint_ring")
frame("effect_01.png", "effect", 200, 200, "burst", colour=(255, 230, 120))
frame("line_glow.png", "effect", 900, 140, "glow_bar", colour=(255, 255, 200), bright=True)
frame("line_spark.png", "effect", 80, 80, "spark", colour=(255, 250, 210))
frame("cyclone_swirl.png", "effect", 600, 600, "swirl")

# --- referral -----------------------------------------------------------------------------------------
frame("vkr.png", "referral", 300, 360, "hero", pose=0)
for n in (1, 3, 5):
    frame(f"{n}referral{'s' if n > 1 else ''}.png", "referral", 900, 260, "referral_tier", n=n,
          words=[words(f"picture_referral{n}", (0.4, 0.28, 0.94, 0.72), fill=(120, 70, 30), outline=WHITE)])

# --- new_ui_pk: login bonus and deal of the day --------------------------------------------------------
frame("today_cocoa2.png", "new_ui_pk", 180, 180, "cocoa_pile", beans=2)
frame("today_cocoa3.png", "new_ui_pk", 180, 180, "cocoa_pile", beans=3)
frame("popup_title_dailydeal.png", "new_ui_pk", 900, 200, "banner", colour=(220, 80, 60),
      words=[words("picture_deal_of_the_day", BANNER_WORDS)])
frame("popup_title_dailydeal_shop.png", "new_ui_pk", 500, 180, "word_button", colour=(60, 160, 80),
      words=[words("picture_go_to_shop", BUTTON_WORDS)])
frame("popup_msg03.png", "new_ui_pk", 800, 250, "banner", colour=(240, 170, 30),
      words=[words("picture_level_up", BANNER_WORDS)])

# --- bg_1: the animated menu background -------------------------------------------------------------
frame("bg_2.png", "bg_1", 1200, 200, "cloud_band")
frame("menu_cloud.png", "bg_1", 500, 200, "cloud")
frame("menu_orb.png", "bg_1", 120, 120, "orb")

# --- new_mission: the mission list ---------------------------------------------------------------------
frame("mission_box.png", "new_mission", 150, 237, "nine", fill=(48, 58, 110), border=(232, 190, 110), bw=12,
      radius=40, inner=(100, 120, 190))
frame("mission_box_hard.png", "new_mission", 150, 237, "nine", fill=(96, 30, 44), border=(255, 130, 90), bw=12,
      radius=40, inner=(170, 70, 80))
frame("clear.png", "new_mission", 500, 200, "stamp", colour=(255, 255, 255), words=[words("picture_clear", STAMP_WORDS)])
# only the tab's lower part shows under the border, so its word sits there
frame("button_normal_a.png", "new_mission", 380, 200, "tab", colour=(60, 150, 230),
      words=[words("picture_normal", (0.1, 0.62, 0.9, 0.9))])
frame("button_hard_a.png", "new_mission", 380, 200, "tab", colour=(200, 60, 60),
      words=[words("picture_hard", (0.1, 0.62, 0.9, 0.9))])

# --- result: victory, defeat and the item-got animation --------------------------------------------------
frame("result_complete.png", "result", 600, 200, "stamp", colour=(255, 210, 60),
      words=[words("picture_complete", STAMP_WORDS, fill=(255, 210, 60))])
# the defeat places it 300 right of the centre: 540 wide, it ends inside a 9 : 16 phone
frame("result_fail.png", "result", 540, 200, "stamp", colour=(230, 80, 70),
      words=[words("picture_failed", STAMP_WORDS, fill=(230, 80, 70), outline=WHITE)])
frame("result_bonus.png", "result", 400, 150, "banner", colour=(240, 170, 30),
      words=[words("picture_first_clear", BANNER_WORDS)])
frame("reward_rays.png", "result", 800, 800, "rays", colour=(255, 240, 170))
frame("reward_text.png", "result", 700, 150, "banner", colour=(60, 160, 80),
      words=[words("picture_you_got_it", BANNER_WORDS)])

# --- BG_preview: the title intro ----------------------------------------------------------------------
# narrow enough for a tall phone (945 units) to show the whole name
frame("title_logo.png", "BG_preview", 960, 336, "logo")
frame("title_hero.png", "BG_preview", 600, 720, "hero", pose=2)
frame("title_foe.png", "BG_preview", 700, 700, "enemy", pic=99)
TOUCH_TO_START = words("picture_touch_to_start", (0.06, 0.1, 0.94, 0.9))
frame("title_tap.png", "BG_preview", 800, 110, "caption", words=[TOUCH_TO_START])
for kind in ("earth", "lighting", "wind", "fire", "water"):
    frame(f"title_orb_{kind}.png", "BG_preview", 160, 160, "element", kind=kind)

# --- enemy-1 (image ids below 27) and enemy-2 (from 27) --------------------------------------------------
for pic in range(1, ENEMY_PICTURES + 1):
    height = 600 + (pic * 37) % 201          # 600..800 units tall, spread over the ids
    frame(f"enemy_{pic:02d}.png", "enemy-1" if pic < 27 else "enemy-2", 620, height, "enemy", pic=pic)

# --- shop -------------------------------------------------------------------------------------------------
for name, key, colour in (("dailydeal", "picture_daily_deal", (220, 90, 60)),
                          ("limitedoffer", "picture_limited_offer", (150, 70, 200)),
                          ("getcocoa", "picture_get_cocoa", (120, 70, 40)), ("facebook", "like_us", (60, 90, 180))):
    frame(f"banner-{name}.png", "shop", 1080, 420, "shop_banner", colour=colour, kind=name,
          words=[words(key, (0.36, 0.3, 0.88, 0.68))])
    frame(f"title-{name}.png", "shop", 700, 140, "banner", colour=colour, words=[words(key, BANNER_WORDS)])
for rarity in ("gold", "silver", "copper"):
    frame(f"item-{rarity}-bg.png", "shop", 1150, 230, "shop_row", colour=None, rarity=rarity)
frame("item-cocoa-bg.png", "shop", 1100, 240, "shop_row", colour=(104, 64, 38), rarity=None)
frame("item-facebook-bg.png", "shop", 1100, 250, "shop_row", colour=(52, 72, 140), rarity=None)
frame("icon-like.png", "shop", 150, 150, "round_button", glyph="thumb", colour=(60, 90, 180))
frame("button-shop-back-a.png", "shop", 180, 150, "back_button", state="normal")
frame("button-shop-back-b.png", "shop", 180, 150, "back_button", state="pressed")
for price in SHOP_PRICES:
    frame(f"shop_price_{price * 10:03d}.png", "shop", 220, 100, "price", price=price)
for n, rarity in ((1, "silver"), (2, "copper"), (3, "gold")):
    frame(f"shop_price_050off_{n:02d}.png", "shop", 160, 160, "discount_badge", rarity=rarity)
frame("shop_price_discount.png", "shop", 60, 250, "ribbon", colour=(220, 50, 50))

# --- ingame: the pictures of the skeletal animations -----------------------------------------------------
frame("gear_big.png", "ingame", 260, 260, "gear", teeth=12, colour=(150, 120, 80))
frame("gear_small.png", "ingame", 150, 150, "gear", teeth=8, colour=(120, 130, 160))
frame("load_hero.png", "ingame", 240, 290, "hero", pose=1)
frame("load_dot.png", "ingame", 50, 50, "orb")
frame("cutin_band.png", "ingame", 1600, 500, "cutin_band", words=[words("picture_element_split", (0.37, 0.34, 0.87, 0.66))])
frame("cutin_face.png", "ingame", 500, 600, "hero", pose=2)
frame("cutin_flash.png", "ingame", 400, 400, "burst", colour=(255, 255, 255))
# The hit effects of the elements: a earth, b lighting, c wind, d fire, e water, f cocoa.
for suffix, kind in (("a", "earth"), ("b", "lighting"), ("c", "wind"), ("d", "fire"), ("e", "water"), ("f", "cocoa")):
    frame(f"hit_spark_{suffix}.png", "ingame", 300, 300, "hit_spark", kind=kind)
frame("rank_button.png", "ingame", 200, 200, "round_button", glyph="crown", colour=(240, 170, 30))
frame("rank_trophy.png", "ingame", 360, 420, "trophy")
frame("star.png", "ingame", 120, 120, "star_shape", colour=(255, 220, 60))
frame("reward_chest.png", "ingame", 400, 320, "chest")
frame("deal_ribbon.png", "ingame", 900, 200, "banner", colour=(200, 80, 160), words=[words("picture_welcome", BANNER_WORDS)])

# --- picture files (not in an atlas) ---------------------------------------------------------------------
# Backdrops are centred on the screen and as wide as a 16 : 9 landscape window (3640 units at the
# design height of 2048) with some to spare, so no screen shape from a tall phone to a landscape
# window shows bars at the sides; what a phone held upright sees is their middle.
BACKDROP_WIDTH = 3840
picture("bg.jpg", BACKDROP_WIDTH, 2048, "scenery", seed=1, palette="dusk")
picture("cover_bg2.jpg", BACKDROP_WIDTH, 2048, "scenery", seed=2, palette="dusk")
# the still's caption stands where the intro's "touch to start" ends: 800 x 110 at 90 % down the middle
picture("title_still.jpg", BACKDROP_WIDTH, 2048, "title_still",
        words=[words("picture_touch_to_start", (0.5 - 376 / BACKDROP_WIDTH, 0.9 - 45 / 2048, 0.5 + 376 / BACKDROP_WIDTH,
                                                0.9 + 45 / 2048))])
# A house banner the promotion event list can name as a picture among the assets.
picture("event_daily_deal.jpg", 1600, 2048, "promotion_banner",
        words=[words(key, (0.225, y - h / 2 / 2048, 0.775, y + h / 2 / 2048), fill=fill)
               for key, y, h, fill in (("picture_deal_of_the_day", 0.70, 150, (255, 220, 80)),
                                       ("picture_half_price_daily", 0.79, 72, WHITE),
                                       ("picture_tap_to_shop", 0.88, 64, (255, 236, 200)))])
picture("ovantis-logo.jpg", 1150, 600, "publisher_logo")
picture("kz-logoport.png", 1152, 2048, "developer_logo")
picture("fail.png", 600, 700, "fallen_hero")
picture("button_10cocoa.png", 420, 200, "revive_button", words=[words("picture_revive", (0.1, 0.22, 0.68, 0.7))])
picture("polygon.png", 180, 180, "hexagon_stencil")
# Pictures the battle backdrop may load as files as well as frames.
picture("red.png", 600, 40, "streak", colour=(255, 90, 80))
picture("bg_2.png", 1200, 200, "cloud_band")
picture("black.png", 8, 8, "solid", colour=(0, 0, 0))
PALETTES = ["day", "dusk", "night", "forest", "desert", "snow", "sea", "volcano"]
for n in range(1, BACKGROUNDS + 1):
    picture(f"bg_{n:02d}.jpg", BACKDROP_WIDTH, 1200, "scenery", seed=100 + n,
            palette=PALETTES[(n - 1) % len(PALETTES)])

# Fonts under the names the game asks for, copied from the Debian font packages: the game font
# and the counter font, and the two phone system fonts the labels name.
FONTS = {
    # a narrow bold face, so the long words of Bahasa and Vietnamese fit the buttons
    "bradybun.ttf": "/usr/share/fonts/truetype/noto/NotoSansDisplay-Bold.ttf",
    "RadioLand.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "Arial.ttf": "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "Thonburi.ttf": "/usr/share/fonts/truetype/tlwg/Loma.ttf",
}

# Hand-written files copied from the source tree's Resources to the resource root.
DATA_FILES = ["item.xml", "Enemy.xml", "Enemy2.xml", "Stage.xml", "Stage2.xml", "PlayerLevel.xml",
              "static_data.plist", "static_data_bh.plist", "static_data_ml.plist", "static_data_th.plist",
              "static_data_vn.plist"]
