# The UI-widget files (node trees with named keyframe actions) and the armature files (bones
# with keyframed transforms and named animations) the game loads, in the engine's JSON formats
# (docs/formats/ui-widget.md and docs/formats/armature.md). Coordinates are design units, y up,
# rotation in degrees clockwise, times in seconds. The builders below take pairs for positions
# and scales; the writers turn them into the formats' x/y and scaleX/scaleY members. Every
# frame named here is in the manifest; the content tests check it.
import math

EASES = {None: None, "linear": "linear", "in": "in", "out": "out", "inout": "inOut", "step": "step"}


# --- UI widgets -----------------------------------------------------------------------------------

def node(name, kind, position=(0, 0), children=None, size=None, scale=None, anchor=None, **fields):
    n = {"name": name, "type": kind, "x": position[0], "y": position[1]}
    if size:
        n["width"], n["height"] = size
    if scale:
        n["scaleX"], n["scaleY"] = scale
    if anchor:
        n["anchorX"], n["anchorY"] = anchor
    for k, value in fields.items():
        n[k] = list(value) if isinstance(value, tuple) else value
    if children:
        n["children"] = children
    return n


def key(t, value, ease=None):
    k = {"time": round(t, 4), "value": list(value) if isinstance(value, tuple) else value}
    if EASES[ease]:
        k["ease"] = EASES[ease]
    return k


def track(target, prop, keys, field="widget"):
    """Keys must run forward in time; a repeated key (same time, same value) is dropped."""
    kept = []
    for k in keys:
        if kept and k["time"] == kept[-1]["time"]:
            if k["value"] != kept[-1]["value"]:
                raise SystemExit(f"assetgen: {target}.{prop}: two different keys at {k['time']} s")
            kept[-1] = k
            continue
        if kept and k["time"] < kept[-1]["time"]:
            raise SystemExit(f"assetgen: {target}.{prop}: keys out of order at {k['time']} s")
        kept.append(k)
    return {field: target, "property": prop, "keys": kept}


def widget(name, atlases, size, root, actions):
    """A widget file; `size` is the root panel's, which the game places the widget by."""
    root["width"], root["height"] = size
    return {"format": "zolvara-widget", "version": 1, "sheets": [f"{a}.plist" for a in atlases], "root": root,
            "actions": {a["name"]: {"duration": a["duration"], "tracks": a["tracks"]} for a in actions}}


def action(name, duration, tracks, loop=False):
    # Looping is the caller's choice when it plays the action; `loop` only records the intent.
    del loop
    return {"name": name, "duration": duration, "tracks": tracks}


def bg_1():
    clouds = [("cloud1", (300, 1700), 0.9), ("cloud2", (1200, 1450), 1.1), ("cloud3", (700, 1150), 0.8)]
    children = [node("sky", "image", (800, 1024), file="bg.jpg")]
    tracks = []
    for i, (name, pos, s) in enumerate(clouds):
        children.append(node(name, "image", pos, frame="menu_cloud.png", scale=(s, s), opacity=200))
        drift = 220 if i % 2 == 0 else -220
        tracks.append(track(name, "position", [key(0, pos, "inout"), key(6, (pos[0] + drift, pos[1]), "inout"),
                                               key(12, pos)]))
    for i in range(5):
        name = f"orb{i}"
        x = 200 + i * 300
        children.append(node(name, "image", (x, 300), frame="menu_orb.png", opacity=0))
        t0 = i * 2.0
        tracks.append(track(name, "position", [key(0, (x, 300)), key(t0, (x, 300)), key(t0 + 4, (x + 60, 1100)),
                                               key(12, (x + 60, 1100))]))
        tracks.append(track(name, "opacity", [key(0, 0), key(t0, 0), key(t0 + 1, 200), key(t0 + 4, 0), key(12, 0)]))
    children.append(node("hills", "image", (800, 140), frame="bg_2.png", scale=(1.4, 1.4), opacity=150))
    root = node("root", "panel", (0, 0), children, size=(1600, 2048))
    return widget("bg_1", ["bg_1"], (1600, 2048), root, [action("Animation0", 12.0, tracks, loop=True)])


