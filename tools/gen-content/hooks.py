"""Hooks, hostages and the levels built with them: the swing hook, the tied hostage on its pole,
the hanging hostage under its turbo, the hook and hostage platforms, the normal levels that use
them and the two Random levels of the endless phase.

Called by gen_content.py with the shared builders module (`g`, builders.py), whose builders and
palette it uses, and the game's normal level list, to which it appends its levels before those
are written.
"""

from common import node, write

HOSTAGE_YELLOW = "#ffd23a"
HOSTAGE_PANTS = "#e0a21a"
ROPE_BROWN = "#8a5a2b"
STAND_LAYER = 10  # stand pads: the hanging hostage's landing test sees only these
ABYSS_LAYER = 11  # the hostage death zone, which the landing guide reaches over the void
HOOK_HANG = 2.4  # the ring above the hook's origin, where the player's feet hang
HOOK_SWAY = HOOK_HANG + 2.6  # the anchor ball the chain hangs from

MATERIALS = {
    "Hostage/Shirt": {"color": HOSTAGE_YELLOW},
    "Hostage/Rope": {"color": ROPE_BROWN},
    "Hook/Steel": {"color": "#5d6b7a", "emissive": [0.05, 0.05, 0.08]},
    "Hook/Ring": {"color": "#ffb81f", "emissive": [0.2, 0.14, 0.0]},
}


# ---------------------------------------------------------------------------------------------
# The swing hook


def hook_prefab(g):
    band = g.rope_band(0.09, 0.5, (0, HOOK_HANG + 0.55 - HOOK_SWAY, 0), 1,
                       shown_by_muscle=False)[1]
    # Chain, ring and band hang from the anchor, about which the hook's clips sway them.
    swing = node("Swing", position=[0, HOOK_SWAY, 0], children=[
        node("Chain", position=[0, HOOK_HANG + 1.6 - HOOK_SWAY, 0], components=[
            g.mesh("cylinder", material="Hook/Steel", radius=0.06, height=1.8)]),
        # Upright, facing the player: a ring to throw the rope through.
        node("Ring", position=[0, HOOK_HANG - HOOK_SWAY, 0], rotation=[90, 0, 0], components=[
            g.mesh("torus", material="Hook/Ring", radius=0.38, thickness=0.08, segments=20)]),
        node("Barb", position=[0.3, HOOK_HANG - 0.3 - HOOK_SWAY, 0], rotation=[0, 0, 35],
             components=[g.mesh("cone", material="Hook/Ring", radius=0.09, height=0.3)]),
        band])
    ring = node("Mesh", components=[{"type": "Animator", "controller": "Hook"}], children=[
        swing,
        node("Anchor", position=[0, HOOK_SWAY, 0], components=[
            g.mesh("sphere", material="Hook/Steel", radius=0.22, shadow=True)]),
    ])
    tip = node("Tip", position=[0, HOOK_HANG + 0.1, -0.5], active=False, children=[
        node("Ring", rotation=[90, 0, 0], components=[
            g.mesh("torus", color="#ffffff", radius=0.55, thickness=0.04, segments=24)]),
    ])
    write("prefabs/items/hook.json", node("hook", components=[
        # Touched at the ring; the player's feet hang at the hook's origin once it swings over.
        g.box_collider((1.3, 1.6, 0.8), (0, HOOK_HANG + 0.3, 0), touchable=True),
        {"type": "Hook", "ropeWrapper": "Mesh/Swing/RopeWrapper", "lookTarget": "Look",
         "mesh": "Mesh", "offMeshLink": "Link", "tip": "Tip", "animator": "Mesh"}],
        children=[ring, tip, node("Look", position=[0, HOOK_HANG, 0]),
                  node("Link", components=[{"type": "OffMeshLink", "biDirectional": False}])]))


# ---------------------------------------------------------------------------------------------
# Hostages


WRISTS = 1.17  # the tied wrists above the body's centre: the pivot the hostage's clips move about


