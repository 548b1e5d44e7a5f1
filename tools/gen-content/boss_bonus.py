"""Boss fights and bonus levels: the boss and the fat boss with their clips and health bar, the
items the boss throws and the player's own throwables, the boss platforms, the bonus prizes with
their small chests, the level-end chest, and the boss and bonus level templates.

Called from gen_content.py (write_all) with the shared builders module (builders.py)."""

import json
import os

from common import ROOT, image, node, rect, text, write

BOSS_LEVELS = ["boss_level_01", "boss_level_02"]
BONUS_LEVELS = ["bonus_level_01", "bonus_level_02"]
# name, type, platform pool, platforms built: the level assembly builds one platform for both.
SPECIAL_LEVELS = [
    ("boss_level_01", "Boss", ["platform_boss_arena"], 1),
    ("boss_level_02", "Boss", ["platform_boss_pit"], 1),
    ("bonus_level_01", "Bonus", ["platform_bonus_gifts"], 1),
    ("bonus_level_02", "Bonus", ["platform_bonus_chest"], 1),
]

BOSS_RED = "#a3261c"
BOSS_SCALE = 1.6
MATERIALS = {
    "Enemy/BossShirt": {"color": BOSS_RED},
    "Boss/Item": {"color": "#5b5560"},
    "Player/Item": {"color": "#3b7be8", "emissive": [0.02, 0.06, 0.2]},
    "Bonus/Gift": {"color": "#ff5f9e"},
    "Bonus/Ribbon": {"color": "#ffd21f", "emissive": [0.2, 0.15, 0.0]},
    "Chest/Wood": {"color": "#9a5b2a"},
    "Chest/Gold": {"color": "#ffc21f", "emissive": [0.2, 0.14, 0.0]},
}

BODY = "Model/Body/Hips/Spine"


def _tracks(**bones):
    return [{"path": bone.replace("_", "."), "rotation": keys} for bone, keys in bones.items()]


def _clip(name, length, loop, tracks, events=()):
    doc = {"loop": loop, "length": length, "tracks": tracks}
    if events:
        doc["events"] = [{"time": t, "name": n} for t, n in events]
    write(f"animation/clips/boss/{name}.json", doc)


