"""The level-complete screen with its skin progress and coin reward, and the skin-unlocked
screen."""

from common import button, caption, image, node, rect, stretch, text


def level_complete_panel():
    p = "Canvas/LevelCompletePanel"
    return node("LevelCompletePanel", active=False, components=[
        stretch(), image("#1d234060", 0),
        {"type": "LevelCompletePanel", "title": p + "/Title", "gaugeSystem": p + "/Reward"}],
        children=[
            caption("Title", "LEVEL COMPLETE!", (0.5, 0.5), (0, -360), (1000, 180), 110,
                    color="#ffe88a"),
            coin_reward(p + "/Reward"),
        ])


# The coin reward: the level's coins, and the collect button that banks them and moves on.
def coin_reward(r):
    return node("Reward", active=False, components=[
        stretch(), {"type": "UIGaugeSystem", "earnText": r + "/Amount", "earn": r + "/EarnButton"}],
        children=[
            caption("Amount", "+0", (0.5, 0.5), (0, -120), (600, 140), 100, color="#ffd21f"),
            button("EarnButton", "COLLECT", (0.5, 1), (0, -360), (640, 200), r, "Earn",
                   color="#57e070", active=False),
        ])


# The screens this module puts on the game canvas, in drawing order.
def canvas_children():
    return [level_complete_panel()]


# PanelManager fields naming these screens.
def panel_fields():
    return {"levelCompletePanel": "Canvas/LevelCompletePanel"}