def hostage_body(g, gender, c):
    """Yellow clothes, arms up to the rope; shapes about the body centre at `c`. Each arm hangs
    from its shoulder, so the clips can spread them for a cheer or flail them in a fall."""
    hair = g.HAIR_F if gender == "Female" else g.HAIR_M

    def arm(name, x, lean):
        return node(name, position=[x, c + 0.55, 0], rotation=[0, 0, lean], children=[
            node("Arm", position=[0, 0.3, 0], components=[
                g.mesh("capsule", material="Hostage/Shirt", radius=0.06, height=0.6)]),
            node("Hand", position=[0, 0.63, 0], components=[
                g.mesh("sphere", material="Enemy/Skin", radius=0.07)])])
    looks = [
        node("Torso", position=[0, c + 0.15, 0], components=[
            g.mesh("capsule", material="Hostage/Shirt", radius=0.24, height=0.7, shadow=True)]),
        node("Legs", position=[0, c - 0.1, 0], children=[
            node("Shape", position=[0, -0.4, 0], components=[
                g.mesh("capsule", color=HOSTAGE_PANTS, radius=0.19, height=0.8)])]),
        node("Head", position=[0, c + 0.72, 0], components=[
            g.mesh("sphere", material="Enemy/Skin", radius=0.21, shadow=True)]),
        node("Hair", position=[0, c + 0.84, -0.03], scale=[1, 0.6, 1], components=[
            g.mesh("sphere", color=hair, radius=0.2)]),
        arm("ShoulderL", -0.17, -13), arm("ShoulderR", 0.17, 13),
    ]
    if gender == "Female":
        looks.append(node("Ponytail", position=[0, c + 0.7, -0.22], components=[
            g.mesh("capsule", color=hair, radius=0.07, height=0.3)]))
    return looks


def hostage_model(g, gender, c, extras):
    """The animated model: `Pose` holds the wrists, `Rig` (what the clips move) the body."""
    rig = node("Rig", children=hostage_body(g, gender, -WRISTS) + extras)
    return node("Model", components=[{"type": "Animator", "controller": "Hostage"}], children=[
        node("Pose", position=[0, c + WRISTS, 0], children=[rig])])


def emoji(g, name, color, active, extra=None):
    kids = extra or []
    return node(name, position=[0.55, 0, 0], active=active, children=[
        node("Disc", components=[g.mesh("sphere", color=color, radius=0.17)])] + kids)


def hostage_extras(g):
    """Face decal and binding rope (moving with the model, placed about the wrists at the
    origin) and the emoji and help sign (steady on the body, placed about the body centre)."""
    c = -WRISTS
    face = node("Face", position=[0, c + 0.74, 0.2], rotation=[0, 180, 0], components=[
        g.mesh("plane", material="Face/Scared", size=[0.3, 0.3, 0.3])])
    rope = node("Rope", children=[
        node("Coil0", position=[0, c + 0.32, 0], rotation=[90, 0, 0], components=[
            g.mesh("torus", material="Hostage/Rope", radius=0.27, thickness=0.045)]),
        node("Coil1", position=[0, c - 0.02, 0], rotation=[90, 0, 0], components=[
            g.mesh("torus", material="Hostage/Rope", radius=0.27, thickness=0.045)]),
        node("Wrists", position=[0, c + 1.12, 0], rotation=[90, 0, 0], components=[
            g.mesh("torus", material="Hostage/Rope", radius=0.1, thickness=0.035)]),
    ])
    return face, rope


def hostage_signs(g, c):
    emojis = node("Emoji", position=[0, c + 1.0, 0], children=[
        emoji(g, "Cry", "#7fc8ff", True, [node("Tear", position=[0.08, -0.12, 0.14], components=[
            g.mesh("sphere", color="#2f8ff0", radius=0.05)])]),
        emoji(g, "Happy", "#ffd84a", False),
        emoji(g, "Cool", "#ff9f2a", False, [node("Shades", position=[0, 0.03, 0.14], components=[
            g.mesh("roundedBox", color="#1d2340", size=[0.26, 0.07, 0.05], cornerRadius=0.02)])]),
    ])
    help_sign = node("Help", position=[-0.6, c + 1.1, 0], children=[
        node("Mark", components=[g.mesh("roundedBox", color="#ff4f4f", size=[0.12, 0.34, 0.06],
                                        cornerRadius=0.04)]),
        node("Dot", position=[0, -0.3, 0], components=[
            g.mesh("sphere", color="#ff4f4f", radius=0.07)]),
    ])
    return emojis, help_sign