def clips():
    """Pick up, throw, wrapped, dizzy and hit; idle and walk are the humanoid's own."""
    _clip("BossPickUp", 0.7, False, _tracks(
        Spine=[[0, [0, 0, 0]], [0.35, [55, 0, 0]], [0.7, [10, 0, 0]]],
        UpperArm_R=[[0, [0, 0, 8]], [0.35, [-70, 0, 10]], [0.7, [-30, 0, 8]]],
        UpperArm_L=[[0, [0, 0, -8]], [0.35, [-40, 0, -10]], [0.7, [0, 0, -8]]],
        UpperLeg_L=[[0, [0, 0, 0]], [0.35, [-35, 0, 0]], [0.7, [0, 0, 0]]],
        UpperLeg_R=[[0, [0, 0, 0]], [0.35, [-35, 0, 0]], [0.7, [0, 0, 0]]],
        LowerLeg_L=[[0, [0, 0, 0]], [0.35, [50, 0, 0]], [0.7, [0, 0, 0]]],
        LowerLeg_R=[[0, [0, 0, 0]], [0.35, [50, 0, 0]], [0.7, [0, 0, 0]]]),
        events=[(0.35, "PickUp")])
    _clip("BossThrow", 0.8, False, _tracks(
        Spine=[[0, [-5, 0, 0]], [0.35, [-15, 25, 0]], [0.5, [20, -15, 0]], [0.8, [0, 0, 0]]],
        UpperArm_R=[[0, [-30, 0, 8]], [0.35, [-170, 0, 10]], [0.5, [-80, 0, 8]],
                    [0.8, [0, 0, 8]]],
        LowerArm_R=[[0, [-20, 0, 0]], [0.35, [-80, 0, 0]], [0.5, [-5, 0, 0]], [0.8, [-10, 0, 0]]],
        UpperArm_L=[[0, [0, 0, -8]], [0.35, [-50, 0, -20]], [0.8, [0, 0, -8]]]),
        events=[(0.5, "Throw")])
    # The fat boss puffs up once the rope is on (a one-off clip: its event fires once per wrap).
    _clip("BossWrapped", 0.6, False, _tracks(
        UpperArm_L=[[0, [0, 0, -8]], [0.2, [0, 0, -2]], [0.6, [0, 0, -2]]],
        UpperArm_R=[[0, [0, 0, 8]], [0.2, [0, 0, 2]], [0.6, [0, 0, 2]]],
        Head=[[0, [0, 0, 0]], [0.2, [-15, 0, 8]], [0.4, [-15, 0, -8]], [0.6, [-15, 0, 0]]]),
        events=[(0.3, "ChangeMesh")])
    _clip("BossDizzy", 0.8, True, _tracks(
        # Head back, rolling: the dazed face looks up at the camera.
        Head=[[0, [-25, 0, 20]], [0.4, [-25, 0, -20]], [0.8, [-25, 0, 20]]],
        Spine=[[0, [-8, 0, 8]], [0.4, [-8, 0, -8]], [0.8, [-8, 0, 8]]],
        UpperArm_L=[[0, [0, 0, -40]], [0.8, [0, 0, -40]]],
        UpperArm_R=[[0, [0, 0, 40]], [0.8, [0, 0, 40]]]))
    _clip("BossHit", 0.5, False, _tracks(
        Spine=[[0, [0, 0, 0]], [0.12, [-30, 0, 0]], [0.5, [0, 0, 0]]],
        Head=[[0, [0, 0, 0]], [0.12, [-25, 0, 0]], [0.5, [0, 0, 0]]],
        UpperArm_L=[[0, [0, 0, -8]], [0.12, [-60, 0, -40]], [0.5, [0, 0, -8]]],
        UpperArm_R=[[0, [0, 0, 8]], [0.12, [-60, 0, 40]], [0.5, [0, 0, 8]]]))
    _clip("FatRest", 1.0, True, [{"path": "Belly", "scale": [[0, [1, 1, 1]], [1, [1, 1, 1]]]}])
    _clip("FatPuff", 0.5, True, [{"path": "Belly", "scale": [
        [0, [1.25, 1.15, 1.25]], [0.25, [1.4, 1.25, 1.4]], [0.5, [1.25, 1.15, 1.25]]]}])
    _clip("ChestOpen", 0.4, False, [{"path": "Lid", "rotation": [
        [0, [0, 0, 0]], [0.25, [-120, 0, 0]], [0.4, [-105, 0, 0]]]}])
    _clip("ChestClosed", 1.0, True, [{"path": "Lid", "rotation": [[0, [0, 0, 0]],
                                                                  [1, [0, 0, 0]]]}])


def _state_controller(name, states):
    """Any state goes to the state whose "state" value is its index."""
    write(f"animation/controllers/{name}.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": states[0][0],
        "states": [{"name": n, "clip": c} for n, c in states],
        "transitions": [{"from": "AnyState", "to": n, "duration": 0.12,
                         "conditions": [{"parameter": "state", "value": i}]}
                        for i, (n, _) in enumerate(states)]})


def controllers():
    _state_controller("Boss", [("Idle", "HumanoidIdle"), ("Walk", "HumanoidRun"),
                               ("PickUp", "BossPickUp"), ("Throw", "BossThrow"),
                               ("Wrapped", "BossWrapped"), ("Dizzy", "BossDizzy"),
                               ("Hit", "BossHit")])
    _state_controller("BossFatBody", [("Rest", "FatRest"), ("Puff", "FatPuff")])
    write("animation/controllers/Chest.json", {
        "parameters": [{"name": "Open", "type": "trigger"}],
        "defaultState": "Closed",
        "states": [{"name": "Closed", "clip": "ChestClosed"}, {"name": "Open", "clip": "ChestOpen"}],
        "transitions": [{"from": "Closed", "to": "Open", "duration": 0.05,
                         "conditions": [{"parameter": "Open"}]}]})


