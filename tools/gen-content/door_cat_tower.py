"""Door, cat rescue and leaning tower content: the keys and the door fixture, the leaning tower,
their platforms and the level templates that bring them early in the game.

Called from gen_content.py once the shared pieces (joint handle, effects, enemies) are written.
The platforms are built with the shared platform builder (builders.py), then the encounter fixture
is added to the written template.
"""

import json
import os

import builders as g  # the shared 3D builders
from common import ROOT, node, write

# The door platform a Random level puts in its door slot.
DOOR_SLOT_PLATFORM = "platform_door_gate"

KEY_COLORS = {"Square": "#ffc21f", "Triangle": "#58c4ff", "Star": "#ff6fb5"}
DOOR_Z = 10.5   # the door stands across the far part of its platform, the route runs through it
LOCK_Y = 1.9    # lock height; the keys stand 1.5 lower, on the ground
WOOD_DOOR = "#8a5a34"
WOOD_DARK = "#5e3c22"
STONE = "#c9c1b5"


def _add_children(platform_name, children):
    path = os.path.join(ROOT, "prefabs/platforms", platform_name + ".json")
    with open(path) as f:
        doc = json.load(f)
    doc["children"] = doc.get("children", []) + children
    write(f"prefabs/platforms/{platform_name}.json", doc)


def _look_at(platform_name, *paths):
    """The camera frames `paths` on this platform while it has no enemy to look at."""
    full = os.path.join(ROOT, "prefabs/platforms", platform_name + ".json")
    with open(full) as f:
        doc = json.load(f)
    for child in doc["children"]:
        if child["name"] == "LookGroup":
            child["components"][0]["members"] = [{"target": p, "weight": 1, "radius": 1}
                                                 for p in paths]
    write(f"prefabs/platforms/{platform_name}.json", doc)


# ---------------------------------------------------------------------------------------------
# Door and keys


def key_bow(shape, color):
    """The bow of a key, facing the camera (its flat side along z)."""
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
    for shape in KEY_COLORS:
        write(f"prefabs/items/door_key_{shape.lower()}.json", door_key(shape))
    for name, shape, seed, keys, coins in DOOR_PLATFORMS:
        g.platform(name, shape=shape, width=12, kind="Door", seed=seed, enemies=[],
                   enemy_pos=[], exits=[(0, 23), (-2, 23)], coins=coins)
        _add_children(name, [door_fixture(keys)])
        _look_at(name, "Door")


# ---------------------------------------------------------------------------------------------
# Leaning tower

TOWER_H = 7.0
TOWER_R = 0.85
TOWER_Z = 12.0


def tower():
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
    return node("Tower", position=[0, 0, TOWER_Z], rotation=[-7, 0, 3], components=[
        {"type": "RigidBody", "mass": 60, "angularDrag": 0.1, "constraints": rot},
        g.capsule_collider(TOWER_R, TOWER_H, (0, TOWER_H / 2, 0)),
        dict(g.box_collider((2.4, TOWER_H, 2.4), (0, TOWER_H / 2, 0)), enabled=False),
        {"type": "Pisa", "hitEffect": "Tower/HitEffect", "jointPrefab": "item_handle",
         "ropeWrapper": "Tower/RopeWrapper"}],
        children=tiers + band + [effect])


TOWER_PLATFORMS = [
    # name, island shape, seed, enemies, spawn points
    ("platform_tower_square", "box", 41, [("enemy_tower_runner", 3)],
     [(-1.2, 8.5), (1.2, 9), (0, 7), (-0.6, 10)]),
    # Three runners round the ring, as on the square: with four a newcomer, still roping the
    # tower when they start, lost a third of its attempts to the last one.
    ("platform_tower_ring", "round", 42, [("enemy_tower_runner", 3)],
     [(-1.5, 8), (1.5, 8), (-0.5, 9.8), (0.6, 6.8), (0, 9)]),
]


def tower_runner():
    """The runner of the tower platforms: its colliders turn into triggers there (so that the
    tower passes through), and a trigger takes a touch only when it says so."""
    runner = g.animated_enemy("enemy_tower_runner", speed=1.8)
    for n in _walk(runner):
        for c in n.get("components", []):
            if c.get("type") == "Collider":
                c["touchable"] = True
    write("prefabs/enemies/enemy_tower_runner.json", runner)