def hostage_fields():
    # The emoji and help sign ride on the body, which falls on its own once dropped; face and
    # binding rope move with the animated model.
    rig = "Body/Model/Pose/Rig"
    return {"type": "Hostage", "emojiHappy": "Body/Emoji/Happy", "emojiCry": "Body/Emoji/Cry",
            "emojiCool": "Body/Emoji/Cool", "face": f"{rig}/Face", "rope": f"{rig}/Rope",
            "confetti": "fx_confetti", "help": "Body/Help", "happyFace": "Face/Happy",
            "animator": "Body/Model"}


def tied_hostage(g, name, gender):
    # The origin is at the tied wrists, where the pole's rope ends; the body hangs below it.
    c = -WRISTS
    emojis, help_sign = hostage_signs(g, c)
    body = node("Body", components=[{"type": "HostageController", "animator": "Body/Model"}],
                children=[hostage_model(g, gender, c, list(hostage_extras(g))), emojis,
                          help_sign])
    write(f"prefabs/items/{name}.json", node(name, components=[hostage_fields()],
                                             children=[body]))


def hanging_hostage(g, name, gender):
    # The origin is the body's centre; the joint on the root holds the body until the drop.
    emojis, help_sign = hostage_signs(g, 0.0)
    band = g.rope_band(0.27, 0.6, (0, 0.1, 0), 1, shown_by_muscle=False)[1]
    body = node("Body", layer=0, components=[
        {"type": "RigidBody", "mass": 30, "angularDrag": 2, "constraints": 112},
        g.box_collider((0.6, 1.9, 0.5), (0, 0.05, 0), touchable=True),
        {"type": "HostageController", "ropeWrapper": "Body/RopeWrapper", "joint": "Joint",
         "centerGlowParticle": "fx_glow", "standLayer": 1 << STAND_LAYER,
         "animator": "Body/Model"},
        {"type": "Projection", "lineRenderer": "Body/Guide", "layerMask": (1 << g.GROUND_LAYER)
         | (1 << STAND_LAYER) | (1 << ABYSS_LAYER), "safeColor": "#35d656"}],
        children=[hostage_model(g, gender, 0.0, list(hostage_extras(g))), band, emojis,
                  help_sign, node("Guide", components=[
                      {"type": "LineRenderer", "width": 0.09, "startColor": "#ff4040",
                       "endColor": "#ff4040", "enabled": False}])])
    joint = node("Joint", components=[
        {"type": "RigidBody", "isKinematic": True, "mass": 1},
        {"type": "ConfigurableJoint", "connectedBody": "Body", "xMotion": "Locked",
         "yMotion": "Locked", "zMotion": "Locked", "angularXMotion": "Locked",
         "angularYMotion": "Locked", "angularZMotion": "Locked",
         "autoConfigureConnectedAnchor": False}])
    hostage = hostage_fields()
    hostage["hostageType"] = "Hang"
    write(f"prefabs/items/{name}.json", node(name, components=[hostage], children=[body, joint]))


def effects(g):
    write("prefabs/fx/fx_confetti.json", node("fx_confetti", components=[
        {"type": "ParticleBurst", "count": 40, "lifetime": 1.2, "speed": 5, "spread": 40,
         "direction": [0, 1, 0], "gravity": 5, "startColor": "#ff4f7b", "endColor": "#3b7be8",
         "startSize": 0.14, "endSize": 0.08, "playOnEnable": True}]))
    write("prefabs/fx/fx_glow.json", node("fx_glow", components=[
        {"type": "ParticleBurst", "count": 26, "lifetime": 0.8, "speed": 2.5, "spread": 180,
         "direction": [0, 1, 0], "gravity": 0, "startColor": "#fff6a8", "endColor": "#ffd23a00",
         "startSize": 0.35, "endSize": 0.05, "playOnEnable": True}]))


# ---------------------------------------------------------------------------------------------
# The pole and the hanging rig


