"""The game's own screens: home, HUD, game over, and the settings and rating screens."""

from common import button, caption, image, node, rect, stretch, text


def home_panel():
    p = "Canvas/HomePanel"
    return node("HomePanel", active=False, components=[
        stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "ScreenFade"},
        {"type": "HomePanel", "button": p + "/PlayButton", "levelBar": p + "/StageBar",
         "notification": p + "/ShopButton/Badge", "shopButton": p + "/ShopButton"}],
        children=[
            caption("Title", "SKYTETHER", (0.5, 0), (0, 330), (1000, 220), 150),
            caption("Subtitle", "Rope them. Throw them.", (0.5, 0), (0, 490), (1000, 90), 56,
                    color="#ffe88a"),
            node("StageBar", active=False, components=[rect((0.5, 0), (0, 640), (640, 56)),
                                                       image("#1d234080", 28, raycast=False)],
                 children=[node("Fill", components=[rect((0, 0.5), (6, 0), (300, 44), (0, 0.5)),
                                                    image("#57e070", 22, raycast=False)])]),
            button("PlayButton", "PLAY", (0.5, 1), (0, -330), (620, 200), p, "Play",
                   active=False, font=110),
            node("ShopButton", components=[
                rect((0, 1), (150, -150), (190, 190)), image("#3b7be8", 56),
                {"type": "UIButton", "onClick": [{"target": p, "message": "OpenShop"}]}],
                children=[node("Label", components=[stretch(), text("SHOP", 50)]),
                          node("Badge", active=False, components=[
                              rect((1, 0), (-18, 18), (54, 54)), image("#ff3b5c", 27,
                                                                        raycast=False)])]),
            node("SettingsButton", components=[
                rect((1, 0), (-130, 130), (160, 160)), image("#1d2340b0", 50),
                {"type": "UIButton", "onClick": [{"target": p, "message": "OpenSettings"}]}],
                children=[node("Label", components=[stretch(), text("...", 70)])]),
        ])


def hud_panel():
    p = "Canvas/HUDPanel"
    return node("HUDPanel", active=False, components=[
        stretch(),
        {"type": "HUDPanel", "currentLevelText": p + "/LevelText", "tip": p + "/Tip",
         "damage": p + "/Damage", "levelBar": p + "/LevelBar", "tapTip": p + "/TapTip",
         "powerSlider": p + "/PowerSlider", "slideTip": p + "/SlideTip",
         "releaseTip": p + "/ReleaseTip", "bossLevelTxt": p + "/BossLevelText",
         "bonusLevelTxt": p + "/BonusLevelText"}],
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
            caption("Tip", "TOUCH AN ENEMY!", (0.5, 1), (0, -420), (1000, 120), 72,
                    color="#ffe88a"),
            node("Damage", active=False, components=[stretch(), image("#ff2a2a60", 0,
                                                                      raycast=False)]),
            caption("TapTip", "TAP!", (0.5, 1), (0, -600), (600, 120), 80, active=False),
            node("PowerSlider", active=False, components=[rect((0.5, 1), (0, -450), (700, 60)),
                                                          image("#1d234080", 30, raycast=False)]),
            caption("SlideTip", "SLIDE TO FREE", (0.5, 1), (0, -420), (900, 110), 66,
                    active=False),
            caption("ReleaseTip", "LET GO!", (0.5, 1), (0, -420), (900, 110), 66, active=False),
            caption("BossLevelText", "BOSS LEVEL", (0.5, 0), (0, 260), (800, 100), 72,
                    active=False, color="#ff6b6b"),
            caption("BonusLevelText", "BONUS LEVEL", (0.5, 0), (0, 260), (800, 100), 72,
                    active=False, color="#ffd21f"),
        ])


def game_over_panel():
    p = "Canvas/GameOverPanel"
    return node("GameOverPanel", active=False, components=[
        stretch(), image("#40102060", 0),
        {"type": "GameOverPanel", "replayButton": p + "/ReplayButton", "title": p + "/Title"}],
        children=[
            caption("Title", "GAME OVER", (0.5, 0.5), (0, -300), (1000, 180), 120, active=False,
                    color="#ff6b6b"),
            button("ReplayButton", "TRY AGAIN", (0.5, 1), (0, -360), (640, 200), p, "Replay",
                   active=False),
        ])


# The screens this module puts on the game canvas, in drawing order.
def canvas_children():
    return [home_panel(), hud_panel(), game_over_panel()]


# PanelManager fields naming these screens.
def panel_fields():
    return {"homePanel": "Canvas/HomePanel", "hudPanel": "Canvas/HUDPanel",
            "gameOverPanel": "Canvas/GameOverPanel"}
