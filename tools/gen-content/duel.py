"""The grappling-gun duel's content: Gun enemies holding a grappling gun (its hook, hose and the
spinning hook model), ordinary enemies carrying club props, the duel platforms and the duel
levels. Called from gen_content.py; builds on the shared body and platform builders."""

import builders as g
from common import node, write

GUN_DARK = "#3a4250"
GUN_ORANGE = "#ff7a2f"
HOOK_STEEL = "#c7d0da"

MATERIALS = {
    "Gun/Body": {"color": GUN_DARK},
    "Gun/Trim": {"color": GUN_ORANGE, "emissive": [0.12, 0.05, 0.0]},
    "Gun/Hook": {"color": HOOK_STEEL, "emissive": [0.08, 0.08, 0.1]},
    "Hose/Rubber": {"color": "#2b2f3a"},
    "Prop/Wood": {"color": "#ffffff"},
    "Sign/Alert": {"color": "#ff3b30", "lit": False},
    "Sign/White": {"color": "#ffffff", "lit": False},
}

HAND = "Puppet/LowerArm.R"
SLOT = HAND + "/PropSlot"


def hook_node(gun_path):
    """The hook: a spinning claw model, the rope band the player winds around it, and a big
    touch box (a trigger, so the flying hook pushes nothing) that is live only in flight. Its
    back faces its target in flight, so the claws point along its -z."""
    path = gun_path + "/MeshRoot/Hook"
    claws = [node("Cone", rotation=[-90, 0, 0], components=[
        g.mesh("cone", material="Gun/Hook", radius=0.11, height=0.3)])]
    for i, angle in enumerate((0, 120, 240)):
        claws.append(node(f"Claw{i}", position=[0, 0, 0.05], rotation=[0, 0, angle], children=[
            node("Tine", position=[0, 0.12, -0.06], rotation=[-35, 0, 0], components=[
                g.mesh("capsule", material="Gun/Trim", radius=0.03, height=0.22)])]))
    claws.append(node("Ring", position=[0, 0, 0.12], rotation=[90, 0, 0], components=[
        g.mesh("torus", material="Gun/Hook", radius=0.07, thickness=0.025)]))
    model = node("Model", components=[
        {"type": "Rotation", "z": True, "speed": 540, "enabled": False}], children=claws)
    band = g.rope_band(0.13, 0.36, (0, 0, 0), 2, shown_by_muscle=False)[1]
    return node("Hook", position=[0, 0, 0.42], rotation=[0, 180, 0], components=[
        {"type": "RigidBody", "isKinematic": True, "mass": 1.5},
        dict(g.box_collider((1.3, 1.3, 1.3), trigger=True, touchable=True), enabled=False),
        {"type": "GrapplingHook", "ropeWrapper": path + "/RopeWrapper",
         "grapplingGun": gun_path}],
        children=[model, band, node("HoseEnd", position=[0, 0, 0.15])])


def grappling_gun(gun_path):
    """The gun in the host's hand: the model under MeshRoot (one variant per environment), the
    hook resting at the muzzle and the hose from the muzzle to the hook."""
    variant = node("Variant0", active=False, children=[
        node("Body", components=[g.mesh("roundedBox", material="Gun/Body",
                                        size=[0.14, 0.18, 0.36], cornerRadius=0.04)]),
        node("Barrel", position=[0, 0.02, 0.26], rotation=[90, 0, 0], components=[
            g.mesh("cylinder", material="Gun/Trim", radius=0.065, height=0.22)]),
        node("Grip", position=[0, -0.14, -0.06], rotation=[15, 0, 0], components=[
            g.mesh("roundedBox", material="Gun/Body", size=[0.09, 0.2, 0.1],
                   cornerRadius=0.03)]),
        node("Reel", position=[0, 0.14, -0.04], rotation=[0, 0, 90], components=[
            g.mesh("cylinder", material="Gun/Trim", radius=0.08, height=0.1)]),
    ])
    mesh_root = node("MeshRoot", children=[
        variant, node("Muzzle", position=[0, 0.02, 0.37]),
        node("HookPosition", position=[0, 0.02, 0.42]), hook_node(gun_path)])
    hose = node("Hose", active=False, components=[
        {"type": "TubeRenderer", "start": gun_path + "/MeshRoot/Muzzle",
         "end": gun_path + "/MeshRoot/Hook/HoseEnd", "radius": 0.03, "lengthSegments": 16,
         "sides": 6, "material": "Hose/Rubber"}])
    return node("GrapplingGun", components=[
        {"type": "GrapplingGun", "hook": gun_path + "/MeshRoot/Hook", "hose": gun_path + "/Hose",
         "host": "/", "hookPosition": gun_path + "/MeshRoot/HookPosition",
         "hookRotation": gun_path + "/MeshRoot/Hook/Model", "meshRoot": gun_path + "/MeshRoot",
         "grapplingHook": gun_path + "/MeshRoot/Hook"},
        {"type": "Weapon", "meshRoot": gun_path + "/MeshRoot",
         "meshes": [gun_path + "/MeshRoot/Variant0"]}],
        children=[mesh_root, hose])


def club(club_path):
    """A wooden club; each one's wood takes its own shade."""
    variant = node("Variant0", active=False, children=[
        node("Handle", components=[
            g.mesh("cylinder", color=g.WOOD, radius=0.035, height=0.3)]),
        node("Head", position=[0, 0, 0.36], rotation=[90, 0, 0], components=[
            g.mesh("capsule", material="Prop/Wood", radius=0.1, height=0.5),
            {"type": "RandomColor", "hueMin": 0.05, "hueMax": 0.11, "saturationMin": 0.45,
             "saturationMax": 0.7, "valueMin": 0.55, "valueMax": 0.8}]),
    ])
    return node("Club", components=[
        {"type": "Weapon", "meshRoot": club_path + "/MeshRoot",
         "meshes": [club_path + "/MeshRoot/Variant0"]},
        g.capsule_collider(0.09, 0.8, (0, 0, 0.25), axis=2)],
        children=[node("MeshRoot", children=[variant])])


