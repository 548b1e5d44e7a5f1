"""The sceneries levels are played in: four normal environments (day meadow, sunset desert,
night, snow) unlocked in that order, and the boss, bonus, cat and leaning-tower sceneries. Each
is a landscape object in the game scene (hidden until the environment manager shows it), a sky
gradient, a fog and a tint of the islands' frame material; the normal ones also get a picture
for the home screen's level bar (assets/sprites/Environment<i>.png).

The level runs from the origin along +z (about 25 units per platform, at most eight platforms),
so every landscape lines both sides of z -20 .. 220 and puts a ground far below the islands.
"""

import math
import os
import random

import sprites
from common import ROOT, caption, image, node, rect, text

FRAME = "Platform/Frame"  # the islands' walkable top: the environment tints it
# Sun, moon, stars, lanterns and lava glow: their colour is emissive, which the fog leaves as it
# is, so a far moon still shines through a night fog. One material per glowing colour.
GLOW_COLOURS = ["#f2f0d8", "#ff7a2a", "#ffc94a", "#ffdf8a", "#fff6c8", "#e8401f"]


def _glow_name(colour):
    return "Env/Glow" + colour


def _emissive(colour):
    h = colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


MATERIALS = {FRAME: {"color": "#6cc24a"}}
MATERIALS.update({_glow_name(c): {"color": "#000000", "lit": False, "emissive": _emissive(c)}
                  for c in GLOW_COLOURS})

Z_RANGE = (-20, 220)

# Bonus levels: each one that comes up moves the player on to the next normal environment.
# (name, level type, platform pool, platforms built), as the game's level table.
BONUS_LEVELS = [
    ("bonus_meadow", "Bonus", ["platform_meadow", "platform_round"], 2),
]


def _mesh(kind, color, glow=False, **shape):
    if glow:
        assert color in GLOW_COLOURS, color
        return {"type": "MeshRenderer", "shape": dict(kind=kind, **shape),
                "material": _glow_name(color)}
    return {"type": "MeshRenderer", "shape": dict(kind=kind, **shape), "color": color}


def _part(name, pos, comp, rotation=None, scale=None):
    return node(name, position=pos, rotation=rotation, scale=scale, components=[comp])


def _sky_prop(name, offset, comp):
    """A sun or moon kept at `offset` from the camera."""
    return node(name, position=offset, components=[comp, {"type": "SkyProp", "offset": offset}])


def _sides(rng, step, near=16, far=42):
    """Spots on both sides of the level's path, every `step` units of z."""
    z = Z_RANGE[0]
    while z < Z_RANGE[1]:
        for side in (-1, 1):
            yield side * rng.uniform(near, far), z + rng.uniform(-step / 3, step / 3)
        z += step


def _ground(color, y, glow=False):
    return _part("Ground", [0, y, 100], _mesh("plane", color, glow=glow, size=[600, 1, 600],
                                               shade=0))


def _floating_rock(name, x, y, z, top, rock, rng, size=1.0):
    r = rng.uniform(2.0, 3.4) * size
    return node(name, position=[x, y, z], children=[
        _part("Top", [0, 0, 0], _mesh("cylinder", top, radius=r, height=0.8, segments=9)),
        _part("Rock", [0, -r * 1.1, 0], _mesh("cone", rock, radius=r * 0.95, height=r * 2.2,
                                                segments=7, faceted=True), rotation=[180, 0, 0]),
    ])


def _cloud(name, x, y, z, rng, color="#ffffff"):
    s = rng.uniform(1.6, 2.6)
    return node(name, position=[x, y, z], children=[
        _part(f"Puff{i}", [dx * s, dy * s, 0], _mesh("sphere", color, radius=s * r, shade=0.05),
              scale=[1, 0.7, 0.8])
        for i, (dx, dy, r) in enumerate([(-1.1, 0, 0.8), (0, 0.3, 1.0), (1.1, 0, 0.75)])])


