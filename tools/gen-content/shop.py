"""The gun shop and the gun models: eight rope guns of their own shape and colours (one per gun
skin, in the skin collection's order), worn by the player in its hand and shown large on the
shop's turning preview stage in front of the main camera; the shop screen with a tile per skin,
the buy button and the way back home.

The player's gun, the shop tile and the shop preview of skin i are all built from GUN_MODELS[i]
and sprites.GUN_SKINS[i], so the lists cannot drift apart.
"""

import math

import screens_rewards
import sprites
import themes
from common import image, node, rect, stretch, text, write

P = "Canvas/ShopPanel"
PREVIEW = "Main Camera/ShopPreview"
PRICE = 350


def _mesh(kind, color, faceted=False, **shape):
    s = dict(kind=kind, **shape)
    if faceted:
        s["faceted"] = True
    return {"type": "MeshRenderer", "shape": s, "color": color}


def _part(name, kind, color, position=(0, 0, 0), rotation=None, faceted=False, **shape):
    return node(name, position=list(position), rotation=rotation,
                components=[_mesh(kind, color, faceted, **shape)])


# Each model: its parts (local +Z is where the gun points, the hand holds it at the origin) and
# where its muzzle is. Colours come from the skin: body, accent, rope.
def _classic(b, a, r):
    return [
        _part("Barrel", "cylinder", a, (0, 0.01, 0.08), [90, 0, 0], radius=0.055, height=0.46),
        _part("Body", "roundedBox", b, (0, 0, -0.06), size=[0.15, 0.17, 0.28], cornerRadius=0.05),
        _part("Grip", "roundedBox", b, (0, -0.13, -0.12), [-15, 0, 0], size=[0.1, 0.22, 0.12],
              cornerRadius=0.03),
    ], (0, 0, 0.31)


def _blunderbuss(b, a, r):
    return [
        _part("Barrel", "cylinder", a, (0, 0.01, 0.1), [90, 0, 0], radius=0.05, height=0.42),
        _part("Bell", "cone", b, (0, 0.01, 0.36), [-90, 0, 0], radius=0.13, height=0.2),
        _part("Stock", "roundedBox", a, (0, -0.04, -0.2), [12, 0, 0], size=[0.1, 0.14, 0.3],
              cornerRadius=0.04),
        _part("Lock", "box", b, (0, 0.05, -0.04), size=[0.08, 0.06, 0.1]),
    ], (0, 0.01, 0.46)


def _revolver(b, a, r):
    return [
        _part("Barrel", "cylinder", b, (0, 0.03, 0.14), [90, 0, 0], radius=0.04, height=0.46),
        _part("Drum", "cylinder", a, (0, 0.02, -0.06), [90, 0, 0], radius=0.1, height=0.14,
              segments=8, faceted=True),
        _part("Frame", "roundedBox", b, (0, 0.0, -0.12), size=[0.08, 0.14, 0.14],
              cornerRadius=0.03),
        _part("Grip", "capsule", a, (0, -0.14, -0.17), [-20, 0, 0], radius=0.05, height=0.24),
        _part("Sight", "box", b, (0, 0.09, 0.34), size=[0.02, 0.04, 0.04]),
    ], (0, 0.03, 0.38)


def _launcher(b, a, r):
    return [
        _part("Tube", "tube", b, (0, 0.04, 0.02), [90, 0, 0], radius=0.11, innerRadius=0.07,
              height=0.7),
        _part("Band1", "torus", a, (0, 0.04, 0.2), [90, 0, 0], radius=0.115, thickness=0.025),
        _part("Band2", "torus", a, (0, 0.04, -0.18), [90, 0, 0], radius=0.115, thickness=0.025),
        _part("Grip", "roundedBox", a, (0, -0.12, -0.02), size=[0.08, 0.18, 0.1],
              cornerRadius=0.03),
        _part("Scope", "box", a, (0.1, 0.14, 0.0), size=[0.05, 0.05, 0.16]),
    ], (0, 0.04, 0.38)


def _blaster(b, a, r):
    return [
        _part("Core", "sphere", b, (0, 0.02, -0.06), radius=0.13),
        _part("Barrel", "cylinder", a, (0, 0.02, 0.16), [90, 0, 0], radius=0.035, height=0.36),
        _part("Ring1", "torus", r, (0, 0.02, 0.1), [90, 0, 0], radius=0.07, thickness=0.018),
        _part("Ring2", "torus", r, (0, 0.02, 0.2), [90, 0, 0], radius=0.07, thickness=0.018),
        _part("Ring3", "torus", r, (0, 0.02, 0.3), [90, 0, 0], radius=0.07, thickness=0.018),
        _part("Grip", "roundedBox", a, (0, -0.14, -0.08), [-10, 0, 0], size=[0.08, 0.18, 0.09],
              cornerRadius=0.035),
    ], (0, 0.02, 0.35)


