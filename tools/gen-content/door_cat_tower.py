"""Door, cat rescue and leaning tower content: the keys and the door fixture, the leaning tower,
their platforms and the level templates that bring them early in the game.

Called from gen_content.py once the shared pieces (joint handle, effects, enemies) are written.
The platforms are built with the shared platform builder, then the encounter fixture is added to
the written template.
"""

import json
import os

from common import ROOT, node, write

# The door platform a Random level puts in its door slot.
DOOR_SLOT_PLATFORM = "platform_door_gate"

KEY_COLORS = {"Square": "#ffc21f", "Triangle": "#58c4ff", "Star": "#ff6fb5"}
DOOR_Z = 10.5   # the door stands across the far part of its platform, the route runs through it
LOCK_Y = 1.9    # lock height; the keys stand 1.5 lower, on the ground
WOOD_DOOR = "#8a5a34"
WOOD_DARK = "#5e3c22"
STONE = "#c9c1b5"


def _g():
    import gen_content  # the shared builders; imported late to keep the two modules apart
    return gen_content


def _add_children(platform_name, children):
    path = os.path.join(ROOT, "prefabs/platforms", platform_name + ".json")
    with open(path) as f:
        doc = json.load(f)
    doc["children"] = doc.get("children", []) + children
    write(f"prefabs/platforms/{platform_name}.json", doc)


def _look_at(platform_name, path):
    """The camera frames `path` on this platform while it has no enemy to look at."""
    full = os.path.join(ROOT, "prefabs/platforms", platform_name + ".json")
    with open(full) as f:
        doc = json.load(f)
    for child in doc["children"]:
        if child["name"] == "LookGroup":
            child["components"][0]["members"] = [{"target": path, "weight": 1, "radius": 1}]
    write(f"prefabs/platforms/{platform_name}.json", doc)


# ---------------------------------------------------------------------------------------------
# Door and keys


def key_bow(shape, color):
    """The bow of a key, facing the camera (its flat side along z)."""
    g = _g()
    if shape == "Square":
        return [node("Bow", components=[g.mesh("roundedBox", color=color, size=[0.6, 0.6, 0.16],
                                               cornerRadius=0.05, shadow=True)])]
    if shape == "Triangle":
        return [node("Bow", rotation=[90, 0, 0], components=[
            g.mesh("cylinder", color=color, radius=0.42, height=0.16, segments=3, faceted=True,
                   shadow=True)])]
    return [node("Bow", rotation=[90, 0, 0], components=[
                g.mesh("cylinder", color=color, radius=0.4, height=0.16, segments=3,
                       faceted=True, shadow=True)]),
            node("Flip", rotation=[0, 0, 180], children=[
                node("Bow2", rotation=[90, 0, 0], components=[
                    g.mesh("cylinder", color=color, radius=0.4, height=0.16, segments=3,
                           faceted=True)])])]


def door_key(shape):
    g = _g()
    color = KEY_COLORS[shape]
    band = g.rope_band(0.44, 0.5, (0, 0, 0), 1, shown_by_muscle=False)
    shaft = node("Shaft", position=[0, 0, 0.45], rotation=[90, 0, 0], components=[
        g.mesh("cylinder", color=color, radius=0.07, height=0.7)])
    tooth = node("Tooth", position=[0, -0.12, 0.7], components=[
        g.mesh("box", color=color, size=[0.08, 0.2, 0.12])])
    name = f"door_key_{shape.lower()}"
    return node(name, components=[
        {"type": "RigidBody", "mass": 2, "angularDrag": 0.5},
        g.box_collider((0.8, 0.8, 0.5), (0, 0, 0.1)),
        {"type": "DoorKey", "shape": shape, "jointPrefab": "item_handle",
         "ropeWrapper": "RopeWrapper"}],
        children=key_bow(shape, color) + [shaft, tooth] + band)


