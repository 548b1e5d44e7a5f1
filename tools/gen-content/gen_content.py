#!/usr/bin/env python3
"""Writes Skytether's content: enemies, items, effects, platform and level templates, the game
scene with its screens, and the game's materials. The JSON under assets/ is generated from the
tables here so that the ten platforms and eight levels share one look and one set of rules.
The builders the content modules share are in builders.py; this entry point imports the content
modules, hands them the game's level list and writes the game's materials.

Run from the repository root:  python3 tools/gen-content/gen_content.py
then check with:               build/<you>/tools/validate-assets/validate-assets
"""

import math
import os

import builders
import campaign
import duel
import boss_bonus
import hooks
import door_cat_tower
import chest_room
import environments
import playground
import publisher
import screen_anims
import screens_game
import screens_rewards
import shop
import sprites
import themes
import loading_scene
import outfits
from builders import (BLUE, GOLD, GRASS_DARK, GROUND_LAYER, IGNORE_RAYCAST, ORANGE, RED, SKIN,
                      SPAWNS_NARROW, SPAWNS_WIDE, STEEL, WHITE, WOOD, animated_enemy,
                      armor_piece_prefabs, box_collider, burst, capsule_collider, item,
                      joint_handle, mesh, obstacle, plain_ragdoll, platform, ragdoll_enemy,
                      spin_ragdoll)
from common import ROOT, node, write

# ---------------------------------------------------------------------------------------------
# Materials (the palette is in builders.py)

MATERIALS = {
    "Rope/Winding": {"color": "#ffd21f", "emissive": [0.25, 0.2, 0.0]},
    "Rope/Wrapped": {"color": "#35d656", "emissive": [0.05, 0.25, 0.05]},
    "Tape/Winding": {"color": "#ffe066"},
    "Tape/Wrapped": {"color": "#57e070"},
    "Band/Winding": {"color": "#ffd21f", "emissive": [0.2, 0.16, 0.0]},
    "Band/Wrapped": {"color": "#35d656", "emissive": [0.05, 0.2, 0.05]},
    "Enemy/Dead": {"color": "#8d7f9a"},
    "Enemy/Shirt": {"color": RED},
    "Enemy/ShirtOrange": {"color": ORANGE},
    "Enemy/Skin": {"color": SKIN},
    "Armor/Steel": {"color": STEEL},
    "Player/Blue": {"color": BLUE},
    "Player/White": {"color": WHITE},
    "Fx/Dust": {"color": "#e9dcc4c0", "lit": False, "transparent": True},
    "Fx/Hit": {"color": "#fff2a8", "lit": False},
    "Fx/Wind": {"color": "#ffffffa0", "lit": False, "transparent": True},
    "Fx/Hole": {"color": "#2a2320", "lit": False},
    "Fx/Damage": {"color": "#ff2a2a", "lit": False},
    "Coin/Gold": {"color": GOLD, "emissive": [0.2, 0.14, 0.0]},
}

# ---------------------------------------------------------------------------------------------
# Effects, items, obstacles, coins, floors, enemies


def effects():
    write("prefabs/fx/fx_smoke.json", burst("fx_smoke", "#e9dcc4", "#e9dcc400", 24, 2.0, 0.45,
                                            -0.5, 0.9, up=False))
    write("prefabs/fx/fx_hit_text.json", burst("fx_hit_text", "#ffe14a", "#ff8a1f00", 12, 3.5,
                                               0.22, 2.0, 0.7))
    write("prefabs/fx/fx_hit_burst.json", burst("fx_hit_burst", "#fff2a8", "#ffb03000", 20, 5.0,
                                                0.2, 4.0, 0.5, up=False))
    write("prefabs/fx/fx_spawn.json", burst("fx_spawn", "#c9f0ff", "#ffffff00", 24, 3.0, 0.3,
                                            0.0, 0.6, up=False))
    write("prefabs/fx/fx_coin_text.json", burst("fx_coin_text", GOLD, "#ffe06600", 8, 2.5, 0.15,
                                                1.0, 0.6))
    # Big enough to read from the island: the body is far below it when it goes.
    write("prefabs/fx/fx_death_puff.json", burst("fx_death_puff", "#f7f4ee", "#d8d2c800", 40, 3.5,
                                                 1.4, -0.8, 1.0, up=False))
    write("prefabs/fx/fx_hole.json", node("fx_hole", components=[
        mesh("cylinder", material="Fx/Hole", radius=0.7, height=0.02)]))
    armor_piece_prefabs()