def _squirter(b, a, r):
    return [
        _part("Tank", "capsule", a, (0, 0.12, -0.04), [90, 0, 0], radius=0.08, height=0.3),
        _part("Body", "roundedBox", b, (0, -0.01, 0.0), size=[0.12, 0.14, 0.34],
              cornerRadius=0.06),
        _part("Nozzle", "cone", a, (0, -0.01, 0.22), [90, 0, 0], radius=0.05, height=0.1),
        _part("Grip", "roundedBox", b, (0, -0.14, -0.1), [-18, 0, 0], size=[0.1, 0.2, 0.12],
              cornerRadius=0.05),
    ], (0, -0.01, 0.28)


def _sniper(b, a, r):
    return [
        _part("Barrel", "cylinder", b, (0, 0.02, 0.2), [90, 0, 0], radius=0.028, height=0.6),
        _part("Body", "box", b, (0, 0.0, -0.08), faceted=True, size=[0.1, 0.12, 0.34]),
        _part("Scope", "cylinder", a, (0, 0.12, -0.04), [90, 0, 0], radius=0.04, height=0.26),
        _part("Lens", "cylinder", r, (0, 0.12, 0.095), [90, 0, 0], radius=0.035, height=0.01),
        _part("Stock", "box", a, (0, -0.05, -0.3), [8, 0, 0], size=[0.08, 0.14, 0.14]),
        _part("Grip", "box", b, (0, -0.12, -0.1), [-15, 0, 0], size=[0.07, 0.16, 0.08]),
    ], (0, 0.02, 0.5)


def _crystal(b, a, r):
    return [
        _part("Core", "sphere", a, (0, 0.02, -0.06), faceted=True, radius=0.11, segments=6,
              rings=4),
        _part("Spike", "cone", b, (0, 0.02, 0.16), [90, 0, 0], faceted=True, radius=0.07,
              height=0.36, segments=5),
        _part("FinL", "cone", b, (-0.1, 0.06, -0.1), [90, 0, 35], faceted=True, radius=0.04,
              height=0.2, segments=4),
        _part("FinR", "cone", b, (0.1, 0.06, -0.1), [90, 0, -35], faceted=True, radius=0.04,
              height=0.2, segments=4),
        _part("Grip", "cylinder", a, (0, -0.14, -0.08), [-15, 0, 0], faceted=True, radius=0.045,
              height=0.2, segments=6),
    ], (0, 0.02, 0.35)


GUN_MODELS = [_classic, _blunderbuss, _revolver, _launcher, _blaster, _squirter, _sniper,
              _crystal]
assert len(GUN_MODELS) == len(sprites.GUN_SKINS)


def gun_model(i, active):
    parts, muzzle = GUN_MODELS[i](*sprites.GUN_SKINS[i])
    return node("Gun%d" % i, active=active, children=parts + [node("Muzzle", position=muzzle)])


def gun_count():
    return len(GUN_MODELS)


# ---------------------------------------------------------------------------------------------
# The player's gun hand: the tape roll and strip are shared by every model; "Muzzle" is where
# the rope's end rests.


def player_gun():
    return node("Gun", position=[0, 0, 0.25], children=[
        node("Tape", position=[0, 0.12, -0.05], rotation=[0, 0, 90], components=[
            {"type": "MeshRenderer", "material": "Tape/Winding",
             "shape": {"kind": "cylinder", "radius": 0.1, "height": 0.08}}]),
        node("TapeRope", position=[0, 0.05, 0.05], rotation=[30, 0, 0], components=[
            {"type": "MeshRenderer", "material": "Tape/Winding",
             "shape": {"kind": "roundedBox", "size": [0.06, 0.02, 0.2], "cornerRadius": 0.01}}]),
        node("Muzzle", position=[0, 0, 0.27]),
    ] + [gun_model(i, i == 0) for i in range(gun_count())])


# The Skins component on the player root (paths below the player).
def player_skins():
    return {"type": "Skins", "hose": "Hose",
            "guns": ["Hand/Gun/Gun%d" % i for i in range(gun_count())],
            "startPoints": ["Hand/Gun/Gun%d/Muzzle" % i for i in range(gun_count())]}


# ---------------------------------------------------------------------------------------------
# The preview stage: a child of the main camera, shown only with the shop. A dark backdrop fills
# the view behind the shop screen, the selected gun turns on its stand in the upper half.

STAGE_COLOR = "#2a3158"