def health_canvas():
    """The boss's health bar across the top of the screen, under the level caption; the boss
    shows it when the fight starts."""
    return node("HealthCanvas", active=False, components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortOrder": -1}],
        children=[node("Bar", components=[rect((0.5, 0), (0, 345), (720, 54)),
                                          image("#1d2340c0", 27, raycast=False)],
                       children=[node("Fill", components=[
                           rect((0, 0), (0, 0), (0, 0), (0, 0.5), anchor_max=(1, 1)),
                           {"type": "UIImage", "color": "#ff3b2f", "cornerRadius": 27,
                            "fillMethod": "Horizontal", "fillAmount": 1,
                            "raycastTarget": False}])])])


def boss(gc, name, kind, health, fat):
    body = gc.animated_body("Enemy/BossShirt")
    # A hand at the end of the right forearm holds the fetched item.
    spine = body["children"][0]
    arm_r = next(c for c in spine["children"] if c["name"] == "UpperArm.R")
    arm_r["children"][0].setdefault("children", []).append(node("Hand", position=[0, -0.22, 0.05]))
    # The sick effect shows and hides the head's props; skin and face are no props and stay.
    head = next(c for c in spine["children"] if c["name"] == "Head")
    for part in head["children"]:
        if part["name"] in ("Look", "Face"):
            part["tag"] = "Accessory"
    # The animated body's limbs hang off their pivots, so its feet end above its root: lowered
    # to stand on the ground at the boss's size.
    model_children = [node("Body", position=[0, -0.22, 0], children=[body])]
    if fat:
        model_children.append(node("FatBody", active=False, components=[
            {"type": "Animator", "controller": "BossFatBody"}], children=[
            node("Belly", position=[0, 1.1, 0], components=[
                gc.mesh("sphere", material="Enemy/BossShirt", radius=0.45, shadow=True)]),
            node("FatHead", position=[0, 1.75, 0], components=[
                gc.mesh("sphere", material="Enemy/Skin", radius=0.24)], children=[
                node("Face", position=[0, 0.0, 0.23], rotation=[0, 180, 0], components=[
                    gc.mesh("plane", material="Face/Scared", size=[0.32, 0.32, 0.32])]),
                node("Hair", position=[0, 0.12, -0.03], components=[
                    gc.mesh("sphere", color=gc.HAIR_M, radius=0.22)])]),
            node("FatArmL", position=[-0.5, 1.2, 0], rotation=[0, 0, -35], components=[
                gc.mesh("capsule", material="Enemy/Skin", radius=0.1, height=0.5)]),
            node("FatArmR", position=[0.5, 1.2, 0], rotation=[0, 0, 35], components=[
                gc.mesh("capsule", material="Enemy/Skin", radius=0.1, height=0.5)]),
            node("FatLegs", position=[0, 0.35, 0], components=[
                gc.mesh("capsule", color="#3d4f7a", radius=0.2, height=0.7)])]))
    band = gc.rope_band(0.3, 1.0, (0, 1.2, 0), 1, shown_by_muscle=False)[1]
    controller = {"type": "BossController", "animator": "Model", "health": health,
                  "healthBar": "HealthCanvas/Bar/Fill",
                  "rightHand": BODY + "/UpperArm.R/LowerArm.R/Hand", "head": BODY + "/Head",
                  "spinParticle": "fx_boss_spin", "dizzyParticle": "Dizzy"}
    if fat:
        controller.update({"blendShapeMesh": "Model/FatBody", "mesh": "Model/Body"})
    return node(name, scale=[BOSS_SCALE] * 3, components=[
        {"type": "Enemy", "enemyType": kind, "ropeWrapper": "RopeWrapper",
         "faceMat": ["Face/Angry", "Face/Scared"], "faceMesh": BODY + "/Head/Face",
         "ragdol": "ragdoll_boss", "spinRagdol": "ragdoll_spin", "head": BODY + "/Head"},
        controller,
        {"type": "RigidBody", "isKinematic": True, "mass": 90},
        gc.box_collider((0.9, 2.0, 0.9), (0, 1.0, 0))],
        children=[
            node("Model", components=[{"type": "Animator", "controller": "Boss"},
                                      {"type": "BossAnimationEventHandler"}],
                 children=model_children),
            band,
            node("Dizzy", position=[0, 2.1, 0], active=False, components=[
                {"type": "ParticleBurst", "count": 6, "lifetime": 0.5, "speed": 0.8,
                 "spread": 180, "startColor": "#ffe14a", "endColor": "#ffe14a00",
                 "startSize": 0.14, "endSize": 0.05, "playOnEnable": True,
                 "repeatInterval": 0.15}]),
            health_canvas(),
        ])


