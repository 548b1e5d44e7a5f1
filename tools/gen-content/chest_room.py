"""The chest room: six chests in two rows, three keys, the room's coin counter, the more-keys
and no-thanks buttons, and the two prize templates (a handful of coins, and the best prize).
It sits hidden on a canvas of its own above the game's screens; the ChestRoomGate on the game
manager shows it after every fifth completed level.
"""

import themes
from common import button, caption, image, node, rect, stretch, text, write

ROOM = "ChestCanvas/ChestRoom"
CHESTS = 6
KEYS = 3
BEST_PRIZE = 100     # coins of the best prize
COIN_RANGE = (10, 30)  # a normal prize: 10 to 29 coins

ONE = [1, 1, 1]


def _scale(path, keys):
    return {"path": path, "scale": [[t, [s, s, s]] for t, s in keys]}


def animations():
    # A closed chest bobs once per idle wave; opening pops it before the prize replaces it.
    write("animation/clips/ui/ChestIdle.json", {
        "loop": False, "length": 0.5,
        "tracks": [_scale("Chest", [(0, 1), (0.2, 1.1), (0.5, 1)])]})
    write("animation/clips/ui/ChestOpen.json", {
        "loop": False, "length": 1.0,
        "tracks": [_scale("Chest", [(0, 1), (0.3, 1.25), (0.7, 0.9), (1.0, 1.15)])]})
    write("animation/controllers/ChestRoomChest.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Stop",
        "states": [{"name": "Stop"}, {"name": "Idle", "clip": "ChestIdle"},
                   {"name": "Open", "clip": "ChestOpen"}],
        "transitions": [
            {"from": "AnyState", "to": "Open", "conditions": [{"parameter": "state", "value": 2}]},
            {"from": "AnyState", "to": "Idle", "conditions": [{"parameter": "state", "value": 1}]},
            {"from": "AnyState", "to": "Stop", "conditions": [{"parameter": "state", "value": 0}]},
        ]})
    # A spent key shrinks to half; the room puts its scale back when the keys return.
    write("animation/clips/ui/KeyUsed.json", {
        "loop": False, "length": 0.25, "tracks": [_scale("Icon", [(0, 1), (0.25, 0.5)])]})
    write("animation/controllers/ChestKey.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Used", "clip": "KeyUsed"}],
        "transitions": [
            {"from": "AnyState", "to": "Used", "conditions": [{"parameter": "state", "value": 1}]},
            {"from": "AnyState", "to": "Idle", "conditions": [{"parameter": "state", "value": 0}]},
        ]})


def prizes():
    write("prefabs/ui/ChestPrizeCoins.json", node("ChestPrizeCoins", components=[
        rect((0.5, 0.5), (0, 0), (200, 200)),
        {"type": "Prize", "spreadCollectable": "Burst", "coinText": "Amount",
         "minRange": COIN_RANGE[0], "maxRange": COIN_RANGE[1]}],
        children=[
            node("Coin", components=themes.coin_icon(120, (0, -20))),
            node("Amount", components=[rect((0.5, 0.5), (0, 70), (220, 70)), text("0", 60)]),
            node("Burst", components=[
                rect((0.5, 0.5), (0, 0), (0, 0)),
                {"type": "SpreadCollectable", "spawnObject": "UICoin", "spreadRangeX": 120,
                 "spreadRangeY": 120, "spawnCount": 5}]),
        ]))
    write("prefabs/ui/ChestPrizeBest.json", node("ChestPrizeBest", components=[
        rect((0.5, 0.5), (0, 0), (220, 220)),
        {"type": "Prize", "prizeType": "Best", "coinText": "Amount", "coin": BEST_PRIZE}],
        children=[
            node("Glow", components=[rect((0.5, 0.5), (0, -20), (200, 200)),
                                     image("#fff2a860", 100, False)]),
            node("Gem", rotation=[0, 0, 45], components=[
                rect((0.5, 0.5), (0, -20), (100, 100)), image("#3fd6ff", 18, False)]),
            node("Amount", components=[rect((0.5, 0.5), (0, 80), (260, 70)),
                                       text(str(BEST_PRIZE), 66, color="#ffe88a")]),
        ]))


