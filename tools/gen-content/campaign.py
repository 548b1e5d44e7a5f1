"""The campaign: the order of the normal levels, the levels that fill the second half of the first
hour, and the goal islands every chain ends on.

Why goal islands: a level draws its ordinary platforms from its pool in random order, and any entry
may be drawn last (special platforms never take the last position). So that every chain ends on a
Finish platform, whose player target the HUD's level bar takes as its goal, every entry of a
Normal, Tip or Random pool is a Finish island: the ordinary islands' goal variants (same island,
enemies and exits, plus the finish arch, which hides itself on an island that leads on). The
platforms start in chain order, so the last one built sets the bar's goal last.

Called from gen_content.py (write_all) with the game's normal level list, which it completes."""

import json
import os

import door_cat_tower
from builders import SPAWNS_NARROW, SPAWNS_WIDE, platform
from common import ROOT, write

GOAL = "_goal"
CHAINED_TYPES = ("Normal", "Tip", "Random")  # the types whose chain comes from the pool

# ---------------------------------------------------------------------------------------------
# Platforms of the second half: bigger crowds, mixed kinds.

def platforms():
    platform("platform_runners", shape="round", width=12, seed=31,
             enemies=[("enemy_runner", 2), ("enemy_female", 1)], enemy_pos=SPAWNS_NARROW[:4],
             items=[("item_crate", 1)], item_pos=[(0, 5)], exits=[(0, 24), (-2, 23)],
             coins=[(0, 3)])
    platform("platform_crowd", shape="box", width=13, seed=32,
             enemies=[("enemy_male", 2), ("enemy_female", 2), ("enemy_brute", 1),
                      ("enemy_runner", 1)],
             enemy_pos=SPAWNS_WIDE, items=[("item_barrel", 1), ("item_bomb", 1)],
             item_pos=[(-3, 5), (3, 5)], exits=[(0, 24), (3, 24)], coins=[(0, 3), (0, 5)],
             floor=True)
    platform("platform_bastion", shape="cross", width=13, seed=33,
             enemies=[("enemy_armored", 2), ("enemy_runner", 1), ("enemy_female", 1)],
             enemy_pos=[(-4, 10), (4, 10), (0, 11.5), (0, 8.5)],
             items=[("item_barrel", 1), ("item_bomb", 1)], item_pos=[(-2.5, 5), (2.5, 5)],
             exits=[(0, 24), (-3, 25)], obstacles=[(-3, 4)])
    platform("platform_rest", shape="twin", width=13, seed=34,
             enemies=[("enemy_male", 1), ("enemy_female", 1)],
             enemy_pos=[(-3.5, 9), (3.5, 9), (0, 12)], exits=[(0, 24), (-3, 24), (3, 24)],
             coins=[(0, 3), (0, 5), (0, 7)])


def platform_path(name):
    return os.path.join(ROOT, "prefabs", "platforms", name + ".json")


def load_platform(name):
    with open(platform_path(name), encoding="utf-8") as f:
        return json.load(f)


def platform_kind(doc):
    return next(c for c in doc["components"] if c["type"] == "Platform")["platformType"]


_written_goals = set()


def goal_variant(name, arch):
    """The Finish variant of an ordinary island (written once); returns its name."""
    doc = load_platform(name)
    if platform_kind(doc) == "Finish":
        return name
    goal = name + GOAL
    if goal not in _written_goals:
        _written_goals.add(goal)
        doc["name"] = goal
        next(c for c in doc["components"] if c["type"] == "Platform")["platformType"] = "Finish"
        doc["children"].append(arch)
        write(f"prefabs/platforms/{goal}.json", doc)
    return goal


def finish_arch():
    return next(c for c in load_platform("platform_finish")["children"]
                if c["name"] == "FinishArch")


def goal_pools(levels):
    """Every chained level's pool made of Finish islands."""
    arch = finish_arch()
    for i, (name, kind, pool, count, *extra) in enumerate(levels):
        if kind in CHAINED_TYPES:
            levels[i] = (name, kind, [goal_variant(p, arch) for p in pool], count, *extra)
    for i, (name, kind, pool, count, door) in enumerate(door_cat_tower.LEVELS):
        if kind in CHAINED_TYPES:
            door_cat_tower.LEVELS[i] = (name, kind, [goal_variant(p, arch) for p in pool], count,
                                        door)