def pole_fixture(g):
    arm_y, reach = 5.6, 1.6
    rope = node("Rope", position=[reach, arm_y, 0], children=[
        node("Line", position=[0, -0.5, 0], components=[
            g.mesh("cylinder", material="Hostage/Rope", radius=0.035, height=1.0)]),
        node("HostagePosition", position=[0, -1, 0])])
    band = g.rope_band(0.08, 0.55, (0, 0.75, 0), 1, shown_by_muscle=False)[1]
    # The handle stands in front of the post, on the player's side (the fixture is spawned
    # turned about: its +z faces the player).
    lever = node("Lever", children=[
        node("Stick", position=[0, 0.6, 0], components=[
            g.mesh("cylinder", color=g.WOOD, radius=0.06, height=1.2)]),
        node("Knob", position=[0, 1.25, 0], components=[
            g.mesh("sphere", color="#ff4f4f", radius=0.13)]),
        band])
    tip = node("Tip", position=[0, 2.0, 0], children=[
        node("Arrow", rotation=[180, 0, 0], components=[
            g.mesh("cone", color="#ffffff", radius=0.18, height=0.35)])])
    handle = node("Handle", position=[0.6, 0, 1.0], components=[
        g.box_collider((0.7, 1.6, 0.7), (0, 0.8, 0), touchable=True),
        {"type": "PoleController", "ropeWrapper": "Handle/Lever/RopeWrapper",
         "mesh": "Handle/Lever", "tip": "Handle/Tip"}],
        children=[node("Base", position=[0, 0.08, 0], components=[
            g.mesh("cylinder", color=g.DARK_STEEL, radius=0.22, height=0.16)]), lever, tip])
    write("prefabs/items/pole_fixture.json", node("pole_fixture", components=[
        {"type": "Pole", "rope": "Rope", "hostages": ["hostage_tied_m", "hostage_tied_f"],
         "hostagePosition": "Rope/HostagePosition", "downTarget": 3.5}],
        children=[
            node("Post", position=[0, arm_y / 2, 0], components=[
                g.mesh("cylinder", color=g.WOOD, radius=0.13, height=arm_y + 0.2, shadow=True)]),
            node("Arm", position=[reach / 2, arm_y, 0], rotation=[0, 0, 90], components=[
                g.mesh("cylinder", color=g.WOOD, radius=0.1, height=reach + 0.2)]),
            node("Foot", position=[0, 0.1, 0], components=[
                g.mesh("cylinder", color=g.ROCK, radius=0.45, height=0.2)]),
            rope, handle]))


def stand(g, name, x):
    return node(name, position=[x, 0, 0], active=False, children=[
        node("Pad", position=[0, -0.35, 0], components=[
            g.mesh("roundedBox", color=g.SAND, size=[2.2, 0.7, 2.2], cornerRadius=0.25)]),
        node("Rock", position=[0, -1.9, 0], rotation=[180, 0, 0], components=[
            g.mesh("cone", color=g.ROCK, radius=1.1, height=2.5, segments=8, faceted=True)]),
        node("Ground", position=[0, -0.35, 0], layer=STAND_LAYER, tag="Platform",
             components=[g.box_collider((2.2, 0.7, 2.2))]),
        node("Zone", position=[0, 1.2, 0], layer=g.IGNORE_RAYCAST, tag="Stand",
             components=[g.box_collider((2.4, 3.0, 2.4), trigger=True)])])


def hanging_rig(g):
    # Spawned turned about (its -z runs away from the player); the hook hangs beyond the stands.
    # The rig's clips move the craft inside the turbo, which itself stays where the drop left it.
    craft = node("Craft", children=[
        node("Hull", components=[g.mesh("roundedBox", color="#3b7be8", size=[1.3, 0.45, 0.9],
                                        cornerRadius=0.2, shadow=True)]),
        node("RotorL", position=[-0.8, 0.3, 0], components=[
            g.mesh("cylinder", color=g.WHITE, radius=0.45, height=0.05)], children=[
            node("Blade", components=[g.mesh("roundedBox", color="#1d2340",
                                             size=[0.85, 0.03, 0.12], cornerRadius=0.01)])]),
        node("RotorR", position=[0.8, 0.3, 0], components=[
            g.mesh("cylinder", color=g.WHITE, radius=0.45, height=0.05)], children=[
            node("Blade", components=[g.mesh("roundedBox", color="#1d2340",
                                             size=[0.85, 0.03, 0.12], cornerRadius=0.01)])]),
        node("Cable", position=[0, -0.7, 0], components=[
            g.mesh("cylinder", material="Hostage/Rope", radius=0.035, height=1.1)])])
    turbo = node("Turbo", position=[0, 6.7, 0],
                 components=[{"type": "Animator", "controller": "HangingRig"}], children=[craft])
    write("prefabs/items/hanging_rig.json", node("hanging_rig", components=[
        {"type": "HangingTurbo", "hostages": ["hostage_hanging_m", "hostage_hanging_f"],
         "stands": ["Stand0", "Stand1"], "spawnPositions": ["Spawn0", "Spawn1"],
         "hook": "Hook", "turbo": "Turbo", "animator": "Turbo"}],
        children=[
            turbo, stand(g, "Stand0", -1.7), stand(g, "Stand1", 1.7),
            node("Spawn0", position=[-4.6, 4.6, 0]), node("Spawn1", position=[4.6, 4.6, 0]),
            node("Hook", prefab="hook", position=[0, 2.5, -6]),
            node("DeathZone", position=[0, -6, 0], layer=ABYSS_LAYER, tag="HostageDeath",
                 components=[g.box_collider((40, 2, 30), trigger=True)])]))