def boss_item(gc, name, look, radius):
    """The spawner marks the player's own items; the same template fetched by the boss is his."""
    band = gc.rope_band(radius + 0.02, radius * 1.6, (0, 0, 0), 1, shown_by_muscle=False)
    return node(name, components=[
        # Kinematic: carried in the hand and flown by position; solid to land, a trigger to hit.
        {"type": "RigidBody", "mass": 4, "isKinematic": True, "angularDrag": 0.3},
        {"type": "Collider", "shape": "Sphere", "radius": radius},
        {"type": "Collider", "shape": "Sphere", "radius": radius + 0.15, "isTrigger": True},
        look,
        {"type": "BossItem", "jointPrefab": "item_handle", "hitParticle": "fx_hit_burst",
         "ropeWrapper": "RopeWrapper"}], children=band)


def items(gc):
    write("prefabs/items/boss_item_rock.json", boss_item(
        gc, "boss_item_rock", gc.mesh("sphere", material="Boss/Item", radius=0.34, faceted=True,
                                      shadow=True), 0.34))
    write("prefabs/items/boss_item_barrel.json", boss_item(
        gc, "boss_item_barrel", gc.mesh("cylinder", color="#c0392b", radius=0.3, height=0.65,
                                        shadow=True), 0.33))
    write("prefabs/items/boss_item_player.json", boss_item(
        gc, "boss_item_player", gc.mesh("roundedBox", material="Player/Item", size=[0.6] * 3,
                                        cornerRadius=0.1, shadow=True), 0.33))


def effects(gc):
    write("prefabs/fx/fx_boss_spin.json", gc.burst("fx_boss_spin", "#ffffff", "#ffffff00", 26,
                                                   4.0, 0.3, 0.0, 0.6, up=False))
    write("prefabs/fx/fx_plus_text.json", node("fx_plus_text", children=[
        node("Label", components=[
            {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
             "sortOrder": 1},
            # Stored, not added at the first layout, so the pooled copy re-arms as it was made.
            {"type": "RectTransform"}],
            children=[node("Text", components=[rect((0.5, 0.5), (0, -260), (600, 160)),
                                               text("+0", 120, color="#ffd21f")])]),
        node("Sparkle", components=[gc.burst("Sparkle", "#ffd21f", "#ffd21f00", 14, 3.0, 0.18,
                                             2.0, 0.7)["components"][0]])]))


def ragdoll(gc):
    doc = gc.plain_ragdoll("ragdoll_boss")
    doc["scale"] = [BOSS_SCALE] * 3
    write("prefabs/enemies/ragdoll_boss.json", doc)


def small_chest(gc, name, position):
    """Inside a prize, whose root the references start from."""
    return node(name, position=position, components=[
        {"type": "RigidBody", "mass": 3, "isKinematic": True},
        dict(gc.box_collider((0.5, 0.4, 0.36), (0, 0.2, 0)), enabled=False),
        {"type": "Animator", "controller": "Chest"},
        {"type": "BonusChest", "plusText": "fx_plus_text", "coinParticle": name + "/Coins"}],
        children=chest_look(gc, 0.5, 0.4, 0.36) + [coin_burst("Coins", 0.5)])