def door_fixture(keys):
    """The double door: wings with their key halves, the frame and walls, the lock path."""
    g = _g()
    wing_w, wing_h = 1.5, 3.6

    def wing(name, x, half_x):
        return node(name, position=[x, 0, 0.2], children=[
            node("Panel", components=[g.mesh("roundedBox", color=WOOD_DOOR,
                                             size=[wing_w + 0.02, wing_h, 0.22],
                                             cornerRadius=0.05, shadow=True)]),
            node("Plank", position=[0, 0.9, -0.12], components=[
                g.mesh("box", color=WOOD_DARK, size=[wing_w - 0.2, 0.16, 0.04])]),
            node("Plank2", position=[0, -0.9, -0.12], components=[
                g.mesh("box", color=WOOD_DARK, size=[wing_w - 0.2, 0.16, 0.04])]),
            # The half of the square key that shows in the lock once it has swollen.
            node("Keyhole", position=[half_x * 1.2, 0, -0.12], components=[
                g.mesh("box", color="#2a2320", size=[0.22, 0.5, 0.04])]),
            node("KeyHalf", position=[half_x, 0, -0.16], active=False, components=[
                g.mesh("roundedBox", color=KEY_COLORS["Square"], size=[0.45, 0.9, 0.12],
                       cornerRadius=0.04)]),
        ])

    # Wings meet at x = 0; the "left" one is the one that slides towards +x.
    left = wing("LeftDoor", wing_w / 2, -wing_w / 2 + 0.225)
    right = wing("RightDoor", -wing_w / 2, wing_w / 2 - 0.225)
    frame = [
        node("PostL", position=[wing_w + 0.2, 0.1, -0.1], components=[
            g.mesh("roundedBox", color=STONE, size=[0.4, wing_h + 0.6, 0.3], cornerRadius=0.06)]),
        node("PostR", position=[-wing_w - 0.2, 0.1, -0.1], components=[
            g.mesh("roundedBox", color=STONE, size=[0.4, wing_h + 0.6, 0.3], cornerRadius=0.06)]),
        node("Lintel", position=[0, wing_h / 2 + 0.45, -0.1], components=[
            g.mesh("roundedBox", color=STONE, size=[2 * wing_w + 0.8, 0.5, 0.5],
                   cornerRadius=0.06)]),
        node("WallL", position=[wing_w + 2.6, -0.2, 0.55], components=[
            g.mesh("roundedBox", color=STONE, size=[4.4, wing_h - 0.2, 0.4], cornerRadius=0.1)]),
        node("WallR", position=[-wing_w - 2.6, -0.2, 0.55], components=[
            g.mesh("roundedBox", color=STONE, size=[4.4, wing_h - 0.2, 0.4], cornerRadius=0.1)]),
    ]
    path = node("LockPath", children=[
        node("Mouth", position=[0, 0, -0.9]), node("Inner", position=[0, 0, -0.5]),
        node("Seat", position=[0, 0, -0.12])])
    return node("Door", position=[0, LOCK_Y, DOOR_Z], components=[
        {"type": "Door",
         "positions": ["Door/LockPath/Mouth", "Door/LockPath/Inner", "Door/LockPath/Seat"],
         "doorKeys": keys, "leftDoor": "Door/LeftDoor", "rightDoor": "Door/RightDoor",
         "leftKey": "Door/LeftDoor/KeyHalf", "rightKey": "Door/RightDoor/KeyHalf"}],
        children=[left, right, path] + frame)


DOOR_PLATFORMS = [
    # name, island shape, seed, key templates, coins
    ("platform_door_gate", "box", 31, ["door_key_square", "door_key_triangle", "door_key_star"],
     [(-3, 3), (3, 5)]),
    ("platform_door_vault", "round", 32, ["door_key_triangle", "door_key_square",
                                          "door_key_star", "door_key_triangle"], [(3, 4)]),
]


def door_platforms():
    g = _g()
    for shape in KEY_COLORS:
        write(f"prefabs/items/door_key_{shape.lower()}.json", door_key(shape))
    for name, shape, seed, keys, coins in DOOR_PLATFORMS:
        g.platform(name, shape=shape, width=12, kind="Door", seed=seed, enemies_spec=[],
                   enemy_pos=[], exits=[(0, 23), (-2, 23)], coins=coins)
        _add_children(name, [door_fixture(keys)])
        _look_at(name, "Door")


# ---------------------------------------------------------------------------------------------
# Leaning tower

TOWER_H = 7.0
TOWER_R = 0.85
TOWER_Z = 12.0