def bg_preview():
    """The title intro. The title places this 1600-wide widget centred, so a tall phone sees only
    its middle 945 units (328..1272): the logo, the hero, the foe and the orbs end inside them."""
    children = [
        node("glow", "image", (800, 1200), frame="title_orb_lighting.png", scale=(6, 6), opacity=0),
        node("foe", "image", (960, 1150), frame="title_foe.png", opacity=0),
        node("hero", "image", (-300, 660), frame="title_hero.png", scale=(0.85, 0.85)),
        node("logo", "image", (800, 2400), frame="title_logo.png", scale=(0.6, 0.6)),
        node("tap", "image", (800, 200), frame="title_tap.png", visible=False),
    ]
    tracks = [
        track("glow", "opacity", [key(0, 0), key(1.0, 90, "out"), key(5, 60)]),
        track("foe", "opacity", [key(0, 0), key(0.5, 0), key(1.5, 255, "out")]),
        track("foe", "scale", [key(0.5, (0.6, 0.6), "out"), key(1.5, (0.85, 0.85))]),
        track("hero", "position", [key(0, (-300, 660)), key(1.2, (-300, 660), "out"), key(2.2, (620, 660))]),
        track("logo", "position", [key(0, (800, 2400)), key(2.0, (800, 2400), "out"), key(3.0, (800, 1640))]),
        track("logo", "scale", [key(2.0, (0.6, 0.6), "out"), key(3.0, (1.05, 1.05), "inout"), key(3.4, (0.95, 0.95))]),
        track("tap", "visible", [key(0, False), key(3.6, True), key(4.1, False), key(4.4, True)]),
    ]
    for i, kind in enumerate(("earth", "lighting", "wind", "fire", "water")):
        name = f"orb_{kind}"
        children.insert(1, node(name, "image", (800, 1200), frame=f"title_orb_{kind}.png", opacity=0,
                                scale=(0.5, 0.5)))
        # a ring under the logo: the top orb ends below its letters, never behind them
        a = math.radians(90 + i * 72)
        end = (round(800 + math.cos(a) * 380), round(1130 + math.sin(a) * 300))
        tracks.append(track(name, "position", [key(0.3 + i * 0.15, (800, 1200), "out"), key(1.3 + i * 0.15, end)]))
        tracks.append(track(name, "opacity", [key(0.3 + i * 0.15, 0), key(0.8 + i * 0.15, 255)]))
        tracks.append(track(name, "scale", [key(0.3 + i * 0.15, (0.5, 0.5), "out"), key(1.3 + i * 0.15, (1, 1))]))
    root = node("root", "panel", (0, 0), children, size=(1600, 2048))
    return widget("BG_preview", ["BG_preview"], (1600, 2048), root, [action("Animation0", 5.0, tracks)])


def machine_1():
    """The board machine's lights: the battle places this widget at (vw/2 - width/2 + 182,
    vh - 1120), so its point (618, y) sits on the screen's middle line. Two gears turn beside
    the board and a row of lamps runs along its top edge, leaving the cells clear."""
    mid = 618
    children = [node("gear_left", "image", (mid - 520, 200), frame="machine_gear.png"),
                node("gear_right", "image", (mid + 520, 200), frame="machine_gear.png")]
    tracks = [track("gear_left", "rotation", [key(0, 0), key(2, 180)]),
              track("gear_right", "rotation", [key(0, 0), key(2, -180)])]
    for i in range(7):
        name = f"lamp{i}"
        children.append(node(name, "image", (mid - 300 + i * 100, 320), frame="machine_light.png"))
        on = i * 0.2
        tracks.append(track(name, "opacity", [key(0, 80), key(on, 80), key(on + 0.15, 255), key(on + 0.6, 80),
                                              key(2, 80)]))
    root = node("root", "panel", (0, 0), children, size=(1600, 400))
    return widget("machine_1", ["all-1"], (1600, 400), root, [action("Animation0", 2.0, tracks, loop=True)])


def cyclone():
    children = [node("swirl", "image", (400, 400), frame="cyclone_swirl.png", opacity=160),
                node("swirl2", "image", (400, 400), frame="cyclone_swirl.png", scale=(0.6, 0.6), opacity=200)]
    tracks = [track("swirl", "rotation", [key(0, 0), key(1.5, 360)]),
              track("swirl2", "rotation", [key(0, 0), key(1.5, -360)])]
    root = node("root", "panel", (0, 0), children, size=(800, 800))
    return widget("morvax_partical_sim_cyclone", ["effect"], (800, 800), root,
                  [action("Animation0", 1.5, tracks, loop=True)])


