"""Animation of the reward screens: the skin progress fade, the wheel's needle swing and zone
labels, the claim button, and the coin icon the reward bursts throw."""

import themes
from common import node, rect, write

# The wheel: five zones of ZONE_WIDTH side by side, the needle sliding over all of them.
ZONE_WIDTH = 180
WHEEL_ZONES = (2, 3, 5, 3, 2)
NEEDLE_REACH = 440  # the needle's farthest offset from the wheel's centre, inside the end zones
NEEDLE_PASS = 1.1   # seconds from one end to the other


def needle_swing():
    # Starts inside the first zone, so a multiplier is known from the first frame.
    return {"loop": True, "length": 2 * NEEDLE_PASS,
            "floats": [{"path": "", "property": "RectTransform.anchoredPosition.x",
                        "keys": [[0, -NEEDLE_REACH], [NEEDLE_PASS, NEEDLE_REACH],
                                 [2 * NEEDLE_PASS, -NEEDLE_REACH]]}]}


def label_scale(size, pulse=None):
    keys = [[0, [1, 1, 1]], [0.12, [size, size, 1]]]
    if pulse:
        keys += [[0.3, [pulse, pulse, 1]], [0.45, [size, size, 1]]]
    return {"loop": False, "tracks": [{"path": "Label", "scale": keys}]}


def controllers():
    write("animation/controllers/SkinFade.json", {
        "defaultState": "FadeOut", "states": [{"name": "FadeOut", "clip": "FadeOut"}]})
    write("animation/controllers/WheelNeedle.json", {
        "defaultState": "Swing", "states": [{"name": "Swing", "clip": "NeedleSwing", "loop": True}]})
    write("animation/controllers/MultiplierLabel.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Normal",
        "states": [{"name": "Normal", "clip": "LabelNormal"},
                   {"name": "Enlarged", "clip": "LabelEnlarged"},
                   {"name": "Chosen", "clip": "LabelChosen"}],
        "transitions": [
            {"from": "AnyState", "to": "Normal", "duration": 0.08,
             "conditions": [{"parameter": "state", "value": 0}]},
            {"from": "AnyState", "to": "Enlarged", "duration": 0.05,
             "conditions": [{"parameter": "state", "value": 1}]},
            {"from": "AnyState", "to": "Chosen", "duration": 0.05,
             "conditions": [{"parameter": "state", "value": 2}]}]})
    write("animation/controllers/ClaimButton.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Claimed", "clip": "ClaimPress"}],
        "transitions": [{"from": "AnyState", "to": "Claimed",
                         "conditions": [{"parameter": "state", "value": 1}]}]})


def clips():
    write("animation/clips/ui/NeedleSwing.json", needle_swing())
    write("animation/clips/ui/LabelNormal.json", {
        "loop": False, "tracks": [{"path": "Label", "scale": [[0, [1, 1, 1]], [0.08, [1, 1, 1]]]}]})
    write("animation/clips/ui/LabelEnlarged.json", label_scale(1.3))
    write("animation/clips/ui/LabelChosen.json", label_scale(1.5, pulse=1.8))
    write("animation/clips/ui/ClaimPress.json", {
        "loop": False, "tracks": [{"path": "", "scale": [[0, [1, 1, 1]], [0.06, [0.88, 0.88, 1]],
                                                         [0.2, [1.05, 1.05, 1]]]}]})


# The coin icon of the reward bursts.
def coin_icon():
    return node("UICoin", components=themes.coin_icon(84) + [{"type": "UICoin"}])


def write_all():
    controllers()
    clips()
    write("prefabs/ui/UICoin.json", coin_icon())