def props():
    write("prefabs/items/item_handle.json", joint_handle("item_handle"))
    write("prefabs/items/item_barrel.json", item(
        "item_barrel", mesh("cylinder", color=WOOD, radius=0.35, height=0.8, shadow=True),
        capsule_collider(0.35, 0.8), 0.37, 0.6, 6))
    write("prefabs/items/item_crate.json", item(
        "item_crate", mesh("roundedBox", color="#c98d4b", size=[0.7, 0.7, 0.7], cornerRadius=0.08,
                           shadow=True),
        box_collider((0.7, 0.7, 0.7)), 0.42, 0.55, 5))
    write("prefabs/items/item_bomb.json", item(
        "item_bomb", mesh("sphere", color="#2d2d3a", radius=0.32, shadow=True),
        {"type": "Collider", "shape": "Sphere", "radius": 0.32}, 0.34, 0.45, 4))
    write("prefabs/items/obstacle_rock.json", obstacle("obstacle_rock"))
    write("prefabs/items/coin.json", node("coin", components=[
        box_collider((0.6, 0.8, 0.6), trigger=True), {"type": "Coin", "increaseText": "fx_coin_text",
                                                      "showText": True}],
        children=[node("Spin", position=[0, 0, 0], rotation=[90, 0, 0], components=[
            {"type": "Animator", "controller": "CoinPickUp", "enabled": False},
            mesh("cylinder", material="Coin/Gold", radius=0.3, height=0.08, segments=18)])]))
    floors = []
    for i, (kind, color) in enumerate((("tiles", "#d9c9a3"), ("planks", "#b07d4f"),
                                       ("moss", GRASS_DARK))):
        kids = []
        for k in range(5):
            x = (k - 2) * 1.6
            if kind == "planks":
                kids.append(node(f"P{k}", position=[x, 0, 0], components=[
                    mesh("roundedBox", color=color, size=[1.4, 0.06, 5.5], cornerRadius=0.03)]))
            elif kind == "tiles":
                kids.append(node(f"T{k}", position=[x, 0, (k % 2) * 1.2], components=[
                    mesh("roundedBox", color=color, size=[1.3, 0.05, 1.3], cornerRadius=0.1)]))
            else:
                kids.append(node(f"M{k}", position=[x * 0.9, 0, math.sin(k) * 1.5],
                                 scale=[1, 0.15, 1],
                                 components=[mesh("sphere", color=color, radius=0.6)]))
        floors.append(node(kind.capitalize(), active=i == 0, children=kids))
    write("prefabs/items/floor_patch.json", node("floor_patch", components=[
        {"type": "Floor", "shapes": [f"{f['name']}" for f in floors]}], children=floors))


def enemies():
    write("prefabs/enemies/enemy_male.json", ragdoll_enemy("enemy_male", speed=1.5))
    write("prefabs/enemies/enemy_female.json",
          ragdoll_enemy("enemy_female", gender="Female", shirt="Enemy/ShirtOrange", speed=1.6))
    write("prefabs/enemies/enemy_brute.json",
          ragdoll_enemy("enemy_brute", health=2, speed=1.7))
    write("prefabs/enemies/enemy_tip.json", ragdoll_enemy("enemy_tip", kind="Tip", speed=1.2))
    write("prefabs/enemies/enemy_armored.json",
          ragdoll_enemy("enemy_armored", kind="Armored", health=2, speed=1.4, armored=True))
    write("prefabs/enemies/enemy_runner.json", animated_enemy("enemy_runner", speed=1.8))
    write("prefabs/enemies/ragdoll_plain.json", plain_ragdoll("ragdoll_plain"))
    write("prefabs/enemies/ragdoll_spin.json", spin_ragdoll("ragdoll_spin"))


# ---------------------------------------------------------------------------------------------
# Player


