"""Clips and controllers of the game's own screens: the settings switches, the settings window's
pop-down and the rating prompt's closing."""

from common import write

ONE = [1, 1, 1]
NONE = [0, 0, 0]


def scale(path, start, end, length):
    return {"path": path, "scale": [[0, start], [length, end]]}


# A switch shows its "On" and "Off" looks as children; the clips swap them by scale (transforms
# are restored when the switch opens again, which a set-only group alpha would not be).
def switch_clips():
    write("animation/clips/ui/SwitchOn.json", {
        "loop": False, "length": 0.2,
        "tracks": [scale("On", NONE, ONE, 0.2), scale("Off", ONE, NONE, 0.2)]})
    write("animation/clips/ui/SwitchOff.json", {
        "loop": False, "length": 0.2,
        "tracks": [scale("On", ONE, NONE, 0.2), scale("Off", NONE, ONE, 0.2)]})
    # "state" 2 turns a switch on, 1 off; 0 is its resting look as the screen opened.
    write("animation/controllers/SettingsSwitch.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "On", "clip": "SwitchOn"},
                   {"name": "Off", "clip": "SwitchOff"}],
        "transitions": [
            {"from": "AnyState", "to": "On", "conditions": [{"parameter": "state", "value": 2}]},
            {"from": "AnyState", "to": "Off", "conditions": [{"parameter": "state", "value": 1}]},
        ]})


# A screen's window shrinks away in a third of a second, well inside the second its screen
# waits before hiding.
def window_clips():
    write("animation/clips/ui/WindowPopDown.json", {
        "loop": False, "length": 0.3, "tracks": [scale("Window", ONE, NONE, 0.3)]})
    write("animation/controllers/SettingsWindow.json", {
        "parameters": [{"name": "PopDown", "type": "bool", "default": False}],
        "defaultState": "Shown",
        "states": [{"name": "Shown"}, {"name": "PopDown", "clip": "WindowPopDown"}],
        "transitions": [{"from": "Shown", "to": "PopDown",
                         "conditions": [{"parameter": "PopDown", "value": True}]}]})
    write("animation/controllers/RateWindow.json", {
        "parameters": [{"name": "state", "type": "int", "default": 0}],
        "defaultState": "Shown",
        "states": [{"name": "Shown"}, {"name": "Closing", "clip": "WindowPopDown"}],
        "transitions": [{"from": "Shown", "to": "Closing",
                         "conditions": [{"parameter": "state", "value": 1}]}]})


def write_all():
    switch_clips()
    window_clips()