def tower_platforms():
    tower_runner()
    for name, shape, seed, enemies, spawns in TOWER_PLATFORMS:
        g.platform(name, shape=shape, width=12, kind="Pisa", seed=seed, enemies=enemies,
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
    ("level_cat_ledge", "Cat", ["platform_cat_ledge"], 1, None),
    ("level_cat_garden", "Cat", ["platform_cat_garden"], 1, None),
]


def levels():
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


def write_all():
    door_platforms()
    tower_platforms()
    cat_platforms()
    levels()


# ---------------------------------------------------------------------------------------------
# Cat rescue

FUR = "#f08a2c"
FUR_LIGHT = "#ffd2a1"
DRESS = "#ff6fb5"
WHITE_SIGN = "#f4f6fb"

CAT = [
    # bone, parent, pivot (standing pose, from the cat's feet), capsule centre, radius, length,
    # mass, capsule axis, joint
    ("Hips", "", (0, 0.27, -0.1), (0, 0, -0.02), 0.1, 0.26, 1.2, 2, None),
    ("Spine", "Hips", (0, 0.28, 0.04), (0, 0, 0.07), 0.11, 0.26, 1.4, 2, ("limits", 20, 20, 20)),
    ("Head", "Spine", (0, 0.35, 0.2), (0, 0.03, 0.04), 0.1, 0.2, 0.5, 1, ("limits", 30, 30, 25)),
    ("LegFL", "Spine", (-0.06, 0.2, 0.12), (0, -0.09, 0), 0.035, 0.2, 0.2, 1, ("hinge", -50, 50)),
    ("LegFR", "Spine", (0.06, 0.2, 0.12), (0, -0.09, 0), 0.035, 0.2, 0.2, 1, ("hinge", -50, 50)),
    ("LegBL", "Hips", (-0.06, 0.2, -0.16), (0, -0.09, 0), 0.035, 0.2, 0.2, 1, ("hinge", -50, 50)),
    ("LegBR", "Hips", (0.06, 0.2, -0.16), (0, -0.09, 0), 0.035, 0.2, 0.2, 1, ("hinge", -50, 50)),
    ("Tail", "Hips", (0, 0.3, -0.22), (0, 0.1, -0.03), 0.025, 0.24, 0.1, 1,
     ("limits", 20, 40, 40)),
]
CAT_TOUCHABLE = ("Hips", "Spine", "Head")


def cat_look(bone, radius, length, axis):
    rot = {0: [0, 0, 90], 1: None, 2: [90, 0, 0]}[axis]
    if bone == "Head":
        return [node("Look", components=[g.mesh("sphere", color=FUR, radius=0.12, shadow=True)]),
                node("EarL", position=[-0.06, 0.11, 0], rotation=[0, 0, 15], components=[
                    g.mesh("cone", color=FUR, radius=0.04, height=0.08)]),
                node("EarR", position=[0.06, 0.11, 0], rotation=[0, 0, -15], components=[
                    g.mesh("cone", color=FUR, radius=0.04, height=0.08)]),
                node("Muzzle", position=[0, -0.02, 0.1], components=[
                    g.mesh("sphere", color=FUR_LIGHT, radius=0.05)]),
                node("EyeL", position=[-0.045, 0.03, 0.1], components=[
                    g.mesh("sphere", color="#2a2320", radius=0.018)]),
                node("EyeR", position=[0.045, 0.03, 0.1], components=[
                    g.mesh("sphere", color="#2a2320", radius=0.018)])]
    color = FUR_LIGHT if bone == "Spine" else FUR
    return [node("Look", rotation=rot, components=[
        g.mesh("capsule", color=color, radius=radius + 0.01, height=length + 0.02,
               shadow=bone in ("Hips", "Spine"))])]


def cat_parts(root_path):
    parts = []
    for bone, parent, pivot, center, radius, length, mass, axis, joint in CAT:
        comps = [g.capsule_collider(radius, length, center, axis),
                 {"type": "RigidBody", "mass": mass, "angularDrag": 0.5,
                  "interpolation": "Interpolate", "isKinematic": True}]
        if parent:
            comps.append(g.joint_for(root_path + "/" + parent, joint))
        children = []
        if bone in CAT_TOUCHABLE:
            comps.append({"type": "CatMuscle",
                          "ropeWrapper": f"{root_path}/{bone}/RopeWrapper"})
            children += g.rope_band(radius, length, center, axis)
        looks = cat_look(bone, radius, length, axis)
        for look in looks:
            if look["name"] == "Look" and bone != "Head":
                look["position"] = list(center)
        children += looks
        parts.append(node(bone, position=pivot, components=comps, children=children))
    return parts