def preview_stage():
    guns = [gun_model(i, False) for i in range(gun_count())]
    return node("ShopPreview", active=False, children=[
        # Nearer than the player and the island below it, so the level never shows through.
        node("Backdrop", position=[0, 0, 4.6], components=[
            {"type": "MeshRenderer", "material": "Shop/Backdrop",
             "shape": {"kind": "box", "size": [5, 7, 0.1]}}]),
        node("Stand", position=[0, 0.62, 3.2], rotation=[-14, 0, 0], children=[
            node("Pedestal", position=[0, -0.3, 0], components=[
                {"type": "MeshRenderer", "color": "#4a5590",
                 "shape": {"kind": "cylinder", "radius": 0.42, "height": 0.06,
                           "segments": 24}}]),
            node("Turntable", scale=[1.3, 1.3, 1.3], components=[
                {"type": "Animator", "controller": "ShopTurntable"}], children=guns),
        ]),
    ])


def preview_meshes():
    return [PREVIEW + "/Stand/Turntable/Gun%d" % i for i in range(gun_count())]


def write_animations():
    write("animation/clips/ui/ShopTurn.json", {
        "loop": True, "length": 6.0,
        "tracks": [{"path": "", "rotation": [[t * 1.5, [0, 90 * t - 60, 0]] for t in range(5)]}]})
    write("animation/controllers/ShopTurntable.json", {
        "defaultState": "Turn", "states": [{"name": "Turn", "clip": "ShopTurn"}]})


MATERIALS = {"Shop/Backdrop": {"color": STAGE_COLOR, "lit": False}}

# ---------------------------------------------------------------------------------------------
# The shop screen

COLUMNS = 4
TILE = 210
TILE_STEP = 244
TILES_TOP = 930


def tile(i):
    t = P + "/Tiles/Tile%d" % i
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2.0) * TILE_STEP
    y = TILES_TOP + row * TILE_STEP
    return node("Tile%d" % i, components=[
        rect((0.5, 0), (x, y), (TILE + 20, TILE + 20)), image("#00000001", 40),
        {"type": "UIButton", "onClick": [{"target": t, "message": "Select"}]},
        {"type": "UIShopItem", "skinImage": t + "/Picture", "frame": t + "/Frame",
         "bgImage": t + "/Background", "lockIcon": t + "/Lock",
         "lockedSkinColor": "#15182a", "unlockedSkinColor": "#ffffff",
         "lockedBGColor": "#4a5070", "unlockedBGColor": "#8ea2ff"}],
        children=[
            node("Frame", active=False, components=[stretch(), image("#ffd21f", 44,
                                                                     raycast=False)]),
            node("Background", components=[rect((0.5, 0.5), (0, 0), (TILE, TILE)),
                                           image("#4a5070", 36, raycast=False)]),
            node("Picture", components=[
                rect((0.5, 0.5), (0, 0), (TILE - 30, TILE - 30)),
                {"type": "UIImage", "color": "#ffffff", "preserveAspect": True,
                 "raycastTarget": False}]),
            node("Lock", components=[
                rect((1, 0), (-40, 40), (64, 64)),
                {"type": "UIImage", "sprite": "ShopLock", "color": "#ffffff",
                 "raycastTarget": False}]),
        ])


def flat_button(name, label, pos, size, message, color, font=70):
    return node(name, components=[
        rect((0.5, 1), pos, size), image(color, 48),
        {"type": "UIButton", "onClick": [{"target": P, "message": message}]}],
        children=[node("Label", components=[stretch(), text(label, font)])])


def buy_button():
    b = flat_button("BuyButton", "", (0, -480), (600, 180), "BuySkin", "#57e070")
    b["children"] = [
        node("Label", components=[rect((0.5, 0.5), (-70, 0), (360, 150)),
                                  text("BUY  %d" % PRICE, 80)]),
        node("Coin", components=themes.coin_icon(96, (190, 0))),
        node("Caption", components=[rect((0.5, 0), (0, -40), (700, 70)),
                                    text("A RANDOM NEW GUN", 46, color="#ffe88a")]),
    ]
    return b


def shop_panel():
    return node("ShopPanel", active=False, components=[
        # Touches stop here: the preview stage is not a part of the level.
        stretch(), image("#00000001", 0),
        {"type": "ShopPanel", "skins": [P + "/Tiles/Tile%d" % i for i in range(gun_count())],
         "meshes": preview_meshes(), "buyButton": P + "/BuyButton",
         "buyCaption": P + "/BuyButton/Caption", "preview": PREVIEW}],
        children=[
            node("Title", components=[rect((0, 0), (60, 120), (500, 140), (0, 0.5)),
                                      text("GUNS", 110, align="MiddleLeft")]),
            screens_rewards.coin_counter(P + "/Coins"),
            node("Tiles", components=[stretch()],
                 children=[tile(i) for i in range(gun_count())]),
            buy_button(),
            # Clear of the bottom banner ad (150 high), which takes the touches it covers.
            flat_button("CloseButton", "BACK", (-230, -270), (400, 160), "ClosePanel",
                        "#8a8fa8"),
            flat_button("ThemeButton", "THEME", (230, -270), (400, 160), "NextTheme",
                        "#3b7be8"),
        ])