def find(tree, path):
    for name in path.split("/"):
        tree = next(c for c in tree["children"] if c["name"] == name)
    return tree


def hold(enemy, prop, rotation):
    """Puts `prop` into the enemy's right hand: a prop slot at the hand that takes it on start."""
    find(enemy, HAND)["children"].append(node("PropSlot", position=[0, -0.28, 0], components=[
        {"type": "PropSlot", "prop": SLOT + "/" + prop["name"], "propRotation": rotation}],
        children=[prop]))


def gun_sign():
    """The red "!" over a gunner's head, always turned to the camera: big enough to read from
    the far island, with a white rim that reads on any sky. A world object, so every screen
    draws over it."""
    return node("GunSign", position=[0, 1.2, 0], components=[{"type": "LookAtCamera"}],
                children=[
                    node("Rim", rotation=[90, 0, 0], components=[
                        g.mesh("cylinder", material="Sign/White", radius=0.36, height=0.02)]),
                    node("Disc", position=[0, 0, 0.012], rotation=[90, 0, 0], components=[
                        g.mesh("cylinder", material="Sign/Alert", radius=0.31, height=0.02)]),
                    node("Bar", position=[0, 0.06, 0.03], components=[
                        g.mesh("roundedBox", material="Sign/White", size=[0.1, 0.26, 0.01],
                               cornerRadius=0.04)]),
                    node("Dot", position=[0, -0.15, 0.03], components=[
                        g.mesh("sphere", material="Sign/White", radius=0.055)])])


def gun_enemy(name, gender="Male", shirt="Enemy/Shirt"):
    enemy = g.ragdoll_enemy(name, kind="Gun", gender=gender, shirt=shirt, speed=1.4)
    pose = find(enemy, "Pose")
    for c in pose["components"]:
        if c["type"] == "Animator":
            c["controller"] = "GunHumanoid"
        if c["type"] == "EventHandler":
            c["weaponController"] = "/"
    # The forearm hangs down the hand's -y; raised to aim, that is where the barrel points.
    hold(enemy, grappling_gun(SLOT + "/GrapplingGun"), [90, 0, 0])
    find(enemy, "Puppet/Head")["children"].append(gun_sign())
    enemy["components"].append({"type": "WeaponController", "weapon": SLOT + "/GrapplingGun"})
    return enemy


def club_enemy(name, gender="Male", shirt="Enemy/Shirt", speed=1.5):
    enemy = g.ragdoll_enemy(name, gender=gender, shirt=shirt, speed=speed)
    for c in enemy["components"]:
        if c["type"] == "RagdolController":
            c["hasWeapon"] = True
    hold(enemy, club(SLOT + "/Club"), [90, 0, 0])
    enemy["components"].append({"type": "PropManager", "propSlot": SLOT, "weapon": SLOT + "/Club"})
    return enemy


def enemies():
    write("prefabs/enemies/enemy_gunner.json", gun_enemy("enemy_gunner"))
    write("prefabs/enemies/enemy_gunner_female.json",
          gun_enemy("enemy_gunner_female", gender="Female", shirt="Enemy/ShirtOrange"))
    write("prefabs/enemies/enemy_club.json", club_enemy("enemy_club"))
    write("prefabs/enemies/enemy_club_female.json",
          club_enemy("enemy_club_female", gender="Female", shirt="Enemy/ShirtOrange", speed=1.6))


def platforms():
    # A gunner stands alone at the back of its platform: the duel is the whole encounter (other
    # enemies would reach the player while the tug of war holds it).
    g.platform("platform_duel", shape="box", width=12, seed=21,
               enemies=[("enemy_gunner", 1)], enemy_pos=[(0, 10.5)],
               exits=[(0, 23), (-2, 23)], coins=[(0, 3), (0, 5)])
    g.platform("platform_duel_round", shape="round", width=12, seed=22,
               enemies=[("enemy_gunner_female", 1)], enemy_pos=[(1.5, 11)],
               exits=[(0, 24), (2, 23)], coins=[(-1, 4), (1, 4)], floor=True)
    g.platform("platform_clubs", shape="twin", width=13, seed=23,
               enemies=[("enemy_club", 1), ("enemy_club_female", 1), ("enemy_male", 1)],
               enemy_pos=[(-3.5, 9), (3.5, 9), (-3.5, 12), (3.5, 12)],
               exits=[(0, 24), (-3, 24), (3, 24)], coins=[(0, 4)])


# Duel levels, each after the level named: every platform of the pool is built (in a drawn
# order), so each has its duel. The first is two duels and nothing else, to learn them.
LEVELS = [
    ("level_03", ("level_duel_01", "Normal", ["platform_duel", "platform_duel_round"], 2)),
    ("level_05", ("level_duel_02", "Normal", ["platform_clubs", "platform_duel_round",
                                              "platform_round"], 3)),
    ("level_07", ("level_duel_03", "Normal", ["platform_clubs", "platform_duel", "platform_twin",
                                              "platform_duel_round"], 4)),
]


def place_levels(levels):
    """Puts the duel levels into the game's normal level list (name, type, pool, count)."""
    for after, level in LEVELS:
        at = next(i for i, entry in enumerate(levels) if entry[0] == after)
        levels.insert(at + 1, level)


def write_all():
    """Everything of the duel; the level templates are written with the game's own."""
    enemies()
    platforms()