def player():
    gun = shop.player_gun()
    hand = node("Hand", position=[0.32, 1.25, 0.15], children=[gun])
    body = node("Body", children=[
        node("Legs", position=[0, 0.45, 0], components=[
            mesh("capsule", material="Player/White", radius=0.2, height=0.9, shadow=True)]),
        node("Torso", position=[0, 1.15, 0], components=[
            mesh("capsule", material="Player/Blue", radius=0.24, height=0.7, shadow=True)]),
        node("Head", position=[0, 1.68, 0], components=[
            mesh("sphere", color=SKIN, radius=0.21)]),
        node("Cap", position=[0, 1.82, 0.02], scale=[1, 0.55, 1], components=[
            mesh("sphere", material="Player/Blue", radius=0.2)]),
        node("Visor", position=[0, 1.79, 0.2], components=[
            mesh("roundedBox", material="Player/White", size=[0.26, 0.04, 0.16],
                 cornerRadius=0.02)]),
    ])
    return node("Player", tag="Player", layer=IGNORE_RAYCAST, components=[
        {"type": "NavMeshAgent", "speed": 6.5, "acceleration": 30, "angularSpeed": 720,
         "stoppingDistance": 0.1, "radius": 0.35, "height": 1.8, "avoidance": False},
        {"type": "RigidBody", "isKinematic": True, "mass": 70},
        capsule_collider(0.35, 1.8, (0, 0.9, 0)),
        {"type": "Player", "virtualCamera": "CameraRig", "hose": "Hose",
         "ropeHandPoint": "Hand/Gun/Muzzle", "ropeThrowPoint": "RopeThrowPoint", "hand": "Hand",
         "ropeMat": ["Rope/Winding", "Rope/Wrapped"], "tapeMat": ["Tape/Winding", "Tape/Wrapped"],
         "wrapperMat": ["Band/Winding", "Band/Wrapped"], "tape": "Hand/Gun/Tape",
         "tapeRope": "Hand/Gun/TapeRope", "wind": "Wind"},
        shop.player_skins()],
        children=[
            body, hand,
            node("Hose", active=False, components=[
                {"type": "TubeRenderer", "start": "Hand/Gun/Muzzle", "end": "RopeThrowPoint",
                 "radius": 0.045, "tensionScale": 0.12, "lengthSegments": 24, "sides": 8,
                 "material": "Rope/Winding"}]),
            node("RopeThrowPoint", position=[0.32, 1.25, 0.67], scale=0.3),
            node("Wind", position=[0, 1, 0.5], active=False, components=[
                {"type": "ParticleBurst", "count": 10, "lifetime": 0.4, "speed": 4,
                 "direction": [0, 0, -1], "spread": 20, "startColor": "#ffffffa0",
                 "endColor": "#ffffff00", "startSize": 0.08, "endSize": 0.02,
                 "playOnEnable": True, "repeatInterval": 0.1}]),
            node("CameraRig", components=[
                # High behind the player, looking down on the island: the rig backs away and
                # turns to the middle of everything it must show (the player, every enemy of the
                # platform and, while the rope is out, the roped body), so nothing leaves the
                # frame. While something is on the rope the view keeps its direction and moves
                # with the drag (the held body hangs within about 1.2 of the rope's end); after a
                # throw it holds still for a newcomer's reaction time (0.8 s) before it re-frames.
                # A longish lens from a little farther back keeps the far edge of the island
                # from shrinking (an enemy there stays over 7 % of the screen height).
                {"type": "VirtualCamera", "follow": "/", "followOffset": [0, 8, -9],
                 "followDamping": [0.6, 0.6, 0.6], "lookAtDamping": 0.4, "fieldOfView": 45,
                 "frameGroup": True, "groupFramingSize": 1.0, "groupCentring": 1.0,
                 "topInset": 0.1, "bottomInset": 0.08,  # the level caption, the ad banner
                 "keepInViewRadius": 1.2, "framingDamping": 0.6, "framingOutDamping": 0.15,
                 "steadyWhileKeeping": True, "releaseHold": 0.8},
                {"type": "Animator", "controller": "PlayerCamera"}]),
        ])


# ---------------------------------------------------------------------------------------------
# Platforms and levels


