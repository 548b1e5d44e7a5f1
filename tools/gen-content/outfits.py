"""The enemies' outfits per environment (Meadow, Desert, Night, Snow): a shirt per environment
and, past the meadow, a hat the enemy loses when it dies. The ragdoll enemy builder dresses every
ordinary enemy with them; the campaign writes their materials."""

from common import node

OUTFITS = [
    # environment, shirt colour, orange shirt colour, hat colour (None: no hat)
    ("Meadow", None, None, None),
    ("Desert", "#d9a441", "#e8703c", "#f2d58a"),
    ("Night", "#5a4fcf", "#8a4fcf", "#262a40"),
    ("Snow", "#2f8fd8", "#e84f6a", "#f4f6fb"),
]
MATERIALS = {}
for env, shirt, orange, _ in OUTFITS[1:]:
    MATERIALS[f"Outfit/{env}"] = {"color": shirt}
    MATERIALS[f"Outfit/{env}Orange"] = {"color": orange}


def dress(components, parts, shirt):
    """Gives a ragdoll enemy one outfit per environment: its EnemySkin's skins and the hats under
    its head (hidden until the outfit that wears one is chosen)."""
    if shirt not in ("Enemy/Shirt", "Enemy/ShirtOrange"):
        return  # a boss keeps its own colours
    skin = next(c for c in components if c["type"] == "EnemySkin")
    head = next(p for p in parts if p["name"] == "Head")
    orange = shirt.endswith("Orange")
    skins = []
    for index, (env, colour, _, hat) in enumerate(OUTFITS):
        material = shirt if colour is None else f"Outfit/{env}" + ("Orange" if orange else "")
        entry = {"index": index, "hasAccessory": hat is not None, "materials": [material]}
        if hat:
            entry["accessory"] = f"Puppet/Head/Hat{env}"
            head["children"].append(hat_node(env, hat))
        skins.append(entry)
    skin["skins"] = skins


def hat_node(env, colour):
    if env == "Desert":  # a wide sun hat
        kids = [node("Brim", components=[{"type": "MeshRenderer", "color": colour, "shape": {
            "kind": "cylinder", "radius": 0.34, "height": 0.03, "segments": 18}}]),
            node("Crown", position=[0, 0.08, 0], components=[{"type": "MeshRenderer",
             "color": colour, "shape": {"kind": "cylinder", "radius": 0.17, "height": 0.16}}])]
    else:  # a woolly cap with a bobble
        kids = [node("Cap", scale=[1, 0.7, 1], components=[{"type": "MeshRenderer",
                "color": colour, "shape": {"kind": "sphere", "radius": 0.215}}]),
                node("Bobble", position=[0, 0.17, 0], components=[{"type": "MeshRenderer",
                     "color": "#ff5f5f" if env == "Night" else "#e84f6a",
                     "shape": {"kind": "sphere", "radius": 0.06}}])]
    return node(f"Hat{env}", position=[0, 0.3, -0.02], tag="Accessory", active=False,
                children=kids)
