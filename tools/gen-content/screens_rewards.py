"""The level-complete screen with its skin progress, coin reward wheel and coin counter, and the
skin-unlocked screen."""

import reward_anims
import themes
from common import caption, image, node, rect, stretch, text

P = "Canvas/LevelCompletePanel"
R = P + "/Reward"
COIN_TARGET = P + "/Coins/Icon"
S = "Canvas/SkinUnlockedPanel"


def level_complete_panel():
    return node("LevelCompletePanel", active=False, components=[
        stretch(), image("#1d234060", 0),
        {"type": "LevelCompletePanel", "title": P + "/Title", "skin": P + "/SkinProgress",
         "gaugeSystem": R},
        {"type": "RescueNote", "label": P + "/RescueNote"}],
        children=[
            caption("Title", "LEVEL COMPLETE!", (0.5, 0.5), (0, -560), (1000, 180), 110,
                    color="#ffe88a"),
            caption("RescueNote", "", (0.5, 0.5), (0, -478), (1040, 60), 52, active=False,
                    color="#ff6b6b"),
            coin_counter(),
            skin_progress(P + "/SkinProgress"),
            coin_reward(),
        ])


# The saved total, top-right; the reward's coins fly into its icon. `c` is its scene path; the
# home screen's (`pays` False) only shows the total, on the left, clear of the settings button.
def coin_counter(c=P + "/Coins", pays=True):
    counter = "UICollectables" if pays else "UICoinCounter"
    place = rect((1, 0), (-210, 120), (360, 120)) if pays else rect((0, 0), (210, 120), (360, 120))
    return node("Coins", components=[
        place, image("#1d2340a0", 60, raycast=False),
        {"type": counter, "totalCoinText": c + "/Total"}],
        children=[
            node("Icon", components=themes.coin_icon(96, (60, 0), (0, 0.5)) + [
                {"type": "Animator", "controller": "CollectableScale"}]),
            node("Total", components=[rect((0, 0.5), (230, 0), (220, 110)),
                                      text("0", 76, align="MiddleLeft")]),
        ])