def cat_pose():
    bones = {b[0]: b for b in CAT}

    def bone_node(bone):
        _, parent, pivot, *_ = bones[bone]
        ppos = bones[parent][2] if parent else (0, 0, 0)
        local = [pivot[i] - ppos[i] for i in range(3)]
        kids = [bone_node(b[0]) for b in CAT if b[1] == bone]
        return node(bone, position=local, children=kids or None)
    return bone_node("Hips")


def cat(path="Cat", position=(3.5, 0, 9.5)):
    puppet = node("Puppet", components=[
        {"type": "Puppet", "target": f"{path}/Pose", "pinWeight": 1, "muscleWeight": 1,
         "getUpBackMessage": "StandUp", "getUpFrontMessage": "StandUp", "bodyTag": "Untagged",
         "description": {"propBone": "", "spineBone": "Spine", "hipsBone": "Hips"}}],
        children=cat_parts(f"{path}/Puppet"))
    pose = node("Pose", rotation=[0, 200, 0], components=[
        {"type": "Animator", "controller": "Cat"},
        {"type": "CatEventHandler", "catController": path}], children=[cat_pose()])
    joint = node("Joint", position=[0, 0.3, 0], components=[
        {"type": "RigidBody", "isKinematic": True, "mass": 1},
        {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked",
         "zMotion": "Locked", "angularXMotion": "Free", "angularYMotion": "Free",
         "angularZMotion": "Free", "autoConfigureConnectedAnchor": False}])
    return node(path, position=list(position), components=[
        {"type": "CatController", "puppet": f"{path}/Puppet", "mesh": f"{path}/Pose",
         "joint": f"{path}/Joint", "muscle": f"{path}/Puppet/Spine", "girlController": "Girl",
         "animator": f"{path}/Pose"}], children=[pose, puppet, joint])


def cat_clips():
    legs = ("LegFL", "LegFR", "LegBL", "LegBR")
    idle = {"loop": True, "length": 1.2, "tracks": [
        {"path": "Tail", "rotation": [[0, [0, 0, -15]], [0.6, [0, 0, 15]], [1.2, [0, 0, -15]]]},
        {"path": "Head", "rotation": [[0, [0, 0, 0]], [0.6, [-8, 10, 0]], [1.2, [0, 0, 0]]]}],
        # The cat is up and looks about: the moment it may set off (it acts on the first only).
        "events": [{"time": 0.6, "name": "Move"}]}
    walk_tracks = []
    for i, leg in enumerate(legs):
        a = 28 if i in (0, 3) else -28
        walk_tracks.append({"path": leg, "rotation": [[0, [a, 0, 0]], [0.25, [-a, 0, 0]],
                                                      [0.5, [a, 0, 0]]]})
    walk_tracks.append({"path": "Tail", "rotation": [[0, [20, 0, -10]], [0.25, [20, 0, 10]],
                                                     [0.5, [20, 0, -10]]]})
    walk = {"loop": True, "length": 0.5, "tracks": walk_tracks}
    write("animation/clips/cat/CatIdle.json", idle)
    write("animation/clips/cat/CatWalk.json", walk)
    write("animation/controllers/Cat.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "CatIdle"}, {"name": "Walk", "clip": "CatWalk"}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "duration": 0.15,
             "conditions": [{"parameter": "state", "value": 1}]},
            {"from": "Walk", "to": "Idle", "duration": 0.15,
             "conditions": [{"parameter": "state", "value": 0}]}]})
    write("animation/controllers/Girl.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "HumanoidIdle"},
                   {"name": "Cheer", "clip": "HumanoidCheer"}],
        "transitions": [{"from": "AnyState", "to": "Cheer", "duration": 0.2,
                         "conditions": [{"parameter": "state", "value": 1}]}]})