def tower():
    g = _g()
    tiers = []
    for i in range(6):
        y = 0.6 + i * 1.1
        tiers.append(node(f"Tier{i}", position=[0, y, 0], components=[
            g.mesh("cylinder", color="#f3ead8" if i % 2 == 0 else "#e6dac2", radius=TOWER_R,
                   height=1.1, segments=16, shadow=True)]))
        tiers.append(node(f"Ring{i}", position=[0, y + 0.55, 0], components=[
            g.mesh("torus", color="#d2c3a6", radius=TOWER_R + 0.05, thickness=0.07,
                   segments=16)]))
    tiers.append(node("Roof", position=[0, TOWER_H + 0.05, 0], components=[
        g.mesh("cone", color="#d9774a", radius=TOWER_R + 0.1, height=0.9, segments=16)]))
    band = g.rope_band(TOWER_R + 0.06, 2.2, (0, 3.2, 0), 1, shown_by_muscle=False)
    effect = node("HitEffect", position=[0, 1.0, 0], active=False, components=[
        {"type": "ParticleBurst", "count": 30, "lifetime": 0.8, "speed": 4, "spread": 180,
         "startColor": "#e9dcc4", "endColor": "#e9dcc400", "startSize": 0.5, "endSize": 0.1,
         "playOnEnable": True}])
    rot = 1 << 4 | 1 << 5 | 1 << 6  # upright until pulled
    return node("Tower", position=[0, 0, TOWER_Z], rotation=[-5, 0, 0], components=[
        {"type": "RigidBody", "mass": 60, "angularDrag": 0.1, "constraints": rot},
        g.capsule_collider(TOWER_R, TOWER_H, (0, TOWER_H / 2, 0)),
        dict(g.box_collider((2.4, TOWER_H, 2.4), (0, TOWER_H / 2, 0)), enabled=False),
        {"type": "Pisa", "hitEffect": "Tower/HitEffect", "jointPrefab": "item_handle",
         "ropeWrapper": "Tower/RopeWrapper"}],
        children=tiers + band + [effect])


TOWER_PLATFORMS = [
    # name, island shape, seed, enemies, spawn points
    ("platform_tower_square", "box", 41, [("enemy_runner", 3)],
     [(-1.2, 8.5), (1.2, 9), (0, 7), (-0.6, 10)]),
    ("platform_tower_ring", "round", 42, [("enemy_runner", 4)],
     [(-1.5, 8), (1.5, 8), (-0.5, 9.8), (0.6, 6.8), (0, 9)]),
]


def tower_platforms():
    g = _g()
    for name, shape, seed, enemies, spawns in TOWER_PLATFORMS:
        g.platform(name, shape=shape, width=12, kind="Pisa", seed=seed, enemies_spec=enemies,
                   enemy_pos=spawns, exits=[(0, 24)])
        _add_children(name, [tower()])


# ---------------------------------------------------------------------------------------------
# Levels

LEVELS = [
    # name, type, ordinary pool, platforms built, door platform (None: no door)
    ("level_door_gate", "Normal", ["platform_meadow", "platform_round"], 2,
     "platform_door_gate"),
    ("level_tower_square", "Pisa", ["platform_tower_square"], 1, None),
    ("level_door_vault", "Normal", ["platform_twin", "platform_cross"], 2,
     "platform_door_vault"),
    ("level_tower_ring", "Pisa", ["platform_tower_ring"], 1, None),
]


def levels():
    g = _g()
    for name, kind, pool, count, door in LEVELS:
        # A door platform takes one of the chain's positions: one more platform in all.
        built = count + (1 if door else 0)
        level = {"type": "Level", "length": built + 1, "levelType": kind, "platform": pool,
                 "player": "Player", "doorPlatform": door or DOOR_SLOT_PLATFORM,
                 "hasDoorPlatform": bool(door)}
        write(f"prefabs/levels/{name}.json", node(name, components=[
            level,
            {"type": "NavMeshSurface", "layerMask": 1 << g.GROUND_LAYER,
             "walkableLayerMask": 1 << g.GROUND_LAYER, "agentRadius": 0.35, "agentHeight": 1.8,
             "cellSize": 0.2, "minRegionArea": 1.0}],
            children=[node("Player", prefab="Player", position=[0, 0, -3.2])]))


def insert_levels(names):
    """The normal level list with this module's levels placed early (each pair after the second
    and the fourth shipped level)."""
    out = list(names)
    for at, name in ((2, "level_door_gate"), (4, "level_tower_square"),
                     (9, "level_door_vault"), (11, "level_tower_ring")):
        out.insert(min(at, len(out)), name)
    return out


def write_all():
    door_platforms()
    tower_platforms()
    levels()