def chest(i):
    path = f"{ROOM}/Chests/Chest{i}"
    col, row = i % 3, i // 3
    return node(f"Chest{i}", components=[
        rect((0.5, 0.5), (-300 + col * 300, -120 + row * 330), (250, 250)),
        image("#ffffff10", 40),
        {"type": "UIButton", "onClick": [{"target": path, "message": "Select"}]},
        {"type": "Animator", "controller": "ChestRoomChest"},
        {"type": "ChestUI", "animator": path, "container": path + "/Prize", "chest": path + "/Chest",
         "prizes": [{"type": "Normal", "prize": "ChestPrizeCoins"},
                    {"type": "Best", "prize": "ChestPrizeBest"}]}],
        children=[
            node("Chest", components=[rect((0.5, 0.5), (0, 0), (210, 180))], children=[
                node("Body", components=[rect((0.5, 0.5), (0, 30), (210, 120)),
                                         image("#a8713f", 22, False)]),
                node("Lid", components=[rect((0.5, 0.5), (0, -50), (226, 70)),
                                        image("#c98a4b", 30, False)]),
                node("Band", components=[rect((0.5, 0.5), (0, 0), (226, 18)),
                                         image("#ffc21f", 6, False)]),
                node("Lock", components=[rect((0.5, 0.5), (0, 10), (44, 54)),
                                         image("#ffc21f", 12, False)]),
            ]),
            node("Prize", components=[rect((0.5, 0.5), (0, 0), (0, 0))]),
        ])


def key(i):
    return node(f"Key{i}", components=[
        rect((0.5, 0.5), (-160 + i * 160, 0), (120, 120)),
        {"type": "Animator", "controller": "ChestKey"}],
        children=[node("Icon", components=[stretch()], children=[
            node("Bow", components=[rect((0.5, 0.5), (0, -25), (64, 64)),
                                    image("#ffc21f", 32, False)]),
            node("Hole", components=[rect((0.5, 0.5), (0, -25), (26, 26)),
                                     image("#2a3158", 13, False)]),
            node("Shaft", components=[rect((0.5, 0.5), (0, 22), (20, 62)),
                                      image("#ffc21f", 6, False)]),
            node("Tooth", components=[rect((0.5, 0.5), (18, 42), (26, 14)),
                                      image("#ffc21f", 4, False)]),
        ])])


def room():
    return node("ChestRoom", active=False, components=[
        stretch(), image("#151a38ff", 0),
        {"type": "ChestPanel", "chests": [f"{ROOM}/Chests/Chest{i}" for i in range(CHESTS)],
         "keys": [f"{ROOM}/Keys/Key{i}" for i in range(KEYS)], "keysContainer": ROOM + "/Keys",
         "noThanksButton": ROOM + "/NoThanksButton",
         "additionalKeyButton": ROOM + "/MoreKeysButton", "spreadTarget": ROOM + "/Coins/Icon",
         "coinText": ROOM + "/Coins/Total", "bestPrizeCount": 1, "keyCount": KEYS}],
        children=[
            caption("Title", "CHEST ROOM", (0.5, 0), (0, 330), (1000, 160), 120,
                    color="#ffe88a"),
            caption("Hint", "PICK A CHEST", (0.5, 0), (0, 450), (1000, 80), 56),
            node("Coins", components=[rect((0.5, 0), (0, 180), (420, 120)),
                                      image("#1d2340a0", 60, raycast=False)], children=[
                node("Icon", components=themes.coin_icon(96, (60, 0), (0, 0.5)) + [
                    {"type": "Animator", "controller": "CollectableScale"}]),
                node("Total", components=[rect((0, 0.5), (250, 0), (260, 110)),
                                          text("0", 76, align="MiddleLeft")]),
            ]),
            node("Chests", components=[stretch()],
                 children=[chest(i) for i in range(CHESTS)]),
            node("Keys", components=[rect((0.5, 1), (0, -470), (600, 150)),
                                     {"type": "CanvasGroup"}],
                 children=[key(i) for i in range(KEYS)]),
            button("MoreKeysButton", "+3 KEYS", (0.5, 1), (0, -520), (560, 170), ROOM,
                   "AdditionalKeys", color="#57e070", active=False, font=76),
            button("NoThanksButton", "NO THANKS", (0.5, 1), (0, -320), (460, 120), ROOM,
                   "NoThanks", color="#8a8fa8", active=False, font=56),
        ])


def scene_objects():
    """The room's canvas, drawn above the game's screens and below the no-connection strip."""
    return [node("ChestCanvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortOrder": 5}],
        children=[room()])]


def gate():
    """The component on the game manager object that shows the room."""
    return {"type": "ChestRoomGate", "room": ROOM, "every": 5}


def write_all():
    animations()
    prizes()