def _tree(name, x, y, z, rng, crown="#3f9e3a"):
    h = rng.uniform(1.2, 2.0)
    return node(name, position=[x, y, z], children=[
        _part("Trunk", [0, h / 2, 0], _mesh("cylinder", "#7a5230", radius=0.25, height=h)),
        _part("Crown", [0, h + 0.8, 0], _mesh("sphere", crown, radius=rng.uniform(0.9, 1.3))),
    ])


def _pine(name, x, y, z, rng, needles="#2f6b4a", snow=None):
    h = rng.uniform(3.0, 5.0)
    parts = [_part("Trunk", [0, 0.5, 0], _mesh("cylinder", "#5e4028", radius=0.3, height=1.0))]
    for i in range(3):
        parts.append(_part(f"Cone{i}", [0, 1.0 + i * h * 0.28, 0],
                           _mesh("cone", needles, radius=1.6 - i * 0.4, height=h * 0.45,
                                 segments=8, faceted=True)))
    if snow:
        parts.append(_part("Cap", [0, 1.0 + 2 * h * 0.28 + h * 0.12, 0],
                           _mesh("cone", snow, radius=0.6, height=h * 0.22, segments=8)))
    return node(name, position=[x, y, z], children=parts)


# ---------------------------------------------------------------------------------------------
# The landscapes


def meadow():
    rng = random.Random(101)
    kids = [_ground("#3d8fd1", -42)]
    for i, (x, z) in enumerate(_sides(rng, 22)):
        y = rng.uniform(-14, -4)
        rock = _floating_rock(f"Isle{i}", x, y, z, "#6cc24a", "#8a7d70", rng)
        rock["children"].append(_tree("Tree", rng.uniform(-1, 1), 0.4, rng.uniform(-1, 1), rng))
        kids.append(rock)
    for i, (x, z) in enumerate(_sides(rng, 35, 12, 50)):
        kids.append(_cloud(f"Cloud{i}", x, rng.uniform(6, 16), z, rng))
    return node("EnvMeadow", active=False, children=kids)


def desert():
    rng = random.Random(202)
    kids = [_ground("#e3a35e", -30),
            _sky_prop("Sun", [-9, 5, 70], _mesh("sphere", "#ffdf8a", glow=True, radius=6,
                                                  segments=32, rings=16))]
    for i, (x, z) in enumerate(_sides(rng, 20, 18, 48)):
        h = rng.uniform(14, 30)
        w = rng.uniform(5, 9)
        kids.append(node(f"Mesa{i}", position=[x, -30 + h / 2, z], children=[
            _part("Body", [0, 0, 0], _mesh("roundedBox", "#c4683d", size=[w, h, w * 0.8],
                                            cornerRadius=1.0, shade=0.35)),
            _part("Cap", [0, h / 2, 0], _mesh("roundedBox", "#e39a5a",
                                               size=[w + 0.8, 1.2, w * 0.8 + 0.8],
                                               cornerRadius=0.5)),
        ]))
    for i, (x, z) in enumerate(_sides(rng, 26, 13, 24)):
        y = rng.uniform(-10, -5)
        cactus = [_part("Stem", [0, 1.6, 0], _mesh("capsule", "#4f9a45", radius=0.45,
                                                    height=3.6))]
        for side in (-1, 1):
            cactus.append(_part(f"Arm{side}", [side * 0.8, 2.0 + side * 0.3, 0],
                                _mesh("capsule", "#4f9a45", radius=0.3, height=1.4)))
        rock = _floating_rock(f"Dune{i}", x, y, z, "#e8c46a", "#b0714a", rng, 0.8)
        rock["children"].append(node("Cactus", position=[0, 0.4, 0], children=cactus))
        kids.append(rock)
    return node("EnvDesert", active=False, children=kids)