# ---------------------------------------------------------------------------------------------
# The game scene's hooks


def write_all():
    write_animations()


def canvas_children():
    return [shop_panel()]


def panel_fields():
    return {"shopPanel": P}


# ---------------------------------------------------------------------------------------------
# Each skin's picture is its model seen from the side (the gun pointing right), so the tiles,
# the level-complete progress and the skin-unlocked screen show the gun the player gets.

PICTURE_FILL = 0.86  # share of the picture the longer side of the gun takes


def _oriented_box(x, y, cx, cy, ax, ay, hl, hw, r):
    dx, dy = x - cx, y - cy
    u = dx * ax + dy * ay
    v = -dx * ay + dy * ax
    return sprites._round_box(u, v, 0.0, 0.0, hl, hw, min(r, hl, hw))


def _cone(x, y, cx, cy, ax, ay, hl, radius):
    dx, dy = x - cx, y - cy
    u = dx * ax + dy * ay  # from the base (-hl) to the tip (+hl)
    v = abs(-dx * ay + dy * ax)
    width = radius * (0.5 - u / (2 * hl)) if hl > 0 else radius
    return max(abs(u) - hl, (v - width) * 0.8)


def _reach(shape):
    """How far a part reaches from its centre, at most (model units)."""
    sz = shape.get("size", [0, 0, 0])
    return max(shape.get("height", 0) / 2, shape.get("radius", 0) + shape.get("thickness", 0),
               max(sz) / 2)


def _frame(parts, size):
    """(pixels per unit, model z and y drawn at the picture's centre) that fit the gun."""
    boxes = [(p["position"][2], p["position"][1], _reach(p["components"][0]["shape"]))
             for p in parts]
    z0, z1 = min(z - r for z, _, r in boxes), max(z + r for z, _, r in boxes)
    y0, y1 = min(y - r for _, y, r in boxes), max(y + r for _, y, r in boxes)
    return size * PICTURE_FILL / max(z1 - z0, y1 - y0), ((z0 + z1) / 2, (y0 + y1) / 2)


def _side_layer(part, size, frame):
    """(distance fn, colour) of one model part seen from the side, or None."""
    c = part["components"][0]
    shape, colour = c["shape"], sprites._rgb(c["color"])
    z, y = part["position"][2], part["position"][1]
    tilt = math.radians(part.get("rotation", [0, 0, 0])[0])
    s, (zc, yc) = frame
    cx = size / 2 + (z - zc) * s
    cy = size / 2 - (y - yc) * s
    # The part's own up (Y) and forward (Z) axes in the picture (x right = model +Z, y down).
    up = (math.sin(tilt), -math.cos(tilt))
    fwd = (math.cos(tilt), math.sin(tilt))
    kind = shape["kind"]
    if kind in ("cylinder", "tube", "capsule"):
        hl, hw = shape.get("height", 1) * s / 2, shape.get("radius", 0.5) * s
        r = hw if kind == "capsule" else 3
        return (lambda x, yy: _oriented_box(x, yy, cx, cy, up[0], up[1], hl, hw, r)), colour
    if kind == "cone":
        hl, radius = shape.get("height", 1) * s / 2, shape.get("radius", 0.5) * s
        return (lambda x, yy: _cone(x, yy, cx, cy, up[0], up[1], hl, radius)), colour
    if kind == "torus":
        hl = shape.get("thickness", 0.15) * s
        hw = (shape.get("radius", 0.5) + shape.get("thickness", 0.15)) * s
        return (lambda x, yy: _oriented_box(x, yy, cx, cy, up[0], up[1], hl, hw, hl)), colour
    if kind == "sphere":
        radius = shape.get("radius", 0.5) * s
        return (lambda x, yy: sprites._disc(x, yy, cx, cy, radius)), colour
    if kind in ("box", "roundedBox"):
        sz = shape.get("size", [1, 1, 1])
        hl, hw = sz[2] * s / 2, sz[1] * s / 2
        r = shape.get("cornerRadius", 0.0) * s if kind == "roundedBox" else 2
        return (lambda x, yy: _oriented_box(x, yy, cx, cy, fwd[0], fwd[1], hl, hw, r)), colour
    return None


def side_view_layers(i, size):
    parts, _ = GUN_MODELS[i](*sprites.GUN_SKINS[i])
    frame = _frame(parts, size)
    return [layer for layer in (_side_layer(p, size, frame) for p in parts) if layer]