# Where each line's highlight sits inside its widget: the widget is placed by the effects layer
# so that this point falls on the board line (rows are horizontal, columns vertical, 6 and 7 the
# diagonals).
LINE_WIDGETS = {
    0: ((1600, 1600), (800, 780), 0, 1.0), 1: ((1600, 1600), (800, 800), 0, 1.0), 2: ((1600, 1600), (800, 830), 0, 1.0),
    3: ((1060, 1600), (525, 800), 90, 1.0), 4: ((1060, 1600), (530, 800), 90, 1.0), 5: ((1060, 1600), (525, 800), 90, 1.0),
    6: ((1600, 1600), (800, 800), 45, 1.35), 7: ((1600, 1600), (800, 800), 135, 1.35),
}


def line_widget(line):
    size, centre, rotation, length = LINE_WIDGETS[line]
    glow = node("glow", "image", centre, frame="line_glow.png", rotation=rotation, scale=(0.2, 1.0), opacity=0)
    rad = math.radians(rotation)
    half = 400 * length
    dx, dy = math.cos(rad) * half, -math.sin(rad) * half  # clockwise rotation, y up
    start = (round(centre[0] - dx), round(centre[1] - dy))
    end = (round(centre[0] + dx), round(centre[1] + dy))
    spark = node("spark", "image", start, frame="line_spark.png", opacity=0)
    tracks = [
        track("glow", "scale", [key(0, (0.2, 1.0), "out"), key(0.2, (length, 1.2)), key(0.4, (length, 0.8))]),
        track("glow", "opacity", [key(0, 0), key(0.1, 255), key(0.3, 255), key(0.4, 0)]),
        track("spark", "position", [key(0, start, "inout"), key(0.4, end)]),
        track("spark", "opacity", [key(0, 255), key(0.3, 255), key(0.4, 0)]),
    ]
    root = node("root", "panel", (0, 0), [glow, spark], size=size)
    name = f"morvax_partical_sim_item_combo_line{line:02d}"
    return widget(name, ["effect"], size, root, [action("Animation0", 0.4, tracks)])


def reward_anime():
    c = (800, 1100)
    children = [
        node("rays", "image", c, frame="reward_rays.png", opacity=0),
        node("border_item", "image", c, frame="item_gold_bg.png", scale=(2, 2)),
        node("border_item_2", "image", c, frame="item_01.png", scale=(2, 2)),
        node("border", "image", c, frame="item_gold_border.png", scale=(2, 2)),
        node("title", "image", (800, 1600), frame="reward_text.png", opacity=0),
    ]
    tracks = [track("rays", "opacity", [key(0, 0), key(0.5, 220), key(3.5, 220), key(4, 0)]),
              track("rays", "rotation", [key(0, 0), key(4, 90)]),
              track("title", "opacity", [key(0, 0), key(0.6, 0), key(1.0, 255), key(3.6, 255), key(4, 0)]),
              track("title", "scale", [key(0.6, (0.5, 0.5), "out"), key(1.0, (1, 1))])]
    for name in ("border_item", "border_item_2", "border"):
        tracks.append(track(name, "scale", [key(0, (0.1, 0.1), "out"), key(0.5, (2.3, 2.3), "inout"),
                                            key(0.8, (2, 2)), key(3.6, (2, 2), "in"), key(4, (0.1, 0.1))]))
    root = node("root", "panel", (0, 0), children, size=(1600, 2048))
    return widget("reward_anime", ["result", "items", "items2", "new_ui_pk"], (1600, 2048), root,
                  [action("Animation0", 4.0, tracks)])


# --- armatures --------------------------------------------------------------------------------------

def bone(name, parent="", frame="", position=(0, 0), scale=None, **fields):
    b = {"name": name, "parent": parent, "frame": frame, "x": position[0], "y": position[1]}
    if scale:
        b["scaleX"], b["scaleY"] = scale
    b.update(fields)
    return b


CHANNELS = {"position": ("x", "y"), "scale": ("scaleX", "scaleY"), "rotation": ("rotation",),
            "opacity": ("opacity",), "frame": ("frame",)}


def animation(name, duration, tracks, loop, ease="linear"):
    """One track per bone, as the format wants: the keys of every property of a bone go into the
    bone's track, each key naming only its own channels (channels are sampled independently)."""
    per_bone = {}
    for t in tracks:
        channels = CHANNELS[t["property"]]
        for k in t["keys"]:
            values = k["value"] if len(channels) > 1 else [k["value"]]
            out = {"time": k["time"]}
            out.update(dict(zip(channels, values)))
            if "ease" in k:
                out["ease"] = k["ease"]
            per_bone.setdefault(t["bone"], []).append(out)
    merged = [{"bone": b, "keys": sorted(keys, key=lambda k: k["time"])} for b, keys in per_bone.items()]
    return {"name": name, "duration": duration, "loop": loop, "ease": EASES[ease], "tracks": merged}