def night():
    rng = random.Random(303)
    kids = [_ground("#0b1530", -40),
            _sky_prop("Moon", [11, 8, 60], _mesh("sphere", "#f2f0d8", glow=True, radius=2.6,
                                                  segments=32, rings=16))]
    for i in range(70):
        x = rng.uniform(-70, 70)
        kids.append(_part(f"Star{i}", [x, rng.uniform(14, 40), rng.uniform(20, 140)],
                          _mesh("sphere", "#fff6c8", glow=True, radius=rng.uniform(0.12, 0.3),
                                segments=6, rings=3)))
    for i, (x, z) in enumerate(_sides(rng, 22)):
        rock = _floating_rock(f"Isle{i}", x, rng.uniform(-14, -5), z, "#2f5e4a", "#3a3550", rng)
        rock["children"].append(_part("Lantern", [0, 1.6, 0],
                                      _mesh("sphere", "#ffc94a", glow=True, radius=0.45)))
        rock["children"].append(_part("Post", [0, 0.8, 0],
                                      _mesh("cylinder", "#4a3a2a", radius=0.12, height=1.6)))
        kids.append(rock)
    return node("EnvNight", active=False, children=kids)


def snow():
    rng = random.Random(404)
    kids = [_ground("#dfe9f5", -30)]
    for i, (x, z) in enumerate(_sides(rng, 24, 22, 55)):
        h = rng.uniform(22, 42)
        kids.append(node(f"Peak{i}", position=[x, -30 + h / 2, z], children=[
            _part("Rock", [0, 0, 0], _mesh("cone", "#8793a6", radius=h * 0.45, height=h,
                                            segments=8, faceted=True)),
            _part("Snow", [0, h * 0.28, 0], _mesh("cone", "#f6f9ff", radius=h * 0.2,
                                                   height=h * 0.44, segments=8, faceted=True)),
        ]))
    for i, (x, z) in enumerate(_sides(rng, 16, 13, 22)):
        rock = _floating_rock(f"Isle{i}", x, rng.uniform(-12, -5), z, "#f4f8ff", "#7d8799", rng,
                              0.8)
        rock["children"].append(_pine("Pine", 0, 0.4, 0, rng, snow="#ffffff"))
        kids.append(rock)
    return node("EnvSnow", active=False, children=kids)


def boss():
    rng = random.Random(505)
    kids = [_ground("#e8401f", -38, glow=True)]
    for i, (x, z) in enumerate(_sides(rng, 18, 15, 45)):
        h = rng.uniform(10, 26)
        kids.append(node(f"Spire{i}", position=[x, -38 + h / 2, z], children=[
            _part("Rock", [0, 0, 0], _mesh("cone", "#3a2a2e", radius=h * 0.3, height=h,
                                            segments=6, faceted=True)),
            _part("Ember", [0, h / 2 + 0.6, 0], _mesh("sphere", "#ff7a2a", glow=True,
                                                       radius=0.7)),
        ]))
    return node("EnvBoss", active=False, children=kids)


def bonus():
    rng = random.Random(606)
    kids = [_ground("#9fd8ff", -42)]
    for i, (x, z) in enumerate(_sides(rng, 20, 14, 40)):
        kids.append(_part(f"Coin{i}", [x, rng.uniform(-4, 10), z],
                          _mesh("cylinder", "#ffc21f", radius=1.6, height=0.35, segments=20),
                          rotation=[90, rng.uniform(0, 80), 0]))
        kids.append(_cloud(f"Cloud{i}", x * 1.3, rng.uniform(-12, -4), z + 8, rng,
                           color="#fff0c8"))
    # Rainbow arches standing across the way, their feet far below the islands.
    for i, z in enumerate(range(60, 220, 80)):
        kids.append(node(f"Rainbow{i}", position=[0, -30, z], rotation=[90, 0, 0], children=[
            _part(f"Band{b}", [0, 0, 0], _mesh("torus", colour, radius=46 - b * 2.4,
                                               thickness=1.2, segments=48, rings=6))
            for b, colour in enumerate(["#ff6b6b", "#ffd21f", "#57e070", "#3b7be8"])]))
    return node("EnvBonus", active=False, children=kids)