def girl(position):
    body = g.animated_body("Girl/Dress")
    face = "Girl/Body/Hips/Spine/Head/Face"
    # Her thought bubble shows what she wants back: the cat's face, turned to the camera.
    sign = node("HelpUI", position=[0, 2.6, 0], components=[{"type": "LookAtCamera"}], children=[
        node("Board", components=[g.mesh("roundedBox", color=WHITE_SIGN, size=[0.8, 0.66, 0.06],
                                         cornerRadius=0.2)]),
        node("Tail", position=[-0.16, -0.4, 0], rotation=[180, 0, 0], components=[
            g.mesh("cone", color=WHITE_SIGN, radius=0.1, height=0.18)]),
        node("CatFace", position=[0, -0.03, 0.06], components=[
            g.mesh("sphere", color=FUR, radius=0.22)]),
        node("EarL", position=[-0.14, 0.2, 0.05], rotation=[0, 0, 20], components=[
            g.mesh("cone", color=FUR, radius=0.08, height=0.16)]),
        node("EarR", position=[0.14, 0.2, 0.05], rotation=[0, 0, -20], components=[
            g.mesh("cone", color=FUR, radius=0.08, height=0.16)]),
        node("Muzzle", position=[0, -0.1, 0.22], components=[
            g.mesh("sphere", color=FUR_LIGHT, radius=0.08)]),
        node("EyeL", position=[-0.08, 0.03, 0.25], components=[
            g.mesh("sphere", color="#1d2340", radius=0.03)]),
        node("EyeR", position=[0.08, 0.03, 0.25], components=[
            g.mesh("sphere", color="#1d2340", radius=0.03)]),
        node("Nose", position=[0, -0.06, 0.3], components=[
            g.mesh("sphere", color="#ff7f9a", radius=0.02)])])
    cry = node("EmojiCry", position=[0.45, 2.05, 0], children=[
        node("Drop", components=[g.mesh("sphere", color="#7fc8ff", radius=0.09)]),
        node("Tip", position=[0, 0.1, 0], components=[
            g.mesh("cone", color="#7fc8ff", radius=0.07, height=0.14)])])
    happy = node("EmojiHappy", position=[0.45, 2.1, 0], active=False, children=[
        node("Heart", components=[g.mesh("sphere", color="#ff4f7b", radius=0.12)])])
    coins = node("CoinParticle", position=[0, 1.6, 0], active=False, components=[
        {"type": "ParticleBurst", "count": 16, "lifetime": 0.7, "speed": 3, "spread": 50,
         "direction": [0, 1, 0], "gravity": 6, "startColor": "#ffc21f", "endColor": "#ffe06600",
         "startSize": 0.18, "endSize": 0.08, "playOnEnable": True}])
    for n in _walk(body):
        if n["name"] == "Hair":
            n["components"][0]["color"] = "#d9772b"
        if n["name"] == "Face":
            n["components"][0]["material"] = "Face/Scared"
    return node("Girl", position=list(position), rotation=[0, 160, 0], components=[
        {"type": "GirlController", "helpUI": "Girl/HelpUI", "emojiCry": "Girl/EmojiCry",
         "emojiHappy": "Girl/EmojiHappy", "plusText": "fx_girl_plus_text",
         "coinParticle": "Girl/CoinParticle", "animator": "Girl/Body",
         "happyFace": "Face/Happy", "face": face}],
        children=[node("Body", components=[{"type": "Animator", "controller": "Girl"}],
                       children=[body]), sign, cry, happy, coins])


def _walk(n):
    yield n
    for c in n.get("children", []):
        yield from _walk(c)


def plus_text():
    from common import rect, text
    write("prefabs/fx/fx_girl_plus_text.json", node("fx_girl_plus_text", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        # Stored, not added at the first layout, so the pooled copy re-arms as it was made.
        {"type": "RectTransform"}],
        children=[node("Label", components=[rect((0.5, 0.5), (0, 260), (600, 200)),
                                            text("+10", 150, color="#ffc21f", outline=8)])]))


CAT_PLATFORMS = [
    # name, island shape, seed, cat spot, girl spot
    ("platform_cat_ledge", "box", 51, (3.8, 0, 10.5), (-2.5, 0, 8.5)),
    ("platform_cat_garden", "round", 52, (-3.8, 0, 10.0), (2.5, 0, 8.0)),
]


def cat_platforms():
    write("materials/door_cat_tower.json", {"Girl/Dress": {"color": DRESS}})
    cat_clips()
    plus_text()
    for name, shape, seed, cat_at, girl_at in CAT_PLATFORMS:
        g.platform(name, shape=shape, width=12, kind="Cat", seed=seed, enemies=[],
                   enemy_pos=[], exits=[(0, 24)])
        # The cat waits up on a rock column, out of the girl's reach.
        x, _, z = cat_at
        column = node("Column", position=[x, 0.6, z], layer=g.GROUND_LAYER, components=[
            g.box_collider((1.0, 1.2, 1.0)),
            g.mesh("roundedBox", color="#8a7d70", size=[1.0, 1.2, 1.0], cornerRadius=0.15,
                   shadow=True)])
        _add_children(name, [column, cat(position=(x, 1.2, z)), girl(girl_at)])
        _look_at(name, "Girl", "Cat")
