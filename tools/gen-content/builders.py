"""The 3D builders the content modules share: meshes and colliders, the palette, the humanoid
body with its ragdoll and animated enemies, particle bursts, rope-able items and the platform
islands. Imports only the leaf modules (common, environments, outfits), so that every content
module can build from it without importing the generator."""

import random

import environments
import outfits
from common import node, write

GROUND_LAYER = 9  # the landing test and the nav mesh see only this layer
IGNORE_RAYCAST = 2  # death volumes and the player: never picked by a touch

# ---------------------------------------------------------------------------------------------
# Small builders


def mesh(kind, color=None, material=None, shadow=False, **shape):
    c = {"type": "MeshRenderer", "shape": dict(kind=kind, **shape)}
    if color:
        c["color"] = color
    if material:
        c["material"] = material
    if shadow:
        c["castShadow"] = True
    return c


def box_collider(size, center=(0, 0, 0), trigger=False, touchable=False):
    c = {"type": "Collider", "shape": "Box", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    if touchable:
        c["touchable"] = True
    return c


def capsule_collider(radius, height, center=(0, 0, 0), axis=1):
    return {"type": "Collider", "shape": "Capsule", "radius": radius, "height": height,
            "center": list(center), "direction": axis}


# ---------------------------------------------------------------------------------------------
# Palette (ART.md): bright, saturated, rounded

RED = "#e8553f"
ORANGE = "#f08a3c"
SKIN = "#ffc9a0"
HAIR_M = "#4a2c1d"
HAIR_F = "#d9772b"
STEEL = "#9aa6b2"
DARK_STEEL = "#6c7884"
BLUE = "#3b7be8"
WHITE = "#f4f6fb"
GRASS = "#6cc24a"
GRASS_DARK = "#4fa83a"
SAND = "#e8d18f"
ROCK = "#8a7d70"
ROCK_DARK = "#6e6359"
WOOD = "#a8713f"
GOLD = "#ffc21f"
LEAF = "#3f9e3a"

# ---------------------------------------------------------------------------------------------
# Humanoid body: the engine's stock humanoid proportions, parts spelled out so that every part
# can carry its Muscle, its rope band and its looks.

HUMANOID = [
    # bone, parent, pivot, capsule centre, radius, length, mass, axis, joint
    ("Hips", "", (0, 0.95, 0), (0, 0.02, 0), 0.13, 0.36, 12.0, 0, None),
    ("Spine", "Hips", (0, 1.08, 0), (0, 0.2, 0), 0.17, 0.46, 16.0, 1, ("limits", 25, 30, 25)),
    ("Head", "Spine", (0, 1.52, 0), (0, 0.16, 0), 0.17, 0.36, 5.0, 1, ("limits", 40, 35, 30)),
]
for side, x, leg_x in (("L", -0.29, -0.1), ("R", 0.29, 0.1)):
    HUMANOID += [
        ("UpperArm." + side, "Spine", (x, 1.44, 0), (0, -0.14, 0), 0.06, 0.3, 2.5, 1,
         ("limits", 60, 75, 75)),
        ("LowerArm." + side, "UpperArm." + side, (x, 1.14, 0), (0, -0.13, 0), 0.055, 0.28, 1.8, 1,
         ("hinge", -130, 5)),
        ("UpperLeg." + side, "Hips", (leg_x, 0.9, 0), (0, -0.21, 0), 0.075, 0.45, 8.0, 1,
         ("limits", 30, 70, 30)),
        ("LowerLeg." + side, "UpperLeg." + side, (leg_x, 0.48, 0), (0, -0.22, 0), 0.065, 0.46, 4.5,
         1, ("hinge", -5, 130)),
    ]

MUSCLE_TYPE = {"Head": "Head", "Hips": "Hip", "Spine": "Spine"}


def joint_for(parent_path, joint):
    j = {"type": "ConfigurableJoint", "connectedBody": parent_path,
         "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
         "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited"}
    if joint[0] == "limits":
        _, twist, s1, s2 = joint
        j.update({"axis": [0, 1, 0], "secondaryAxis": [1, 0, 0], "lowAngularXLimit": -twist,
                  "highAngularXLimit": twist, "angularYLimit": s1, "angularZLimit": s2})
    else:
        # Elbows and knees bend one way only: a plain hinge. A few degrees of swing made them
        # cone joints, whose narrow swing cone fights the twist and opens the joint under a drag.
        _, low, high = joint
        j.update({"angularYMotion": "Locked", "angularZMotion": "Locked",
                  "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "lowAngularXLimit": low,
                  "highAngularXLimit": high})
    return j


def rope_band(radius, length, center, axis, shown_by_muscle=True):
    """The rope bend marker (child 0) and the winding band (child 1) of a touchable part. The
    band's length is the wrapper's local z scale, so the wrapper's z runs along the part."""
    # Rotation that turns the wrapper's z onto the part's long axis.
    to_axis = {0: [0, 90, 0], 1: [-90, 0, 0], 2: [0, 0, 0]}[axis]
    start = list(center)
    start[axis] -= length * 0.4
    band_len = length * 0.8
    bend = node("RopeBend", position=center, active=False,
                components=[mesh("torus", material="Band/Winding", radius=radius + 0.03,
                                 thickness=0.025, segments=16)])
    # A muscle shows its band when touched; items and animated enemies keep theirs live (it is
    # invisible at length 0).
    band = node("RopeWrapper", position=start, rotation=to_axis, scale=[1, 1, 0],
                active=not shown_by_muscle,
                components=[{"type": "RopeWrapper", "limit": 1.0, "speed": 0.125}],
                children=[node("Band", position=[0, 0, band_len / 2], rotation=[90, 0, 0],
                               components=[mesh("cylinder", material="Band/Winding",
                                                radius=radius + 0.025, height=band_len,
                                                segments=14)])])
    return [bend, band]


def part_visual(bone, radius, length, center, axis, shirt, gender):
    """Looks of one body part (on the part itself): rounded capsules, a big head."""
    if bone == "Head":
        return mesh("sphere", material="Enemy/Skin", radius=0.21, shadow=True)
    if bone == "Spine":
        return mesh("capsule", material=shirt, radius=0.2, height=0.56, shadow=True)
    if bone == "Hips":
        return mesh("capsule", color="#3d4f7a", radius=0.16, height=0.44, shadow=True)
    if bone.startswith("UpperArm"):
        return mesh("capsule", material=shirt, radius=radius + 0.01, height=length + 0.04)
    if bone.startswith("LowerArm"):
        return mesh("capsule", material="Enemy/Skin", radius=radius, height=length)
    if bone.startswith("UpperLeg"):
        return mesh("capsule", color="#3d4f7a", radius=radius + 0.01, height=length + 0.04)
    return mesh("capsule", color="#2d2d3a", radius=radius, height=length)


def centered(component, center):
    # Shapes are drawn about the object's origin; parts hang off their pivot.
    return component


def ragdoll_parts(root_path, shirt, gender, with_muscles, armor=False, tag="Muscle"):
    """The puppet's parts as direct children of the puppet object."""
    parts = []
    for bone, parent, pivot, center, radius, length, mass, axis, joint in HUMANOID:
        comps = []
        if bone == "Spine":
            comps.append(box_collider((0.36, 0.46, 0.26), center))
        else:
            comps.append(capsule_collider(radius, length, center, axis))
        comps.append({"type": "RigidBody", "mass": mass, "angularDrag": 0.5,
                      "interpolation": "Interpolate", "isKinematic": with_muscles})
        if parent:
            comps.append(joint_for(root_path + "/" + parent, joint))
        if with_muscles:
            comps.append({"type": "Muscle", "muscleType": MUSCLE_TYPE.get(bone, "Small")})
        children = rope_band(radius, length, center, axis) if with_muscles else []
        looks = node("Look", position=center, rotation=[0, 0, 90] if axis == 0 else None,
                     components=[part_visual(bone, radius, length, center, axis, shirt, gender)])
        children.append(looks)
        if bone == "Head":
            children += head_features(gender)
        if armor:
            children += armor_pieces(bone, center)
        parts.append(node(bone, position=pivot, tag=tag, components=comps, children=children))
    return parts


def head_features(gender):
    hair = HAIR_F if gender == "Female" else HAIR_M
    feats = [
        node("Face", position=[0, 0.17, 0.2], rotation=[0, 180, 0],
             components=[mesh("plane", material="Face/Angry", size=[0.3, 0.3, 0.3])]),
        node("EyeL", position=[-0.08, 0.22, 0.2], active=False,
             components=[mesh("sphere", color=WHITE, radius=0.065)]),
        node("EyeR", position=[0.08, 0.22, 0.2], active=False,
             components=[mesh("sphere", color=WHITE, radius=0.065)]),
        node("Hair", position=[0, 0.26, -0.03], tag="Accessory", scale=[1, 0.6, 1],
             components=[mesh("sphere", color=hair, radius=0.2)]),
        node("ScaredEmoji", position=[0, 0.62, 0], active=False,
             components=[mesh("sphere", color="#7fc8ff", radius=0.09)]),
    ]
    if gender == "Female":
        feats.append(node("Ponytail", position=[0, 0.16, -0.22], tag="Accessory",
                          components=[mesh("capsule", color=hair, radius=0.07, height=0.3)]))
    return feats


ARMOR = {
    "Head": [("ArmorHelmet", [0, 0.24, 0], mesh("sphere", material="Armor/Steel", radius=0.23))],
    "Spine": [("ArmorChest", [0, 0.2, 0.05], mesh("roundedBox", material="Armor/Steel",
                                                  size=[0.44, 0.42, 0.36], cornerRadius=0.08))],
    "Hips": [("ArmorBelt", [0, 0.02, 0], mesh("cylinder", material="Armor/Steel", radius=0.19,
                                             height=0.16))],
    "UpperArm.L": [("ArmorShoulderL", [0, -0.02, 0], mesh("sphere", material="Armor/Steel",
                                                          radius=0.11))],
    "UpperArm.R": [("ArmorShoulderR", [0, -0.02, 0], mesh("sphere", material="Armor/Steel",
                                                          radius=0.11))],
    "UpperLeg.L": [("ArmorKneeL", [0, -0.4, 0.04], mesh("sphere", material="Armor/Steel",
                                                       radius=0.095))],
    "UpperLeg.R": [("ArmorKneeR", [0, -0.4, 0.04], mesh("sphere", material="Armor/Steel",
                                                       radius=0.095))],
}


def armor_pieces(bone, center):
    return [node(name, position=pos, components=[look]) for name, pos, look in ARMOR.get(bone, [])]


def armor_piece_prefabs():
    for bone, pieces in ARMOR.items():
        for name, _, look in pieces:
            write(f"prefabs/fx/{name}.json", node(name, components=[
                {"type": "RigidBody", "mass": 1.0},
                box_collider((0.2, 0.2, 0.2)), look]))


POSE_CHAIN = {b[0]: b for b in HUMANOID}


def pose_bones():
    """The animated body: a bone tree whose names the humanoid clips and the puppet both use."""
    def bone_node(bone):
        _, parent, pivot, *_ = POSE_CHAIN[bone]
        ppos = POSE_CHAIN[parent][2] if parent else (0, 0, 0)
        local = [pivot[i] - ppos[i] for i in range(3)]
        kids = [bone_node(b[0]) for b in HUMANOID if b[1] == bone]
        return node(bone, position=local, children=kids or None)
    return bone_node("Hips")


def ragdoll_enemy(name, kind="Normal", gender="Male", health=1, shirt="Enemy/Shirt",
                  speed=1.6, armored=False):
    root = name
    comps = [
        {"type": "RagdolController", "enemyType": kind, "gender": gender, "health": health,
         "puppet": "Puppet", "pose": "Pose", "spine": "Puppet/Spine",
         "spinParticle": "Puppet/Spine/SpinTrail", "smokeParticle": "fx_smoke",
         "headshotTextParticle": "Puppet/Head/Headshot", "hitTextParticle": "fx_hit_text",
         "vomitParticle": "Puppet/Head/Vomit", "joint": "Joint"},
        {"type": "RagdolMovement", "mesh": "Pose", "animator": "Pose"},
        {"type": "NavMeshAgent", "speed": speed, "acceleration": 12, "angularSpeed": 540,
         "stoppingDistance": 0.3, "radius": 0.35, "height": 1.8},
        {"type": "FaceManager", "angryFace": "Face/Angry", "scaredFace": "Face/Scared",
         "deadFace": "Face/Dead", "face": "Puppet/Head/Face", "leftEye": "Puppet/Head/EyeL",
         "rightEye": "Puppet/Head/EyeR", "scaredEmoji": "Puppet/Head/ScaredEmoji"},
        {"type": "DeathManager", "bodyMaterials": ["Enemy/Dead"], "body": "Puppet/Spine/Look",
         "head": "Puppet/Head/Look"},
        {"type": "EnemySkin", "mesh": "Puppet/Spine/Look"},
    ]
    children = [
        node("Pose", components=[{"type": "Animator", "controller": "Humanoid"},
                                 {"type": "EventHandler", "ragdolController": "/",
                                  "ragdolMovement": "/"}],
             children=[pose_bones()]),
    ]
    parts = ragdoll_parts("Puppet", shirt, gender, with_muscles=True, armor=armored)
    outfits.dress(comps, parts, shirt)
    for p in parts:
        if p["name"] == "Spine":
            p["children"].append(node("SpinTrail", position=[0, 0.2, 0], active=False, components=[
                {"type": "ParticleBurst", "count": 14, "lifetime": 0.5, "speed": 1.5,
                 "spread": 180, "startColor": "#ffffffc0", "endColor": "#ffffff00",
                 "startSize": 0.25, "endSize": 0.05, "playOnEnable": True,
                 "repeatInterval": 0.12}]))
        if p["name"] == "Head":
            p["children"].append(node("Headshot", position=[0, 0.7, 0], active=False, components=[
                {"type": "ParticleBurst", "count": 18, "lifetime": 0.6, "speed": 2.5,
                 "spread": 70, "direction": [0, 1, 0], "startColor": "#ff4040",
                 "endColor": "#ffd0d000", "startSize": 0.18, "endSize": 0.04,
                 "playOnEnable": True}]))
            p["children"].append(node("Vomit", position=[0, 0.1, 0.22], active=False, components=[
                {"type": "ParticleBurst", "count": 6, "lifetime": 0.6, "speed": 1.2,
                 "spread": 25, "direction": [0, -0.3, 1], "gravity": 4,
                 "startColor": "#9be34f", "endColor": "#6fae2f00", "startSize": 0.1,
                 "endSize": 0.05, "playOnEnable": True, "repeatInterval": 0.2}]))
    children.append(node("Puppet", components=[
        # Up again from the back or the front: the pose's EventHandler stands the enemy up and
        # sends it running at the player once more.
        {"type": "Puppet", "target": "Pose", "pinWeight": 1, "muscleWeight": 1,
         "getUpBackMessage": "OnGetUpBack", "getUpFrontMessage": "OnGetUpFront",
         "description": {"propBone": ""}}], children=parts))
    children.append(node("Joint", position=[0, 1.2, 0], components=[
        {"type": "RigidBody", "isKinematic": True, "mass": 1},
        {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked",
         "zMotion": "Locked", "angularXMotion": "Free", "angularYMotion": "Free",
         "angularZMotion": "Free", "autoConfigureConnectedAnchor": False}]))
    if kind == "Tip":
        comps.append({"type": "TipManager", "tipDrag": "TipDrag", "tipRelease": "TipRelease"})
        children.append(hint("TipDrag", "drag"))
        children.append(hint("TipRelease", "release"))
    if armored:
        pieces = [f"Puppet/{bone}/{n}" for bone, ps in ARMOR.items() for n, _, _ in ps]
        comps.append({"type": "Armors", "armors": pieces,
                      "spawnPieces": [n for ps in ARMOR.values() for n, _, _ in ps]})
    return node(root, components=comps, children=children)


def hint(name, what):
    """A floating 3D hint over a tutorial enemy: sideways arrows to drag, a down arrow to let go."""
    if what == "drag":
        kids = [
            node("Left", position=[-0.55, 0, 0], rotation=[0, 0, 90],
                 components=[mesh("cone", color="#ffffff", radius=0.16, height=0.35)]),
            node("Right", position=[0.55, 0, 0], rotation=[0, 0, -90],
                 components=[mesh("cone", color="#ffffff", radius=0.16, height=0.35)]),
            node("Bar", components=[mesh("capsule", color="#ffffff", radius=0.06, height=0.9)],
                 rotation=[0, 0, 90]),
        ]
    else:
        kids = [
            node("Down", position=[0, -0.2, 0], rotation=[180, 0, 0],
                 components=[mesh("cone", color="#35d656", radius=0.2, height=0.4)]),
            node("Ring", position=[0, 0.15, 0],
                 components=[mesh("torus", color="#35d656", radius=0.25, thickness=0.05)]),
        ]
    # It rides over the enemy's head (the body moves away from the enemy's root when it is
    # roped) and shows only while the enemy is held on the rope.
    return node(name, position=[0, 2.6, 0], active=False, children=kids,
                components=[{"type": "FloatOver", "body": "Puppet/Head", "height": 0.9}])


# ---------------------------------------------------------------------------------------------
# Animated enemy (not a puppet): runs, punches, dies into a spinning ragdoll when thrown.


def animated_body(shirt):
    def limb(name, pos, kids=None, look=None):
        return node(name, position=pos, components=[look] if look else None, children=kids)
    legs = []
    for side, x in (("L", -0.1), ("R", 0.1)):
        legs.append(limb("UpperLeg." + side, [x, -0.05, 0],
                         [limb("LowerLeg." + side, [0, -0.42, 0], None,
                               mesh("capsule", color="#2d2d3a", radius=0.065, height=0.46))],
                         mesh("capsule", color="#3d4f7a", radius=0.08, height=0.46)))
    arms = []
    for side, x in (("L", -0.29), ("R", 0.29)):
        arms.append(limb("UpperArm." + side, [x, 0.36, 0],
                         [limb("LowerArm." + side, [0, -0.3, 0], None,
                               mesh("capsule", material="Enemy/Skin", radius=0.055, height=0.28))],
                         mesh("capsule", material=shirt, radius=0.065, height=0.32)))
    head = limb("Head", [0, 0.44, 0], [
        node("Look", position=[0, 0.16, 0], components=[mesh("sphere", material="Enemy/Skin",
                                                            radius=0.21, shadow=True)]),
        node("Face", position=[0, 0.17, 0.2], rotation=[0, 180, 0],
             components=[mesh("plane", material="Face/Angry", size=[0.3, 0.3, 0.3])]),
        node("Hair", position=[0, 0.28, -0.03], tag="Accessory",
             components=[mesh("sphere", color=HAIR_M, radius=0.2)]),
        node("Bandana", position=[0, 0.3, 0], active=False,
             components=[mesh("torus", color="#7ad04a", radius=0.2, thickness=0.04)]),
    ])
    spine = limb("Spine", [0, 0.13, 0], [head] + arms,
                 mesh("capsule", material=shirt, radius=0.2, height=0.56, shadow=True))
    hips = limb("Hips", [0, 0.95, 0], [spine] + legs,
                mesh("capsule", color="#3d4f7a", radius=0.16, height=0.44))
    return hips


def animated_enemy(name, speed=1.8):
    band = rope_band(0.22, 0.9, (0, 1.2, 0), 1, shown_by_muscle=False)
    body = node("Body", components=[
        {"type": "Animator", "controller": "Humanoid"},
        {"type": "RigidBody", "isKinematic": True, "mass": 40},
        capsule_collider(0.28, 1.7, (0, 0.9, 0))],
        children=[animated_body("Enemy/ShirtOrange")] + [band[1]])
    return node(name, components=[
        {"type": "Enemy", "enemyType": "Normal", "ropeWrapper": "Body/RopeWrapper",
         "faceMat": ["Face/Angry", "Face/Scared"], "faceMesh": "Body/Hips/Spine/Head/Face",
         "ragdol": "ragdoll_plain", "spinRagdol": "ragdoll_spin", "holeEffect": "fx_hole",
         "head": "Body/Hips/Spine/Head"},
        {"type": "EnemyController", "animator": "Body"},
        {"type": "NavMeshAgent", "speed": speed, "acceleration": 12, "angularSpeed": 540,
         "stoppingDistance": 0.3, "radius": 0.35, "height": 1.8},
        box_collider((0.8, 1.9, 0.8), (0, 0.95, 0))],
        children=[body])


def dead_faces(parts):
    """The bodies left by a dead runner wear the dead face, not the runner's angry one."""
    for part in parts:
        if part.get("name") == "Face":
            for comp in part.get("components", []):
                comp["material"] = "Face/Dead"
        dead_faces(part.get("children", []))
    return parts


def plain_ragdoll(name):
    parts = dead_faces(ragdoll_parts("Puppet", "Enemy/Dead", "Male", with_muscles=False,
                                     tag="Untagged"))
    return node(name, children=[node("Puppet", components=[
        {"type": "Puppet", "state": "Dead", "pinWeight": 0, "muscleWeight": 0.2,
         "description": {"propBone": ""}}], children=parts)])


def spin_ragdoll(name):
    parts = dead_faces(ragdoll_parts("Body/Puppet", "Enemy/ShirtOrange", "Male",
                                     with_muscles=False, tag="Untagged"))
    return node(name, components=[
        {"type": "RigidBody", "mass": 30, "useGravity": False},
        {"type": "Ragdol", "rb": "Body", "tornadoEffect": "Tornado", "hitParticle": "fx_hit_burst",
         "spinForce": 24, "force": 2}],
        children=[
            node("Body", components=[{"type": "RigidBody", "mass": 30, "isKinematic": True},
                                     capsule_collider(0.3, 1.7, (0, 0.9, 0))],
                 children=[node("Puppet", components=[
                     {"type": "Puppet", "state": "Dead", "pinWeight": 0, "muscleWeight": 0.3,
                      "description": {"propBone": ""}}], children=parts)]),
            node("Tornado", position=[0, 0.9, 0], components=[
                {"type": "ParticleBurst", "count": 20, "lifetime": 0.4, "speed": 3, "spread": 180,
                 "startColor": "#ffffffb0", "endColor": "#ffffff00", "startSize": 0.3,
                 "endSize": 0.05, "playOnEnable": True, "repeatInterval": 0.1}]),
        ])


# ---------------------------------------------------------------------------------------------
# Effects and rope-able items


def burst(name, color, end, count=16, speed=3.0, size=0.2, gravity=6.0, life=0.6, up=True):
    c = {"type": "ParticleBurst", "count": count, "lifetime": life, "speed": speed,
         "spread": 60 if up else 180, "direction": [0, 1, 0], "gravity": gravity,
         "startColor": color, "endColor": end, "startSize": size, "endSize": size * 0.2,
         "playOnEnable": True}
    return node(name, components=[c])


def joint_handle(name):
    return node(name, components=[
        {"type": "RigidBody", "isKinematic": True, "mass": 1},
        {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked",
         "zMotion": "Locked", "angularXMotion": "Free", "angularYMotion": "Free",
         "angularZMotion": "Free", "autoConfigureConnectedAnchor": False}])


def item(name, look, collider, band_radius, band_len, mass):
    band = rope_band(band_radius, band_len, (0, 0, 0), 1, shown_by_muscle=False)
    return node(name, components=[
        {"type": "RigidBody", "mass": mass, "angularDrag": 0.3},
        collider, look,
        {"type": "Item", "jointOb": "item_handle", "hitEffect": "fx_hit_burst",
         "ropeWrapper": "RopeWrapper"}], children=band)


def obstacle(name):
    band = rope_band(0.42, 0.7, (0, 0, 0), 1, shown_by_muscle=False)
    return node(name, components=[
        {"type": "RigidBody", "mass": 20, "isKinematic": False},
        box_collider((0.8, 0.8, 0.8)),
        mesh("sphere", color=ROCK, radius=0.45, faceted=True, shadow=True),
        {"type": "Obstacle", "jointOb": "item_handle", "hitEffect": "fx_hit_burst",
         "ropeWrapper": "RopeWrapper"}], children=band)


# ---------------------------------------------------------------------------------------------
# Platforms

TOP_Y = -0.5  # the walkable top is y = 0
DEPTH = (-4.5, 12.5)  # near and far edge (local z)


def island(shape, width, rng):
    """Visual island with a flat walkable top; the collider parts are on the ground layer."""
    near, far = DEPTH
    depth = far - near
    cz = (near + far) / 2
    parts = []
    colliders = []
    if shape == "round":
        parts.append(node("Top", position=[0, TOP_Y, cz], scale=[1, 1, depth / (width + 2.4)],
                          components=[mesh("cylinder", material=environments.FRAME, radius=width / 2 + 1.2,
                                           height=1.0, segments=20)]))
        parts.append(node("Rim", position=[0, -1.15, cz],
                          scale=[1, 1, (depth + 0.6) / (width + 3.0)],
                          components=[mesh("cylinder", color=SAND, radius=width / 2 + 1.5,
                                           height=0.5, segments=20)]))
        colliders.append(((width, 1, depth - 1.5), (0, TOP_Y, cz)))
        colliders.append(((width - 3, 1, depth), (0, TOP_Y, cz)))
    elif shape == "twin":
        for i, x in enumerate((-width / 4 - 0.4, width / 4 + 0.4)):
            parts.append(node(f"Top{i}", position=[x, TOP_Y, cz], components=[
                mesh("roundedBox", material=environments.FRAME, size=[width / 2 - 0.2, 1, depth],
                     cornerRadius=0.5)]))
            parts.append(node(f"Rim{i}", position=[x, -1.2, cz], components=[
                mesh("roundedBox", color=SAND, size=[width / 2 + 0.3, 0.6, depth + 0.6],
                     cornerRadius=0.3)]))
        parts.append(node("Bridge", position=[0, TOP_Y + 0.02, cz], components=[
            mesh("roundedBox", color=WOOD, size=[2.2, 1, depth - 2], cornerRadius=0.2)]))
        colliders.append(((width, 1, depth), (0, TOP_Y, cz)))
    elif shape == "cross":
        parts.append(node("Top", position=[0, TOP_Y, cz], components=[
            mesh("roundedBox", material=environments.FRAME, size=[width * 0.6, 1, depth], cornerRadius=0.5)]))
        parts.append(node("Wing", position=[0, TOP_Y, cz + 2], components=[
            mesh("roundedBox", material=environments.FRAME, size=[width, 1, depth * 0.5], cornerRadius=0.5)]))
        parts.append(node("Rim", position=[0, -1.2, cz], components=[
            mesh("roundedBox", color=SAND, size=[width * 0.6 + 0.6, 0.6, depth + 0.6],
                 cornerRadius=0.3)]))
        colliders.append(((width * 0.6, 1, depth), (0, TOP_Y, cz)))
        colliders.append(((width, 1, depth * 0.5), (0, TOP_Y, cz + 2)))
    else:  # "box" and "long"
        parts.append(node("Top", position=[0, TOP_Y, cz], components=[
            mesh("roundedBox", material=environments.FRAME, size=[width, 1, depth], cornerRadius=0.6)]))
        parts.append(node("Rim", position=[0, -1.2, cz], components=[
            mesh("roundedBox", color=SAND, size=[width + 0.6, 0.6, depth + 0.6],
                 cornerRadius=0.3)]))
        colliders.append(((width, 1, depth), (0, TOP_Y, cz)))
    parts.append(node("Rock", position=[0, -4.2, cz], rotation=[180, 0, 0], components=[
        mesh("cone", color=ROCK, radius=min(width, depth) / 2 + 0.6, height=6, segments=9,
             faceted=True)]))
    parts.append(node("RockTip", position=[rng.uniform(-1, 1), -7.6, cz + rng.uniform(-1, 1)],
                      rotation=[180, rng.uniform(0, 90), 0], components=[
                          mesh("cone", color=ROCK_DARK, radius=2.0, height=3, segments=7,
                               faceted=True)]))
    ground = [node(f"Ground{i}", position=c, layer=GROUND_LAYER, tag="Platform",
                   components=[box_collider(s)]) for i, (s, c) in enumerate(colliders)]
    return parts, ground


def decor(rng, width, count):
    near, far = DEPTH
    out = []
    for i in range(count):
        side = -1 if i % 2 == 0 else 1
        x = side * (width / 2 - rng.uniform(0.6, 1.2))
        z = rng.uniform(near + 1, far - 1)
        if rng.random() < 0.6:
            h = rng.uniform(1.0, 1.6)
            out.append(node(f"Tree{i}", position=[x, 0, z], children=[
                node("Trunk", position=[0, h / 2, 0], components=[
                    mesh("cylinder", color="#7a5230", radius=0.16, height=h)]),
                node("Crown", position=[0, h + 0.5, 0], components=[
                    mesh("sphere", color=LEAF, radius=rng.uniform(0.6, 0.85), shadow=True)]),
            ]))
        else:
            out.append(node(f"Stone{i}", position=[x, 0.15, z], components=[
                mesh("sphere", color="#b3a998", radius=rng.uniform(0.25, 0.4), faceted=True)]))
    return out


def platform_doc(name, *, shape="box", width=12.0, enemies, items=(), kind="Normal",
                 enemy_pos, item_pos=(), exits=((0, 23),), coins=(), seed=0, floor=False,
                 obstacles=()):
    """A platform template as a document, for a module that adds its fixture before writing."""
    rng = random.Random(seed)
    near, far = DEPTH
    visuals, ground = island(shape, width, rng)
    # The island never moves apart: its parts are drawn merged, one mesh per material.
    children = [node("Island", children=visuals + decor(rng, width, 4),
                     components=[{"type": "StaticBatch"}])] + ground
    children.append(node("PlayerTarget", position=[0, 0, 0]))
    children.append(node("EnemySpawns", children=[
        node(f"E{i}", position=[x, 0, z]) for i, (x, z) in enumerate(enemy_pos)]))
    children.append(node("ItemSpawns", children=[
        node(f"I{i}", position=[x, 0.5, z]) for i, (x, z) in enumerate(item_pos)]))
    children.append(node("NextPoints", children=[
        node(f"P{i}", position=[x, 0, z]) for i, (x, z) in enumerate(exits)]))
    half = width / 2
    children.append(node("Limits", children=[
        node("MinX", position=[-(half + 3.0), 0, 0]), node("MaxX", position=[half + 3.0, 0, 0]),
        node("MinY", position=[0, 0.5, 0]), node("MaxY", position=[0, 7.0, 0])]))
    # The outgoing link leaves from the far edge; its first child is where the link from the
    # previous platform lands on this one.
    children.append(node("Link", position=[0, 0, far - 1.5], components=[
        {"type": "OffMeshLink", "biDirectional": False}],
        children=[node("EndPoint", position=[0, 0, near + 1.5 - (far - 1.5)])]))
    children.append(node("LookGroup", position=[0, 1, 8], components=[{"type": "TargetGroup"}]))
    # Anything thrown off the rim dies on the way down.
    children.append(node("Death", position=[0, -9, (near + far) / 2], tag="Death",
                         layer=IGNORE_RAYCAST,
                         components=[box_collider((70, 2, 70), trigger=True)]))
    for i, (x, z) in enumerate(coins):
        children.append(node(f"Coin{i}", prefab="coin", position=[x, 0.8, z]))
    for i, (x, z) in enumerate(obstacles):
        children.append(node(f"Rock{i}", prefab="obstacle_rock", position=[x, 0.45, z]))
    if floor:
        children.append(node("Floor", prefab="floor_patch", position=[0, 0.02, 4]))
    if kind == "Finish":
        children.append(node("FinishArch", position=[0, 0, far - 2], components=[
            {"type": "FinishArch", "platform": "/"}], children=[
            node("PostL", position=[-2, 1.3, 0], components=[
                mesh("cylinder", color=WHITE, radius=0.15, height=2.6)]),
            node("PostR", position=[2, 1.3, 0], components=[
                mesh("cylinder", color=WHITE, radius=0.15, height=2.6)]),
            node("Banner", position=[0, 2.5, 0], components=[
                mesh("roundedBox", color="#ff4f7b", size=[4.2, 0.6, 0.12], cornerRadius=0.1)]),
        ]))
    spawner = {"type": "PlatformSpawner",
               "enemySpawnDatas": [{"enemyTypeDatas": [{"enemyPrefab": p, "count": c}
                                                       for p, c in enemies]}],
               "enemySpawnPos": [f"EnemySpawns/E{i}" for i in range(len(enemy_pos))],
               "itemSpawnDatas": ([{"itemTypeDatas": [{"itemPrefab": p, "count": c}
                                                      for p, c in items]}]
                                  if items else []),
               "itemSpawnPos": [f"ItemSpawns/I{i}" for i in range(len(item_pos))],
               "spawnParticle": "fx_spawn"}
    comps = [
        {"type": "Platform", "platformType": kind,
         "nextPlatformPoint": [f"NextPoints/P{i}" for i in range(len(exits))],
         "limits": ["Limits/MinX", "Limits/MaxX", "Limits/MinY", "Limits/MaxY"],
         "controllerPrefab": "drag_controller", "playerTarget": "PlayerTarget",
         "offMeshLink": "Link", "endPoint": "Link/EndPoint", "LookTargetGroup": "LookGroup"},
        spawner,
    ]
    total = sum(c for _, c in enemies)
    assert total <= len(enemy_pos), name
    assert sum(c for _, c in items) <= len(item_pos), name
    return node(name, components=comps, children=children)


def platform(name, **kw):
    write(f"prefabs/platforms/{name}.json", platform_doc(name, **kw))


SPAWNS_WIDE = [(-3.5, 9), (3.5, 9), (0, 11), (-2, 12), (2, 12), (0, 8.5)]
SPAWNS_NARROW = [(-2, 9), (2, 9.5), (0, 11.5), (-1, 12), (1, 10.5)]