def platforms():
    # The tutorial's islands hold only tutorial enemies, which show their hints and never attack:
    # the first level teaches the grab and the throw without punishing the time spent reading.
    platform("platform_tip", shape="box", width=12, seed=1,
             enemies=[("enemy_tip", 1)], enemy_pos=[(0, 9)],
             exits=[(0, 23), (-2, 23), (2, 23)], coins=[(0, 3), (0, 5)])
    platform("platform_tip_pair", shape="round", width=12, seed=2,
             enemies=[("enemy_tip", 2)], enemy_pos=[(-2.5, 9.5), (2.5, 11.5)],
             exits=[(0, 23), (-2, 24)], coins=[(0, 4)])
    platform("platform_meadow", shape="box", width=12, seed=3,
             enemies=[("enemy_male", 1), ("enemy_female", 1)], enemy_pos=SPAWNS_WIDE[:4],
             exits=[(0, 23), (-3, 23), (3, 23)], coins=[(0, 3)], floor=True)
    platform("platform_round", shape="round", width=12, seed=4,
             enemies=[("enemy_male", 2)], enemy_pos=SPAWNS_NARROW[:4],
             items=[("item_barrel", 1)], item_pos=[(-3, 5), (3, 5)],
             exits=[(0, 24), (2, 23)])
    platform("platform_twin", shape="twin", width=13, seed=5,
             enemies=[("enemy_female", 2), ("enemy_male", 1)],
             enemy_pos=[(-3.5, 9), (3.5, 9), (-3.5, 12), (3.5, 12)],
             exits=[(0, 24), (-3, 24), (3, 24)], coins=[(0, 4), (0, 6)])
    platform("platform_cross", shape="cross", width=13, seed=6,
             enemies=[("enemy_male", 2), ("enemy_runner", 1)],
             enemy_pos=[(-4, 10), (4, 10), (0, 11.5), (0, 8.5)],
             items=[("item_crate", 1), ("item_bomb", 1)], item_pos=[(-2.5, 5), (2.5, 5)],
             exits=[(0, 24), (3, 25)])
    platform("platform_long", shape="long", width=10, seed=7,
             enemies=[("enemy_male", 2), ("enemy_brute", 1), ("enemy_female", 1)],
             enemy_pos=[(-2.5, 9), (2.5, 9), (-1.5, 11.5), (1.5, 11.5), (0, 10)],
             exits=[(0, 24), (-2, 24), (2, 24)], coins=[(0, 3)], obstacles=[(3, 4)])
    platform("platform_fort", shape="box", width=13, seed=8,
             enemies=[("enemy_armored", 1), ("enemy_male", 2)],
             enemy_pos=SPAWNS_WIDE[:5], items=[("item_barrel", 1), ("item_crate", 1)],
             item_pos=[(-3, 5), (3, 5), (0, 6)], exits=[(0, 24), (-3, 24)], floor=True)
    platform("platform_gauntlet", shape="round", width=12, seed=9,
             enemies=[("enemy_female", 2), ("enemy_brute", 1), ("enemy_runner", 1),
                           ("enemy_male", 1)],
             enemy_pos=SPAWNS_WIDE, items=[("item_bomb", 1)], item_pos=[(0, 5), (-3, 5)],
             exits=[(0, 24), (3, 24)], coins=[(0, 3)])
    platform("platform_armory", shape="cross", width=13, seed=10,
             enemies=[("enemy_armored", 2), ("enemy_brute", 1)],
             enemy_pos=[(-4, 10), (4, 10), (0, 11.5), (0, 8.5)],
             items=[("item_barrel", 2)], item_pos=[(-2.5, 5), (2.5, 5), (0, 6)],
             exits=[(0, 24), (-3, 25)])
    platform("platform_finish", shape="box", width=13, kind="Finish", seed=11,
             enemies=[("enemy_male", 1), ("enemy_female", 1), ("enemy_runner", 1)],
             enemy_pos=SPAWNS_WIDE[:4], items=[("item_crate", 1)], item_pos=[(0, 5)],
             exits=[(0, 24), (-2, 24)], coins=[(-1, 3), (1, 3), (0, 5)])
    write("prefabs/platforms/drag_controller.json", node("drag_controller", components=[
        # Idle until a grab enables it; each holder enables and disables it. The handle chases
        # the finger at a throw's speed at most: a finger's sweep over the glass would move it
        # metres in one physics step and tear apart the ragdoll hung on it.
        {"type": "DragController", "enabled": False, "rangeType": "RECTANGLE",
         "moveRange": [9, 7], "FollowRotate": True,
         "handleMaxSpeed": 12.0, "handleMaxAcceleration": 120.0}]))


LEVELS = [
    # name, type, platform pool, platforms built
    ("level_01", "Tip", ["platform_tip", "platform_tip_pair"], 2),
    ("level_02", "Normal", ["platform_meadow", "platform_round"], 2),
    ("level_03", "Normal", ["platform_meadow", "platform_round", "platform_twin"], 3),
    ("level_04", "Normal", ["platform_round", "platform_twin", "platform_cross"], 3),
    ("level_05", "Normal", ["platform_twin", "platform_cross", "platform_long",
                            "platform_finish"], 3),
    ("level_06", "Normal", ["platform_cross", "platform_long", "platform_fort",
                            "platform_finish"], 3),
    ("level_07", "Normal", ["platform_long", "platform_fort", "platform_gauntlet",
                            "platform_finish"], 4),
    ("level_08", "Normal", ["platform_fort", "platform_gauntlet", "platform_armory",
                            "platform_long", "platform_finish"], 4),
]