def cat():
    rng = random.Random(707)
    kids = [_ground("#9adfa8", -36)]
    roofs = ["#e8553f", "#3b7be8", "#f08a3c", "#8e5de8"]
    for i, (x, z) in enumerate(_sides(rng, 20)):
        rock = _floating_rock(f"Isle{i}", x, rng.uniform(-12, -4), z, "#8fd47a", "#a08a7a", rng)
        rock["children"] += [
            _part("House", [0, 1.5, 0], _mesh("roundedBox", "#fff1dc", size=[2.6, 2.4, 2.6],
                                               cornerRadius=0.2)),
            _part("Roof", [0, 3.5, 0], _mesh("cone", rng.choice(roofs), radius=2.2, height=1.8,
                                              segments=4, faceted=True)),
        ]
        kids.append(rock)
    return node("EnvCat", active=False, children=kids)


def pisa():
    rng = random.Random(808)
    kids = [_ground("#c9b98a", -32)]
    for i, (x, z) in enumerate(_sides(rng, 16, 15, 40)):
        rock = _floating_rock(f"Isle{i}", x, rng.uniform(-14, -6), z, "#d9c98f", "#a08a6a", rng)
        if i % 3 == 0:
            rock["children"] += [
                _part("Base", [0, 2, 0], _mesh("cylinder", "#e9d6b0", radius=1.8, height=4)),
                _part("Dome", [0, 4, 0], _mesh("sphere", "#c8643c", radius=1.8)),
            ]
        else:
            rock["children"].append(_part("Cypress", [0, 3.4, 0],
                                          _mesh("capsule", "#2f5e33", radius=0.7, height=6)))
        kids.append(rock)
    return node("EnvPisa", active=False, children=kids)


# ---------------------------------------------------------------------------------------------
# The environment records


# name, landscape, sky top, sky horizon, light, frame tint, fog start, fog end
NORMAL = [
    ("Meadow", meadow, "#2a6bdb", "#b4ecf9", "#fff8e6", "#6cc24a", 35, 150),
    ("Desert", desert, "#6b4a9e", "#ffb98c", "#ffcc9e", "#e8c46a", 30, 140),
    ("Night", night, "#03061a", "#1c2a5a", "#9eb3ff", "#3c8a6e", 40, 140),
    ("Snow", snow, "#7fa9d8", "#eef6ff", "#eef4ff", "#e4edf8", 25, 125),
]


def _record(path, sky_top, horizon, light, frame_color, start, end, picture=None):
    r = {"mesh": path, "skyTop": sky_top, "skyHorizon": horizon, "lightColor": light,
         "frame": FRAME, "fog": horizon, "frameColor": frame_color,
         "fogStartDistance": start, "fogEndDistance": end}
    if picture:
        r["image"] = picture
    return r


def picture_names():
    return [f"Environment{i}" for i in range(len(NORMAL))]


def manager():
    """The EnvironmentManager component of the game manager object."""
    root = "Environments/"
    return {
        "type": "EnvironmentManager",
        "environments": [
            _record(root + "Env" + name, top, horizon, light, frame, start, end, picture)
            for (name, _, top, horizon, light, frame, start, end), picture
            in zip(NORMAL, picture_names())],
        "bossEnvironment": root + "EnvBoss",
        "bonusEnvironment": root + "EnvBonus",
        "catEnvironment": _record(root + "EnvCat", "#2a6bdb", "#ffd6e8", "#fff8e6", "#8fd47a",
                                  30, 130),
        "pisaEnvironment": _record(root + "EnvPisa", "#2a6bdb", "#f6dcb0", "#fff8e6", "#c9d98a",
                                   30, 130),
    }


def _still(landscape):
    """A landscape never moves: its props are drawn merged, one mesh per material."""
    landscape.setdefault("components", []).append({"type": "StaticBatch"})
    return landscape


def scene_objects():
    """The landscapes, all hidden: the environment manager shows the one in use."""
    return [node("Environments", children=[_still(make()) for _, make, *_ in NORMAL]
                 + [_still(e) for e in (boss(), bonus(), cat(), pisa())])]