def chest_look(gc, w, h, d):
    return [
        node("Box", position=[0, h * 0.35, 0], components=[
            gc.mesh("roundedBox", material="Chest/Wood", size=[w, h * 0.7, d], cornerRadius=0.04,
                    shadow=True)]),
        node("Band", position=[0, h * 0.35, 0], components=[
            gc.mesh("roundedBox", material="Chest/Gold", size=[w * 0.16, h * 0.72, d * 1.04],
                    cornerRadius=0.02)]),
        # The lid turns open about its back edge.
        node("Lid", position=[0, h * 0.7, -d / 2], children=[
            node("Top", position=[0, h * 0.12, d / 2], components=[
                gc.mesh("roundedBox", material="Chest/Gold", size=[w * 1.04, h * 0.26, d * 1.04],
                        cornerRadius=0.05)])]),
    ]


def coin_burst(name, lift):
    return node(name, position=[0, lift, 0], active=False, components=[
        {"type": "ParticleBurst", "count": 30, "lifetime": 0.9, "speed": 3.5, "spread": 45,
         "direction": [0, 1, 0], "gravity": 7, "startColor": "#ffc21f", "endColor": "#ffe06600",
         "startSize": 0.16, "endSize": 0.1, "playOnEnable": True}])


def prize(gc):
    pieces = []
    for i, (x, y, z) in enumerate([(-0.3, 0.3, -0.3), (0.3, 0.3, -0.3), (-0.3, 0.3, 0.3),
                                   (0.3, 0.3, 0.3), (0, 0.9, 0), (0, 0.6, 0.4)]):
        pieces.append(node(f"Piece{i}", position=[x, y, z], active=False, components=[
            {"type": "RigidBody", "mass": 0.5, "isKinematic": True},
            gc.box_collider((0.35, 0.35, 0.35)),
            gc.mesh("roundedBox", material="Bonus/Gift" if i % 2 == 0 else "Bonus/Ribbon",
                    size=[0.35, 0.35, 0.35], cornerRadius=0.05)]))
    shell = node("Shell", children=[
        node("Gift", position=[0, 0.55, 0], components=[
            gc.mesh("roundedBox", material="Bonus/Gift", size=[1.1, 1.1, 1.1], cornerRadius=0.12,
                    shadow=True)]),
        node("RibbonX", position=[0, 0.55, 0], components=[
            gc.mesh("roundedBox", material="Bonus/Ribbon", size=[1.14, 1.14, 0.22],
                    cornerRadius=0.04)]),
        node("RibbonZ", position=[0, 0.55, 0], components=[
            gc.mesh("roundedBox", material="Bonus/Ribbon", size=[0.22, 1.14, 1.14],
                    cornerRadius=0.04)]),
        node("Bow", position=[0, 1.18, 0], components=[
            gc.mesh("torus", material="Bonus/Ribbon", radius=0.2, thickness=0.07)]),
    ])
    band = gc.rope_band(0.62, 1.0, (0, 0.55, 0), 1, shown_by_muscle=False)[1]
    write("prefabs/items/bonus_prize.json", node("bonus_prize", components=[
        gc.box_collider((1.1, 1.2, 1.1), (0, 0.6, 0)),
        {"type": "BonusController", "ropeWrapper": "RopeWrapper", "chest": "SmallChest",
         "spinParticle": "fx_boss_spin", "mesh": "Shell",
         "bones": [p["name"] for p in pieces]}],
        children=[shell, band, small_chest(gc, "SmallChest", [0, 0.2, 0])] + pieces))


def level_chest(gc):
    band = gc.rope_band(0.55, 0.6, (0, 0.45, 0), 1, shown_by_muscle=False)[1]
    tip = node("Tip", position=[0, 2.0, 0], active=False, children=[
        node("Arrow", rotation=[180, 0, 0], components=[
            gc.mesh("cone", color="#35d656", radius=0.22, height=0.45)]),
        node("Ring", position=[0, 0.35, 0], components=[
            gc.mesh("torus", color="#35d656", radius=0.26, thickness=0.05)])])
    write("prefabs/items/level_chest.json", node("level_chest", components=[
        gc.box_collider((1.1, 0.9, 0.8), (0, 0.45, 0)),
        {"type": "Animator", "controller": "Chest"},
        {"type": "Chest", "animator": "/", "ropeWrapper": "RopeWrapper",
         "plusText": "fx_plus_text", "effect": "OpenEffect", "tip": "Tip"}],
        children=chest_look(gc, 1.1, 0.9, 0.8) + [band, tip, coin_burst("OpenEffect", 0.9)]))