def levels():
    for name, kind, pool, count, *extra in LEVELS + boss_bonus.SPECIAL_LEVELS:
        specials = extra[0] if extra and extra[0] else {}  # special platform slots and flags
        write(f"prefabs/levels/{name}.json", node(name, components=[
            {"type": "Level", "length": count + 1, "levelType": kind, "platform": pool,
             "player": "Player", "doorPlatform": door_cat_tower.DOOR_SLOT_PLATFORM,
             **specials},
            {"type": "NavMeshSurface", "layerMask": 1 << GROUND_LAYER,
             "walkableLayerMask": 1 << GROUND_LAYER, "agentRadius": 0.35, "agentHeight": 1.8,
             "cellSize": 0.2, "minRegionArea": 1.0}],
            children=[node("Player", prefab="Player", position=[0, 0, -3.2])]))


# ---------------------------------------------------------------------------------------------
# Screens (portrait 1080 x 1920 reference)


def game_scene():
    screens = [screens_game, screens_rewards, shop]
    canvas = node("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
        children=[child for module in screens for child in module.canvas_children()])
    themes.apply_to(canvas)
    panels = {"type": "PanelManager"}
    for module in screens:
        panels.update(module.panel_fields())
    managers = node("GameManager", components=[
        {"type": "GameManager"},
        panels,
        {"type": "LevelManager", "levels": campaign.level_order(LEVELS),
         "bossLevels": boss_bonus.BOSS_LEVELS, "bonusLevels": boss_bonus.BONUS_LEVELS,
         "hasBossLevel": True, "hasBonusLevel": True, "bonusLevelStep": 10},
        {"type": "CoinManager"}, {"type": "TapticManager"}, {"type": "EventManager"},
        {"type": "TouchRing"}, {"type": "ThrowTrails"},
        {"type": "FileManager", "gunSkins": [
            {"index": i, "imagePath": name, "unlocked": i == 0}
            for i, name in enumerate(sprites.gun_skin_names())]},
        environments.manager(), {"type": "Review"}, chest_room.gate()])
    sound = node("SoundManager", components=[
        {"type": "SoundManager", "shoot": "rope_shot", "manDeath": "male_death",
         "womanDeath": "female_death", "hit": "wrap_click", "manScream": "male_scream",
         "womanScream": "female_scream", "whoosh": "whoosh",
         "coin": "coin", "tick": "wrap_tick", "puff": "death_puff"}])
    network = node("NetworkManager", components=[{"type": "NetworkManager"}])
    # Where the player's camera rig settles at the start (the player stands at z = -3.2).
    camera = node("Main Camera", tag="MainCamera", position=[0, 9, -11.2], rotation=[33, 0, 0],
                  components=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 260}],
                  children=[shop.preview_stage()])
    write("scenes/Game.json", {
        "comment": "The game: managers, sound, connectivity watch, camera and the screens. The "
                   "level manager instantiates the level template, which brings the player.",
        "objects": [managers, sound, network, camera, canvas, screens_game.overlay_canvas()]
                   + publisher.scene_objects() + [themes.manager()]
                   + environments.scene_objects() + chest_room.scene_objects()})


def camera_controller():
    write("animation/controllers/PlayerCamera.json", {
        "parameters": [{"name": "GameOver", "type": "bool", "default": False}],
        "defaultState": "Follow",
        "states": [{"name": "Follow"}]})


def materials():
    write("materials/game.json", {**MATERIALS, **boss_bonus.MATERIALS, **environments.MATERIALS})
    write("materials/shop.json", shop.MATERIALS)


if __name__ == "__main__":
    MATERIALS.update(duel.MATERIALS)
    duel.place_levels(LEVELS)
    sprites.write_sprites(shop.side_view_layers)
    environments.write_pictures()
    themes.write_sprites()
    shop.write_all()
    loading_scene.write_scene()
    materials()
    camera_controller()
    screen_anims.write_all()
    chest_room.write_all()
    effects()
    props()
    enemies()
    duel.write_all()
    write("prefabs/player/Player.json", player())
    platforms()
    boss_bonus.write_all(builders)
    MATERIALS.update(hooks.MATERIALS)
    materials()  # again, with the hostage and hook colours
    hooks.write_all(builders, LEVELS)
    MATERIALS.update(outfits.MATERIALS)
    materials()  # again, with the enemies' outfits
    campaign.write_all(LEVELS)
    levels()
    door_cat_tower.write_all()
    game_scene()
    playground.write_scene()
    print("content written to", os.path.normpath(ROOT))