# ---------------------------------------------------------------------------------------------
# Platforms


def built_platform(g, name, **kw):
    """The shared island, handed back as a document to finish here."""
    return g.platform_doc(name, **kw)


def component(doc, kind):
    return next(c for c in doc["components"] if c["type"] == kind)


def child(doc, name):
    return next(c for c in doc["children"] if c["name"] == name)


def hook_platform(g, name, hooks, seed, shape="box"):
    last_z = hooks[-1][2]
    doc = built_platform(g, name, shape=shape, width=12, kind="Hook", seed=seed, enemies=[],
                         enemy_pos=[], items=[("hook", len(hooks))],
                         item_pos=[(x, z) for x, _, z in hooks],
                         exits=[(0, last_z + 8), (-2, last_z + 8)], coins=[(0, 4), (0, 7)])
    spawns = child(doc, "ItemSpawns")
    for point, (x, y, z) in zip(spawns["children"], hooks):
        point["position"] = [x, y, z]
    write(f"prefabs/platforms/{name}.json", doc)


def pole_platform(g, name, seed, enemies, enemy_pos, spots, shape="box"):
    doc = built_platform(g, name, shape=shape, width=12, kind="Hostage", seed=seed,
                         enemies=enemies, enemy_pos=enemy_pos,
                         exits=[(0, 23), (-2, 23), (2, 24)], coins=[(0, 3)])
    doc["children"].append(node("HostageSpawns", children=[
        node(f"H{i}", position=[x, 0, z]) for i, (x, z) in enumerate(spots)]))
    spawner = component(doc, "PlatformSpawner")
    spawner["hostage"] = "pole_fixture"
    spawner["hostageSpawnPos"] = [f"HostageSpawns/H{i}" for i in range(len(spots))]
    write(f"prefabs/platforms/{name}.json", doc)


def hanging_platform(g, name, seed, shape="box"):
    # No enemies: the platform moves on over the rig's hook, once the hostage is saved.
    doc = built_platform(g, name, shape=shape, width=12, kind="HostageHanging", seed=seed,
                         enemies=[], enemy_pos=[], items=[("hanging_rig", 1)],
                         item_pos=[(0, 17)], exits=[(0, 32), (2, 32)], coins=[(0, 4)])
    child(doc, "ItemSpawns")["children"][0]["position"] = [0, 0, 17]
    write(f"prefabs/platforms/{name}.json", doc)


def platforms(g):
    hook_platform(g, "platform_hooks_2", [(-1.5, 3.0, 17.5), (1.5, 3.0, 23.5)], seed=21)
    hook_platform(g, "platform_hooks_3", [(-1.5, 3.0, 17.5), (1.5, 3.5, 23.5), (-1.5, 3.0, 29.5)],
                  seed=22, shape="round")
    pole_platform(g, "platform_pole", seed=23, enemies=[("enemy_male", 1)],
                  enemy_pos=[(-3, 10), (2, 11)], spots=[(3.5, 6.5), (-3.5, 6.5)])
    pole_platform(g, "platform_pole_guarded", seed=24, shape="round",
                  enemies=[("enemy_female", 1), ("enemy_male", 1)],
                  enemy_pos=[(-3, 10), (3, 10), (0, 11.5)], spots=[(3.5, 6), (-3.5, 6.5)])
    hanging_platform(g, "platform_hanging", seed=25)
    hanging_platform(g, "platform_hanging_round", seed=26, shape="round")


# ---------------------------------------------------------------------------------------------
# Levels

SPECIALS = {"swingPlatform": "platform_hooks_3", "hostagePlatform": "platform_pole",
            "hangingHostagePlatform": "platform_hanging", "doorPlatform": "platform_door_gate"}