def btrack(target, prop, keys):
    return track(target, prop, keys, field="bone")


def armature(name, bones, animations):
    return {"format": "zolvara-armature", "version": 1, "sheets": ["ingame.plist"],
            "armatures": [{"name": name, "bones": bones, "animations": animations}]}


def gear2():
    bones = [bone("root"), bone("big", "root", "gear_big.png", (-60, 0)),
             bone("small", "root", "gear_small.png", (120, 50))]
    anims = [animation("Animation0", 4.0, [btrack("big", "rotation", [key(0, 0), key(4, 360)]),
                                          btrack("small", "rotation", [key(0, 0), key(4, -600)])], loop=True)]
    return armature("gear2", bones, anims)


def loadingmorvax():
    """The loading overlay: Taviro hops twice per cycle while three dots light up in turn."""
    bones = [bone("root"), bone("hero", "root", "load_hero.png", (0, 40))]
    hop = [key(0, (0, 40), "out"), key(0.3, (0, 110), "in"), key(0.6, (0, 40), "out"), key(0.9, (0, 110), "in"),
           key(1.2, (0, 40))]
    squash = [key(0, (1.1, 0.9), "out"), key(0.1, (1, 1)), key(0.55, (1, 1), "out"), key(0.6, (1.1, 0.9), "out"),
              key(0.7, (1, 1)), key(1.15, (1, 1), "out"), key(1.2, (1.1, 0.9))]
    tracks = [btrack("hero", "position", hop), btrack("hero", "scale", squash)]
    for i in range(3):
        name = f"dot{i}"
        bones.append(bone(name, "root", "load_dot.png", (-60 + i * 60, -130), opacity=80))
        t = i * 0.3
        tracks.append(btrack(name, "opacity", [key(0, 80), key(t, 80), key(t + 0.1, 255), key(t + 0.4, 80),
                                               key(1.2, 80)]))
    return armature("loadingmorvax", bones, [animation("Animation0", 1.2, tracks, loop=True)])


def cut_scene_mix():
    bones = [bone("root"), bone("band", "root", "cutin_band.png", (-1800, 0), rotation=-8),
             bone("face", "band", "cutin_face.png", (-450, 40)),
             bone("flash", "root", "cutin_flash.png", (0, 0), opacity=0, scale=(0.2, 0.2))]
    tracks = [btrack("band", "position", [key(0, (-1800, 0), "out"), key(0.35, (0, 0)), key(1.4, (0, 0), "in"),
                                          key(1.8, (1800, 0))]),
              btrack("face", "position", [key(0.2, (-450, -200), "out"), key(0.6, (-450, 40))]),
              btrack("flash", "opacity", [key(0.3, 0), key(0.45, 255), key(0.9, 0)]),
              btrack("flash", "scale", [key(0.3, (0.2, 0.2), "out"), key(0.9, (4, 4))])]
    return armature("cut_scene_mix", bones, [animation("Animation0", 1.8, tracks, loop=False)])


def hit_particles(suffix):
    bones = [bone("root"), bone("core", "root", f"hit_spark_{suffix}.png", scale=(0.3, 0.3))]
    tracks = [btrack("core", "scale", [key(0, (0.3, 0.3), "out"), key(0.4, (1.6, 1.6))]),
              btrack("core", "opacity", [key(0, 255), key(0.4, 255), key(0.8, 0)]),
              btrack("core", "rotation", [key(0, 0), key(0.8, 90)])]
    for i in range(4):
        name = f"bit{i}"
        a = math.radians(45 + i * 90)
        bones.append(bone(name, "root", f"hit_spark_{suffix}.png", scale=(0.25, 0.25)))
        end = (round(math.cos(a) * 260), round(math.sin(a) * 260))
        tracks.append(btrack(name, "position", [key(0, (0, 0), "out"), key(0.7, end)]))
        tracks.append(btrack(name, "opacity", [key(0, 255), key(0.5, 255), key(0.8, 0)]))
    return armature(f"partical_sim_02{suffix}", bones, [animation("Animation0", 0.8, tracks, loop=False)])


