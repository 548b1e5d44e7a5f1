"""The game's own screens: home, HUD, game over, and the settings and rating screens."""

import environments
import screens_rewards
from common import button, caption, image, node, rect, stretch, text


def home_panel():
    p = "Canvas/HomePanel"
    # The clear full-screen image takes the touches the buttons do not, so a finger put down
    # during the fade after PLAY lands on the fading screen rather than firing a rope.
    return node("HomePanel", active=False, components=[
        stretch(), image("#00000000", 0), {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "ScreenFade"},
        {"type": "HomePanel", "button": p + "/PlayButton", "levelBar": p + "/StageBar",
         "notification": p + "/ShopButton/Badge", "shopButton": p + "/ShopButton"}],
        children=[
            caption("Title", "SKYTETHER", (0.5, 0), (0, 330), (1000, 220), 150),
            caption("Subtitle", "Rope them. Throw them.", (0.5, 0), (0, 490), (1000, 90), 56,
                    color="#ffe88a"),
            environments.level_bar(p),
            screens_rewards.coin_counter(p + "/Coins", pays=False),
            button("PlayButton", "PLAY", (0.5, 1), (0, -330), (620, 200), p, "Play",
                   active=False, font=110),
            node("ShopButton", components=[
                rect((0, 1), (120, -270), (180, 180)), image("#3b7be8", 56),
                {"type": "UIButton", "onClick": [{"target": p, "message": "OpenShop"}]}],
                children=[node("Label", components=[stretch(), text("SHOP", 50)]),
                          node("Badge", active=False, components=[
                              rect((1, 0), (-18, 18), (54, 54)), image("#ff3b5c", 27,
                                                                        raycast=False)])]),
            node("SettingsButton", components=[
                rect((1, 0), (-130, 130), (160, 160)), image("#1d2340b0", 50),
                {"type": "UIButton", "onClick": [{"target": p, "message": "OpenSettings"}]}],
                children=[node("Icon", components=[
                    rect((0.5, 0.5), (0, 0), (112, 112)),
                    {"type": "UIImage", "sprite": "IconSettings", "color": "#ffffff",
                     "raycastTarget": False}])]),
        ])