# ---------------------------------------------------------------------------------------------
# Level bar on the home screen


STAGES = 5


def level_bar(p):
    """The home screen's level bar (the HomePanel's levelBar): the current environment's
    picture, five stage markers (the last two are the special stages) and the next one's."""
    bar = p + "/StageBar"
    markers = []
    for i in range(STAGES):
        m = f"{bar}/Stage{i}"
        markers.append(node(f"Stage{i}", components=[
            rect((0.5, 0.5), (-232 + i * 116, -10), (50, 90)), image("#1d2340c0", 18, False),
            {"type": "UIStage", "active": m + "/Active", "marked": m + "/Marked",
             "icon": m + "/Icon", "levelTxt": m + "/Label"}],
            children=[
                node("Marked", active=False, components=[
                    rect((0, 0), (0, 0), (-12, -12), anchor_max=(1, 1)),
                    image("#57e070", 14, False)]),
                node("Active", active=False, components=[
                    rect((0, 0), (0, 0), (-12, -12), anchor_max=(1, 1)),
                    image("#ffd21f", 14, False)]),
                node("Icon", active=False, components=[
                    rect((0.5, 0.5), (0, 0), (30, 30)), image("#ff4f7b", 15, False)]),
                node("Label", components=[rect((0.5, 1), (0, 34), (112, 40)),
                                          text("LEVEL", 21, outline=3)]),
            ]))
    # Clear until the bar puts the environment pictures in.
    pictures = []
    for i, x in enumerate((-385, 385)):
        pictures.append(node(f"Environment{i}", components=[
            rect((0.5, 0.5), (x, 0), (150, 150)), image("#ffffff00", 30, False)]))
    return node("StageBar", active=False, components=[
        rect((0.5, 0), (0, 700), (980, 230)), image("#1d234080", 40, raycast=False),
        {"type": "UIEnvironment", "stages": [f"{bar}/Stage{i}" for i in range(STAGES)],
         "environments": [f"{bar}/Environment{i}" for i in range(2)]}],
        children=pictures + markers + [
            caption("Next", "NEXT", (0.5, 0.5), (385, 92), (150, 40), 30)])


# ---------------------------------------------------------------------------------------------
# Pictures for the level bar


PIC = 128


def _lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def _picture(sky_top, horizon, frame, extra):
    """A square postcard: the sky gradient, a disc (sun or moon), a far hill and an island."""
    top, hor, land = sprites._rgb(sky_top), sprites._rgb(horizon), sprites._rgb(frame)
    rock = (120, 104, 92)
    disc_colour, dx, dy, dr = extra
    rows = []
    for py in range(PIC):
        row = bytearray()
        for px in range(PIC):
            x, y = px + 0.5, py + 0.5
            c = _lerp(top, hor, min(1.0, (y / PIC) ** 0.8))
            if math.hypot(x - dx, y - dy) < dr:
                c = sprites._rgb(disc_colour)
            hill = 82 + 10 * math.sin(x / 13.0)
            if y > hill:
                c = _lerp(hor, land, 0.45)
            # the island: a flat top over a rock cone
            if 30 < x < 98 and 88 < y < 98:
                c = land
            elif y >= 98 and abs(x - 64) < (124 - y) * 1.3:
                c = rock
            row += bytes((*c, 255))
        rows.append(bytes(row))
    return rows


DISCS = [("#fff6c8", 98, 30, 14), ("#ffdf8a", 64, 74, 24), ("#f2f0d8", 96, 28, 12),
         ("#ffffff", 30, 30, 10)]


def write_pictures():
    folder = os.path.join(ROOT, "sprites")
    os.makedirs(folder, exist_ok=True)
    for name, env, disc in zip(picture_names(), NORMAL, DISCS):
        _, _, top, horizon, _, frame, _, _ = env
        data = sprites.png_bytes(PIC, PIC, _picture(top, horizon, frame, disc))
        path = os.path.join(folder, name + ".png")
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        with open(path, "wb") as f:
            f.write(data)