def pop_up_ranking():
    bones = [bone("root"), bone("button", "root", "rank_button.png"),
             bone("star", "button", "star.png", (70, 70), scale=(0.6, 0.6))]
    idle = [btrack("star", "opacity", [key(0, 255), key(0.5, 160), key(1, 255)])]
    wiggle = [btrack("button", "rotation", [key(0, 0, "inout"), key(0.15, -12, "inout"), key(0.3, 12, "inout"),
                                            key(0.45, -8, "inout"), key(0.6, 0)]),
              btrack("button", "scale", [key(0, (1, 1), "out"), key(0.2, (1.15, 1.15), "in"), key(0.6, (1, 1))]),
              btrack("star", "rotation", [key(0, 0), key(0.6, 144)])]
    return armature("pop_up_ranking", bones,
                    [animation("Animation0", 1.0, idle, loop=True), animation("Animation1", 0.6, wiggle, loop=False)])


def popup_reward2():
    bones = [bone("root"), bone("chest", "root", "reward_chest.png")]
    tracks = [btrack("chest", "scale", [key(0, (1, 1), "out"), key(0.3, (1.1, 0.9), "out"), key(0.6, (0.95, 1.08), "out"),
                                        key(1.0, (1, 1)), key(2.0, (1, 1))])]
    for i in range(3):
        name = f"star{i}"
        x = -150 + i * 150
        bones.append(bone(name, "root", "star.png", (x, 220), opacity=0))
        t = 0.3 + i * 0.4
        tracks.append(btrack(name, "opacity", [key(0, 0), key(t, 0), key(t + 0.2, 255), key(t + 0.8, 0), key(2.0, 0)]))
        tracks.append(btrack(name, "position", [key(0, (x, 220)), key(t, (x, 220), "out"), key(t + 0.8, (x, 330))]))
    return armature("popup_reward2", bones, [animation("Animation0", 2.0, tracks, loop=True)])


def popup_dailydeal():
    bones = [bone("root"), bone("ribbon", "root", "deal_ribbon.png"),
             bone("star_l", "ribbon", "star.png", (-420, 60)), bone("star_r", "ribbon", "star.png", (420, 60))]
    idle = [btrack("ribbon", "opacity", [key(0, 255), key(1, 255)])]
    sway = [btrack("ribbon", "rotation", [key(0, -2, "inout"), key(1.5, 2, "inout"), key(3, -2)]),
            btrack("star_l", "rotation", [key(0, 0), key(3, 360)]),
            btrack("star_r", "rotation", [key(0, 0), key(3, -360)]),
            btrack("star_l", "scale", [key(0, (1, 1), "inout"), key(1.5, (1.3, 1.3), "inout"), key(3, (1, 1))])]
    return armature("popup_dailydeal", bones,
                    [animation("Animation0", 1.0, idle, loop=True), animation("Animation1", 3.0, sway, loop=True)])


def ranking():
    bones = [bone("root"), bone("trophy", "root", "rank_trophy.png"),
             bone("star_a", "trophy", "star.png", (-170, 160), scale=(0.7, 0.7)),
             bone("star_b", "trophy", "star.png", (170, 200), scale=(0.5, 0.5))]
    idle = [btrack("trophy", "opacity", [key(0, 255), key(1, 255)])]
    shine = [btrack("trophy", "position", [key(0, (0, 0), "out"), key(0.4, (0, 60), "in"), key(0.8, (0, 0)), key(2, (0, 0))]),
             btrack("star_a", "opacity", [key(0, 255), key(0.5, 60), key(1, 255), key(2, 255)]),
             btrack("star_b", "opacity", [key(0, 60), key(0.7, 255), key(1.4, 60), key(2, 60)])]
    return armature("ranking", bones,
                    [animation("Animation0", 1.0, idle, loop=True), animation("Animation1", 2.0, shine, loop=True)])


def build():
    widgets = {"bg_1.json": bg_1(), "BG_preview.json": bg_preview(), "machine_1.json": machine_1(),
               "morvax_partical_sim_cyclone.json": cyclone(), "reward_anime.json": reward_anime()}
    for line in range(8):
        widgets[f"morvax_partical_sim_item_combo_line{line:02d}.json"] = line_widget(line)
    armatures = {"gear2.ExportJson": gear2(), "loadingmorvax.json": loadingmorvax(),
                 "cut_scene_mix.json": cut_scene_mix(), "pop_up_ranking.json": pop_up_ranking(),
                 "popup_reward2.json": popup_reward2(), "popup_dailydeal.ExportJson": popup_dailydeal(),
                 "ranking.ExportJson": ranking()}
    for suffix in "abcdef":
        armatures[f"partical_sim_02{suffix}.ExportJson"] = hit_particles(suffix)
    return widgets, armatures