def hud_panel():
    p = "Canvas/HUDPanel"
    return node("HUDPanel", active=False, components=[
        stretch(),
        {"type": "HUDPanel", "currentLevelText": p + "/LevelText", "tip": p + "/Tip",
         "damage": p + "/Damage", "levelBar": p + "/LevelBar", "tapTip": p + "/TapTip",
         "powerSlider": p + "/PowerSlider", "slideTip": p + "/SlideTip",
         "releaseTip": p + "/ReleaseTip", "bossLevelTxt": p + "/BossLevelText",
         "bonusLevelTxt": p + "/BonusLevelText"},
        {"type": "HintBoard", "label": p + "/Tip"}],
        children=[
            # The level progress bar must stay the HUD's first child.
            node("LevelBar", components=[
                rect((0.5, 0), (0, 250), (640, 44)), image("#1d234080", 22, raycast=False),
                {"type": "LevelSlider", "fill": p + "/LevelBar/Fill", "offset": [0, 0, 0]}],
                children=[node("Fill", components=[
                    rect((0, 0), (0, 0), (0, 0), (0, 0.5), anchor_max=(1, 1)),
                    {"type": "UIImage", "color": "#57e070", "cornerRadius": 22,
                     "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}])]),
            caption("LevelText", "LEVEL 1", (0.5, 0), (0, 150), (800, 110), 80),
            # The hint board's line: up in the sky under the captions, clear of the fight; shown
            # once the player can act on what it says.
            caption("Tip", "TOUCH AN ENEMY!", (0.5, 0), (0, 400), (1040, 170), 64,
                    active=False, color="#ffe88a"),
            node("Damage", active=False,
                 components=[stretch(), dict(image("#ff2a2a60", 0, raycast=False),
                                             passTouches=True)]),
            tap_tip(p + "/TapTip"),
            power_slider(p + "/PowerSlider"),
            caption("SlideTip", "SLIDE TO FREE", (0.5, 1), (0, -420), (900, 110), 66,
                    active=False),
            caption("ReleaseTip", "LET GO!", (0.5, 1), (0, -420), (900, 110), 66, active=False),
            caption("BossLevelText", "BOSS LEVEL", (0.5, 0), (0, 260), (800, 100), 72,
                    active=False, color="#ff6b6b"),
            caption("BonusLevelText", "BONUS LEVEL", (0.5, 0), (0, 260), (800, 100), 72,
                    active=False, color="#ffd21f"),
        ])


# Three "TAP!" hints under the power bar that light up one at a time while the duel lasts; up in
# the sky, clear of the player and of the hook between the player and the gunner.
def tap_tip(t):
    spots = [(-300, 500), (0, 540), (300, 500)]
    return node("TapTip", active=False, components=[
        stretch(), {"type": "UITaps", "tips": [t + "/Tap%d" % i for i in range(len(spots))]}],
        children=[caption("Tap%d" % i, "TAP!", (0.5, 0), pos, (360, 120), 80, active=False,
                          color="#ffe88a") for i, pos in enumerate(spots)])


# The duel's power bar: a real slider the bar drains and taps fill; not draggable, the duel
# counts taps anywhere on the screen.
def power_slider(s):
    return node("PowerSlider", active=False, components=[
        rect((0.5, 0), (0, 390), (700, 60)), image("#1d234080", 30, raycast=False),
        {"type": "UISlider", "minValue": 0, "maxValue": 1, "value": 0.5, "interactable": False,
         "fill": s + "/Fill"},
        {"type": "UIPowerSlider"}],
        children=[node("Fill", components=[
            rect((0, 0), (0, 0), (0, 0), (0, 0.5), anchor_max=(1, 1)),
            {"type": "UIImage", "color": "#ffb81f", "cornerRadius": 30,
             "fillMethod": "Horizontal", "fillAmount": 0.5, "raycastTarget": False}])])


def game_over_panel():
    p = "Canvas/GameOverPanel"
    return node("GameOverPanel", active=False, components=[
        stretch(), image("#40102060", 0),
        {"type": "GameOverPanel", "replayButton": p + "/ReplayButton", "title": p + "/Title",
         "cause": p + "/Cause"}],
        children=[
            caption("Title", "GAME OVER", (0.5, 0.5), (0, -300), (1000, 180), 120, active=False,
                    color="#ff6b6b"),
            caption("Cause", "", (0.5, 0.5), (0, -170), (1040, 100), 60, active=False),
            button("ReplayButton", "TRY AGAIN", (0.5, 1), (0, -360), (640, 200), p, "Replay",
                   active=False),
        ])


# The dimmed full-screen backing of a screen that keeps touches off the screens beneath it.
def modal_backdrop():
    return dict(image("#0d102080", 0), raycastTarget=True)


# One switch appearance: the "On" and "Off" looks as children, the one not shown at rest scaled
# to nothing; a press sends `message` to the settings screen and the animator swaps the looks.
def switch(name, y, is_on, message):
    s = "Canvas/SettingsPanel"
    looks = [("On", "ON", "#57e070", is_on), ("Off", "OFF", "#8a8fa8", not is_on)]
    return node(name, active=False, components=[
        rect((0.5, 0.5), (200, y), (260, 160)), image("#00000001", 60),
        {"type": "UIButton", "onClick": [{"target": s, "message": message}]},
        {"type": "Animator", "controller": "SettingsSwitch"}],
        children=[node(look, scale=[1, 1, 1] if shown else [0, 0, 0], components=[
            stretch(), image(color, 60, raycast=False)],
            children=[node("Label", components=[stretch(), text(label, 60)])])
            for look, label, color, shown in looks])


def settings_panel():
    p = "Canvas/SettingsPanel"
    w = p + "/Window"
    return node("SettingsPanel", active=False, components=[
        stretch(), modal_backdrop(),
        {"type": "Animator", "controller": "SettingsWindow"},
        {"type": "SettingsPanel", "vibrateToggleOn": w + "/VibrationOn",
         "vibrateToggleOff": w + "/VibrationOff", "soundToggleOn": w + "/SoundOn",
         "soundToggleOff": w + "/SoundOff", "panel": p}],
        children=[node("Window", components=[
            rect((0.5, 0.5), (0, 0), (860, 1000)), image("#2a3158", 60)],
            children=[
                caption("Title", "SETTINGS", (0.5, 0.5), (0, -390), (800, 130), 96),
                node("SoundLabel", components=[rect((0.5, 0.5), (-170, -190), (420, 120)),
                                               text("SOUND", 66, align="MiddleLeft")]),
                switch("SoundOn", -190, True, "ToggleSound"),
                switch("SoundOff", -190, False, "ToggleSound"),
                node("VibrationLabel", components=[rect((0.5, 0.5), (-170, -10), (420, 120)),
                                                   text("VIBRATION", 66, align="MiddleLeft")]),
                switch("VibrationOn", -10, True, "ToggleVibration"),
                switch("VibrationOff", -10, False, "ToggleVibration"),
                button("PrivacyButton", "PRIVACY", (0.5, 0.5), (0, 190), (600, 160), p,
                       "ShowPrivacy", color="#3b7be8", font=64),
                button("CloseButton", "CLOSE", (0.5, 0.5), (0, 370), (600, 160), p,
                       "ClosePanel", font=64),
            ])])


# The rating prompt. Its window blocks touches to the home screen beneath while it is up; one
# press switches both buttons off, so the choice is taken once.
def rate_panel():
    p = "Canvas/RatePanel"
    w = p + "/Window"
    group = [w + "/RateButton", w + "/LaterButton"]

    def choice(name, label, pos, message, color):
        b = button(name, label, (0.5, 0.5), pos, (360, 160), p, message, color=color, font=70)
        b["components"].append({"type": "UIButtonInteractable", "buttons": group})
        return b

    return node("RatePanel", active=False, components=[
        stretch(), modal_backdrop(), {"type": "Animator", "controller": "RateWindow"},
        {"type": "RatePanel"}],
        children=[node("Window", components=[
            rect((0.5, 0.5), (0, 0), (860, 640)), image("#2a3158", 60)],
            children=[
                caption("Title", "ENJOYING SKYTETHER?", (0.5, 0.5), (0, -200), (820, 120), 72),
                node("Stars", components=[rect((0.5, 0.5), (0, -60), (700, 120))],
                     children=[node("Star%d" % i, components=[
                         rect((0.5, 0.5), ((i - 2) * 130, 0), (112, 112)),
                         {"type": "UIImage", "sprite": "IconStar", "color": "#ffffff",
                          "raycastTarget": False}]) for i in range(5)]),
                choice("RateButton", "RATE", (-200, 180), "Rate", "#57e070"),
                choice("LaterButton", "LATER", (200, 180), "Close", "#8a8fa8"),
            ])])


# The no-connection sign: a small panel in the bottom-right corner, in the screens' own navy,
# clear of the status bar, the HUD, the home screen's buttons and the player (who stands
# bottom-centre). Touches pass through it: the game plays on.
def network_panel():
    return node("NetworkPanel", active=False, components=[
        rect((1, 1), (-24, -24), (400, 120), (1, 1)), image("#1d2340e0", 36, raycast=False)],
        children=[
            node("Icon", components=[
                rect((0, 0.5), (62, 0), (72, 72)),
                {"type": "UIImage", "sprite": "IconOffline", "color": "#ffffff",
                 "raycastTarget": False}]),
            node("Label", components=[rect((0, 0.5), (252, 0), (280, 110)),
                                      text("NO INTERNET\nCONNECTION", 38, align="MiddleLeft",
                                           outline=0)]),
        ])


# The screens this module puts on the game canvas, in drawing order.
def canvas_children():
    return [home_panel(), hud_panel(), game_over_panel(), settings_panel(), rate_panel()]


# Screens drawn over every other screen, on a canvas of their own.
def overlay_canvas():
    return node("OverlayCanvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortOrder": 10}],
        children=[network_panel()])


# PanelManager fields naming these screens.
def panel_fields():
    return {"homePanel": "Canvas/HomePanel", "hudPanel": "Canvas/HUDPanel",
            "gameOverPanel": "Canvas/GameOverPanel", "settingsPanel": "Canvas/SettingsPanel",
            "ratePanel": "Canvas/RatePanel", "networkPanel": "OverlayCanvas/NetworkPanel"}