ORDINARY = ["platform_meadow", "platform_round", "platform_twin", "platform_cross",
            "platform_long", "platform_fort", "platform_gauntlet", "platform_armory"]

LEVELS = [
    # name, type, platform pool, platforms built, extra Level fields
    ("level_09", "Normal", ["platform_meadow", "platform_finish"], 3,
     {"hasSwingPlatform": True, "swingPlatform": "platform_hooks_2"}),
    ("level_10", "Normal", ["platform_round", "platform_finish"], 3,
     {"hasHostagePlatform": True, "hostagePlatform": "platform_pole"}),
    ("level_11", "Normal", ["platform_twin", "platform_finish"], 2,
     {"hasHangingHostagePlatform": True, "hangingHostagePlatform": "platform_hanging_round"}),
    ("level_12", "Normal", ["platform_cross", "platform_fort", "platform_finish"], 4,
     {"hasSwingPlatform": True, "swingPlatform": "platform_hooks_3",
      "hasHostagePlatform": True, "hostagePlatform": "platform_pole_guarded"}),
    ("level_random_a", "Random", ORDINARY, 4, dict(SPECIALS)),
    ("level_random_b", "Random", list(reversed(ORDINARY)), 4,
     dict(SPECIALS, swingPlatform="platform_hooks_2", hostagePlatform="platform_pole_guarded",
          hangingHostagePlatform="platform_hanging_round")),
]


# ---------------------------------------------------------------------------------------------
# Clips and controllers of the hook, the hostage and the rig


def keys(times, values):
    return [[t, list(v)] for t, v in zip(times, values)]


def spin(path, length, turns=1):
    """A rotor turning about its own vertical `turns` times per clip."""
    n = 4 * turns
    return {"path": path, "rotation": [[length * i / n, [0, 360.0 * i / n, 0]]
                                       for i in range(n + 1)]}


def shoulders(times, left, right=None):
    right = right if right is not None else [-a for a in left]
    return [{"path": "Pose/Rig/ShoulderL", "rotation": keys(times, ([0, 0, a] for a in left))},
            {"path": "Pose/Rig/ShoulderR", "rotation": keys(times, ([0, 0, a] for a in right))}]


def hostage_clips():
    t4 = [0, 0.25, 0.5, 0.75, 1.0]
    # 1 tied: wriggling on the pole's rope, legs kicking, arms up to the knot.
    tied = {"loop": True, "length": 1.0, "tracks": [
        {"path": "Pose/Rig", "rotation": keys(t4, ([0, 0, a] for a in (0, 7, 0, -7, 0)))},
        {"path": "Pose/Rig/Legs", "rotation": keys(t4, ([a, 0, 0] for a in (0, 18, 0, -12, 0)))},
    ] + shoulders(t4, [-13, -9, -13, -17, -13])}
    # 2 hanging under the turbo: a slow sway and kicking legs, calling for help.
    t6 = [0, 0.3, 0.6, 0.9, 1.2]
    hang = {"loop": True, "length": 1.2, "tracks": [
        {"path": "Pose/Rig", "rotation": keys(t6, ([0, 0, a] for a in (-4, 0, 4, 0, -4)))},
        {"path": "Pose/Rig/Legs", "rotation": keys(t6, ([a, 0, 0] for a in (0, 25, 0, -20, 0)))},
    ] + shoulders(t6, [-13, -10, -13, -16, -13])}
    # 3 saved: jumping for joy with both arms waving over the head.
    t3 = [0, 0.15, 0.3, 0.45, 0.6]
    cheer = {"loop": True, "length": 0.6, "tracks": [
        {"path": "Pose/Rig", "position": keys(t3, ([0, y, 0] for y in (0, 0.22, 0.3, 0.22, 0)))},
        {"path": "Pose/Rig/Legs", "rotation": keys(t3, ([a, 0, 0] for a in (0, -15, -20, -15, 0)))},
    ] + shoulders(t3, [30, 50, 30, 50, 30])}
    # 4 falling: arms thrown out, legs flailing.
    t2 = [0, 0.1, 0.2, 0.3, 0.4]
    fall = {"loop": True, "length": 0.4, "tracks": [
        {"path": "Pose/Rig/Legs", "rotation": keys(t2, ([a, 0, 0] for a in (-20, 15, -20, 15, -20)))},
    ] + shoulders(t2, [75, 105, 75, 105, 75])}
    # 5 landed: a knee-bend as the feet meet the stand, then standing with the arms lowered.
    landed = {"loop": False, "length": 0.4, "tracks": [
        {"path": "Pose/Rig", "position": keys([0, 0.15, 0.4], ([0, y, 0] for y in (0, -0.12, 0)))},
        {"path": "Pose/Rig/Legs", "rotation": keys([0, 0.15, 0.4], ([a, 0, 0] for a in (0, 12, 0)))},
    ] + shoulders([0, 0.4], [60, 25])}
    clips = {"HostageTied": tied, "HostageHang": hang, "HostageCheer": cheer,
             "HostageFall": fall, "HostageLanded": landed}
    for name, clip in clips.items():
        write(f"animation/clips/hostage/{name}.json", clip)
    states = ["HostageTied", "HostageHang", "HostageCheer", "HostageFall", "HostageLanded"]
    write("animation/controllers/Hostage.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Tied",
        "states": [{"name": n[len("Hostage"):], "clip": n} for n in states],
        "transitions": [{"from": "AnyState", "to": n[len("Hostage"):], "duration": 0.15,
                         "conditions": [{"parameter": "state", "value": i + 1}]}
                        for i, n in enumerate(states)]})