def _patch(path, fn):
    full = os.path.join(ROOT, path)
    with open(full) as f:
        doc = json.load(f)
    fn(doc)
    write(path, doc)


def _component(doc, kind):
    return next(c for c in doc["components"] if c["type"] == kind)


BOSS_ITEM_POS = [(-3, 6.5), (3, 6.5), (0, 6), (0, 11.5), (-1.8, 2.4), (1.8, 2.4)]
BOSS_ENEMY_POS = [(0, 9), (-4.5, 12), (4.5, 12), (0, 12)]


def boss_platform(gc, name, shape, width, seed, boss_name, boss_items, minions):
    """The boss stands at the first enemy point, minions come from the far ones; boss items drop
    at the first three item points, the player's two items lie at points 4 and 5."""
    gc.platform(name, shape=shape, width=width, kind="Boss", seed=seed,
                enemies=[(boss_name, 1)], enemy_pos=BOSS_ENEMY_POS,
                items=[(boss_items[0], 1)], item_pos=BOSS_ITEM_POS, exits=[(0, 24)])

    def fill(doc):
        spawner = _component(doc, "PlatformSpawner")
        spawner["enemySpawnDatas"] = [
            {"enemyTypeDatas": [{"enemyPrefab": boss_name, "count": 1}]},
            {"enemyTypeDatas": [{"enemyPrefab": m, "count": 0} for m in minions]}]
        spawner["itemSpawnDatas"] = [
            {"itemTypeDatas": [{"itemPrefab": boss_items[0], "count": 0}]},
            {"itemTypeDatas": [{"itemPrefab": "boss_item_player", "count": 0}]},
            {"itemTypeDatas": [{"itemPrefab": boss_items[1], "count": 0}]}]
        # Items rest on the ground: their spheres are about a third of a unit.
        spawns = next(c for c in doc["children"] if c["name"] == "ItemSpawns")
        for point in spawns["children"]:
            point["position"][1] = 0.35
    _patch(f"prefabs/platforms/{name}.json", fill)


def bonus_platform(gc, name, seed, prizes, chest):
    gc.platform(name, shape="round", width=12, kind="Bonus", seed=seed, enemies=[],
                enemy_pos=[], exits=[(0, 24)])

    def fill(doc):
        for i, (x, z) in enumerate(prizes):
            doc["children"].append(node(f"Prize{i}", prefab="bonus_prize", position=[x, 0, z],
                                        rotation=[0, 180, 0]))
        if chest:
            doc["children"].append(node("Chest", prefab="level_chest", position=[chest[0], 0,
                                                                                 chest[1]]))
    _patch(f"prefabs/platforms/{name}.json", fill)


def write_all(gc):
    """Everything of the boss and bonus levels; run after the shared props and enemies."""
    clips()
    controllers()
    effects(gc)
    items(gc)
    ragdoll(gc)
    write("prefabs/enemies/enemy_boss.json", boss(gc, "enemy_boss", "Boss", 5, fat=False))
    write("prefabs/enemies/enemy_boss_fat.json",
          boss(gc, "enemy_boss_fat", "BossFat", 6, fat=True))
    prize(gc)
    level_chest(gc)
    boss_platform(gc, "platform_boss_arena", "box", 13, 21, "enemy_boss",
                  ["boss_item_rock", "boss_item_barrel"], ["enemy_male", "enemy_female"])
    boss_platform(gc, "platform_boss_pit", "round", 13, 22, "enemy_boss_fat",
                  ["boss_item_barrel", "boss_item_rock"], ["enemy_male", "enemy_brute"])
    bonus_platform(gc, "platform_bonus_gifts", 23, [(-3, 8), (0, 10), (3, 8)], None)
    bonus_platform(gc, "platform_bonus_chest", 24, [(-2.5, 8.5), (2.5, 8.5)], (0, 6))