# The next locked skin's picture fills one step per level; its own fade runs when the step ends.
def skin_progress(s):
    return node("SkinProgress", active=False, components=[
        rect((0.5, 0.5), (0, -60), (620, 760)), {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "SkinFade", "enabled": False},
        {"type": "UISkin", "percent": [0, 25, 50, 75, 100], "percentText": s + "/Percent",
         "bgImage": s + "/Frame/Background", "maskImage": s + "/Frame/Mask"}],
        children=[
            caption("Caption", "NEW SKIN", (0.5, 0), (0, 50), (600, 100), 70, color="#ffe88a"),
            node("Frame", components=[rect((0.5, 0), (0, 390), (560, 560)),
                                      image("#ffffff28", 48, raycast=False)],
                 children=[
                     node("Background", components=[
                         rect((0.5, 0.5), (0, 0), (480, 480)),
                         {"type": "UIImage", "color": "#3a3f58", "preserveAspect": True,
                          "raycastTarget": False}]),
                     node("Mask", components=[
                         rect((0.5, 0.5), (0, 0), (480, 480)),
                         {"type": "UIImage", "color": "#ffffff", "preserveAspect": True,
                          "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}]),
                 ]),
            caption("Percent", "0%", (0.5, 1), (0, -60), (400, 110), 90),
        ])


def burst(owner):
    return node("Burst", components=[
        rect((0.5, 0.5), (0, 0), (0, 0)),
        {"type": "SpreadCollectable", "spawnObject": "UICoin", "targetObject": COIN_TARGET,
         "spreadRangeX": 260, "spreadRangeY": 180, "startSize": 1.0, "spawnCount": 9}])


def reward_button(name, label, pos, size, color, message, group, active=True, font=84,
                  extra=(), amount=None):
    path = R + "/" + name
    children = [node("Label", components=[
        rect((0.5, 0.5), (0, -30 if amount else 0), size), text(label, font)])]
    if amount:
        children.append(node("Amount", components=[rect((0.5, 0.5), (0, 45), size),
                                                   text("+0", 70, color="#ffe88a")]))
    children.append(burst(path))
    return node(name, active=active, components=[
        rect((0.5, 0.5), pos, size), image(color, 48),
        {"type": "UIButton", "onClick": [{"target": R, "message": message}]},
        {"type": "UISpread", "spreadCollectable": path + "/Burst"},
        {"type": "UIButtonInteractable", "buttons": [R + "/" + g for g in group]},
        *extra], children=children)


# The multiplier wheel: a needle sliding over the zones; the zone it is over multiplies.
def wheel():
    w = R + "/Wheel"
    count = len(reward_anims.WHEEL_ZONES)
    zones = []
    for i, value in enumerate(reward_anims.WHEEL_ZONES):
        x = (i - (count - 1) / 2) * reward_anims.ZONE_WIDTH
        colour = {2: "#3b7be8", 3: "#8a4fe0", 5: "#ff5a7a"}[value]
        zones.append(node("Zone%d" % i, tag="UITrigger", components=[
            rect((0.5, 0.5), (x, 0), (reward_anims.ZONE_WIDTH - 8, 120)), image(colour, 24),
            {"type": "UITrigger2D"}, {"type": "UITrigger", "value": value},
            {"type": "Animator", "controller": "MultiplierLabel"}],
            children=[node("Label", components=[stretch(), text("x%d" % value, 64)])]))
    # The needle's box is what overlaps the zones; it is drawn only as two pointers at the
    # wheel's edges, so it never covers a multiplier.
    def pointer(name, y, sprite):
        return node(name, components=[
            rect((0.5, 0.5), (0, y), (56, 44)),
            {"type": "UIImage", "sprite": sprite, "color": "#ffffff", "raycastTarget": False}])
    needle = node("Needle", components=[
        rect((0.5, 0.5), (-reward_anims.NEEDLE_REACH, 0), (22, 170)),
        {"type": "UITrigger2D"},
        {"type": "Animator", "controller": "WheelNeedle"},
        {"type": "UIWheel", "animator": w + "/Needle"}],
        children=[pointer("Top", -92, "IconPointerDown"), pointer("Bottom", 92, "IconPointerUp")])
    return node("Wheel", components=[rect((0.5, 0.5), (0, 10), (920, 150)),
                                     image("#1d2340a0", 30, raycast=False)],
                children=zones + [needle])


# The coin reward: the level's coins taken plainly, or multiplied by the wheel after a video.
def coin_reward():
    both = ["EarnMultiplyButton", "EarnButton"]
    return node("Reward", active=False, components=[
        stretch(),
        {"type": "UIGaugeSystem", "earnText": R + "/Amount", "earn": R + "/EarnButton",
         "earnMultiply": R + "/EarnMultiplyButton",
         "earnMultiplyText": R + "/EarnMultiplyButton/Amount", "wheel": R + "/Wheel/Needle"}],
        children=[
            caption("Amount", "+0", (0.5, 0.5), (0, -330), (600, 140), 100, color="#ffd21f"),
            wheel(),
            reward_button("EarnMultiplyButton", "CLAIM MORE", (0, 260), (680, 210), "#57e070",
                          "EarnMultiply", both, amount=True,
                          extra=[{"type": "UIRewardedButton", "rewardedAdType": "MultiplyGem",
                                  "delay": 0.25}]),
            reward_button("EarnButton", "NO, THANKS", (0, 560), (520, 160), "#ffb81f", "Earn",
                          both, active=False, font=64),
        ])


def skin_unlocked_panel():
    # The backdrop takes every touch: the coin reward underneath waits for the claim.
    return node("SkinUnlockedPanel", active=False, components=[
        stretch(), dict(image("#1d2340f6", 0), raycastTarget=True),
        {"type": "SkinUnlockedPanel", "nextButton": S + "/NextButton", "skin": S + "/Skin",
         "header": S + "/Header", "image": S + "/Skin/Picture"}],
        children=[
            caption("Header", "NEW SKIN UNLOCKED!", (0.5, 0), (0, 420), (1000, 160), 92,
                    active=False, color="#ffe88a"),
            node("Skin", active=False, components=[rect((0.5, 0.5), (0, -40), (600, 600)),
                                                   image("#3b4a8a", 48, raycast=False)],
                 children=[node("Picture", components=[
                     rect((0.5, 0.5), (0, 0), (520, 520)),
                     {"type": "UIImage", "color": "#ffffff", "preserveAspect": True,
                      "raycastTarget": False}])]),
            node("NextButton", active=False, components=[
                rect((0.5, 1), (0, -330), (620, 200)), image("#57e070", 48),
                {"type": "UIButton", "onClick": [{"target": S, "message": "Close"}]},
                {"type": "Animator", "controller": "ClaimButton"}],
                children=[node("Label", components=[stretch(), text("CLAIM", 90)])]),
        ])


# The screens this module puts on the game canvas, in drawing order. Writes the screens'
# animations and the coin icon alongside.
def canvas_children():
    reward_anims.write_all()
    return [level_complete_panel(), skin_unlocked_panel()]


# PanelManager fields naming these screens.
def panel_fields():
    return {"levelCompletePanel": P, "skinUnlockedPanel": S}