# ---------------------------------------------------------------------------------------------
# Levels

LEVELS = [
    # name, type, platform pool, platforms built, extra Level fields
    # A breather after the duels and the armour: two calm islands.
    ("level_13", "Normal", ["platform_rest", "platform_meadow"], 2, None),
    ("level_14", "Normal", ["platform_rest", "platform_round", "platform_runners"], 3, None),
    ("level_15", "Normal", ["platform_twin", "platform_duel", "platform_cross"], 4,
     {"hasDoorPlatform": True, "doorPlatform": "platform_door_gate",
      "hasSwingPlatform": True, "swingPlatform": "platform_hooks_2"}),
    ("level_16", "Normal", ["platform_rest", "platform_meadow", "platform_runners"], 3, None),
    # Three of its five islands: with all five a newcomer won 13 of 20 right after the breather,
    # with four 14 of 20 once the camera held still after each throw.
    ("level_17", "Normal", ["platform_crowd", "platform_bastion", "platform_duel_round",
                            "platform_fort", "platform_gauntlet"], 3, None),
    ("level_18", "Normal", ["platform_clubs", "platform_runners", "platform_finish"], 4,
     {"hasHangingHostagePlatform": True, "hangingHostagePlatform": "platform_hanging",
      "hasDoorPlatform": True, "doorPlatform": "platform_door_vault"}),
    ("level_19", "Normal", ["platform_rest", "platform_round", "platform_twin"], 3, None),
    # Four of its five islands and the pole; the twin and the fort in place of the crowd and the
    # armory: with all five of those a newcomer won 12 of 20, missing small far enemies.
    ("level_20", "Normal", ["platform_twin", "platform_fort", "platform_bastion",
                            "platform_long", "platform_duel"], 4,
     {"hasHostagePlatform": True, "hostagePlatform": "platform_pole_guarded"}),
    # Three specials and exactly three islands, all drawn: the finale always has its armour.
    # The fort in place of the crowd: with six and a brute more a newcomer won 11 of 20.
    ("level_21", "Normal", ["platform_gauntlet", "platform_fort", "platform_bastion"], 6,
     {"hasSwingPlatform": True, "swingPlatform": "platform_hooks_3",
      "hasHostagePlatform": True, "hostagePlatform": "platform_pole",
      "hasHangingHostagePlatform": True, "hangingHostagePlatform": "platform_hanging_round"}),
]

# The normal list in play order. One new thing at a time: the door, the tower, the gun duel and
# the cat each get their own level early, runners, brutes and armour come one after another, the
# hooks and hostages follow; each spike (a longer chain or a new tough kind) is followed by a
# breather. The endless phase plays the last two, the Random levels, in turn.
ORDER = [
    "level_01",            # the tutorial: grab, drag, let go
    "level_02",
    "level_door_gate",     # the door and its keys
    "level_03",
    "level_tower_square",  # the leaning tower
    "level_duel_01",       # the gun duel
    "level_04",            # runners
    "level_cat_ledge",     # the cat rescue (a breather)
    "level_05",            # brutes
    "level_duel_02",       # clubs
    "level_door_vault",
    "level_06",            # armour
    "level_13",            # breather
    "level_09",            # the swing hooks
    "level_tower_ring",
    "level_07",            # four islands
    "level_cat_garden",    # breather
    "level_10",            # the hostage on the pole
    "level_duel_03",
    "level_11",            # the hanging hostage
    "level_14",            # runners in pairs
    "level_08",            # spike: armour and brutes on four islands
    "level_12",
    "level_15",
    "level_16",            # breather
    "level_17",            # spike: crowds and armour
    "level_18",
    "level_19",            # breather
    "level_20",
    "level_21",            # the finale: every special platform at once
    "level_random_a",
    "level_random_b",
]


def level_order(levels):
    """The LevelManager's normal list; every normal level written is in it exactly once."""
    written = [name for name, *_ in levels] + [name for name, *_ in door_cat_tower.LEVELS]
    assert sorted(written) == sorted(ORDER), set(written) ^ set(ORDER)
    return list(ORDER)


def write_all(levels):
    """Before the level templates are written: platforms, levels and the goal pools."""
    platforms()
    levels.extend((name, kind, pool, count, extra) for name, kind, pool, count, extra in LEVELS)
    goal_pools(levels)