def hook_clips():
    sway = [0, 1.0, 2.0]
    idle = {"loop": True, "length": 2.0, "tracks": [
        {"path": "Swing", "rotation": keys(sway, ([0, 0, a] for a in (-2, 2, -2)))}]}
    # The current hook calls to be roped: its ring swells and shrinks.
    pulse = [0, 0.4, 0.8]
    ready = {"loop": True, "length": 0.8, "tracks": [
        {"path": "Swing", "rotation": keys(pulse, ([0, 0, a] for a in (-1, 1, -1)))},
        {"path": "Swing/Ring", "scale": keys(pulse, ([s, s, s] for s in (1, 1.22, 1)))}]}
    write("animation/clips/hooks/HookIdle.json", idle)
    write("animation/clips/hooks/HookReady.json", ready)
    write("animation/controllers/Hook.json", {
        "parameters": [{"name": "state", "type": "bool", "default": False}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "HookIdle"}, {"name": "Ready", "clip": "HookReady"}],
        "transitions": [
            {"from": "Idle", "to": "Ready", "duration": 0.1,
             "conditions": [{"parameter": "state", "value": True}]},
            {"from": "Ready", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "state", "value": False}]}]})


def rig_clips():
    bob = [0, 0.5, 1.0]
    hover = {"loop": True, "length": 1.0, "tracks": [
        {"path": "Craft", "position": keys(bob, ([0, y, 0] for y in (0, 0.12, 0)))},
        spin("Craft/RotorL", 1.0, 3), spin("Craft/RotorR", 1.0, 3)]}
    # 1 after the save: the empty turbo climbs away out of the picture.
    away = [0, 0.6, 1.6, 2.5]
    fly = {"loop": False, "length": 2.5, "tracks": [
        {"path": "Craft",
         "position": keys(away, ([0, 0, 0], [0, 1.2, -0.5], [0, 6, -4], [0, 14, -9])),
         "rotation": keys(away, ([0, 0, 0], [-10, 0, 0], [-14, 0, 0], [-14, 0, 0]))},
        spin("Craft/RotorL", 2.5, 12), spin("Craft/RotorR", 2.5, 12)]}
    write("animation/clips/hooks/RigHover.json", hover)
    write("animation/clips/hooks/RigFlyAway.json", fly)
    write("animation/controllers/HangingRig.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Hover",
        "states": [{"name": "Hover", "clip": "RigHover"}, {"name": "FlyAway", "clip": "RigFlyAway"}],
        "transitions": [{"from": "Hover", "to": "FlyAway", "duration": 0.2,
                         "conditions": [{"parameter": "state", "value": 1}]}]})


def write_all(g, levels):
    """Everything of the hooks and hostages (the generator writes their MATERIALS with the game's);
    appends the levels to `levels`."""
    effects(g)
    hostage_clips()
    hook_clips()
    rig_clips()
    hook_prefab(g)
    for gender, suffix in (("Male", "m"), ("Female", "f")):
        tied_hostage(g, f"hostage_tied_{suffix}", gender)
        hanging_hostage(g, f"hostage_hanging_{suffix}", gender)
    pole_fixture(g)
    hanging_rig(g)
    platforms(g)
    levels.extend(LEVELS)
