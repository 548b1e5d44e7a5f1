"""The publisher layer's persistent object: its managers and its own canvas (ad overlay, banner
strip, settings screen, offline canvas, consent dialog), drawn above the game's canvas."""

from common import image, node, rect, stretch, text

ROOT = "BVManager"
CANVAS = ROOT + "/Canvas"
SETTINGS = CANVAS + "/Settings"
WINDOW = SETTINGS + "/Window"
BUTTONS = WINDOW + "/Buttons"

ON = "#45c75a"
OFF = "#8c919e"
PANEL = "#2b3366"
SHADE = "#0b0f20d0"


def localized(name, key, anchor, pos, size, font, color="#ffffff"):
    return node(name, components=[rect(anchor, pos, size), text(key, font, color),
                                  {"type": "LocalizedText", "key": key}])


def action(name, key, anchor, pos, size, message, color="#ffb81f", font=64, active=True):
    """A button on the publisher's root object, its label in the current language."""
    return node(name, active=active, components=[
        rect(anchor, pos, size), image(color, 44),
        {"type": "UIButton", "onClick": [{"target": ROOT, "message": message}]}],
        children=[localized("Label", key, (0.5, 0.5), (0, 0), size, font)])


def state_icon(name, label, color, active):
    """One drawn state of a toggle's icon: a coloured disc with its word."""
    return node(name, active=active, components=[rect((1, 0.5), (-90, 0), (130, 130)),
                                                 image(color, 65, raycast=False)],
                children=[node("Label", components=[stretch(), text(label, 44, outline=4)])])


def toggle(name, key, y, message):
    return node(name, components=[
        rect((0.5, 0), (0, y), (760, 170)), image(ON, 50),
        {"type": "UIButton", "onClick": [{"target": ROOT, "message": message}]}],
        children=[localized("Label", key, (0, 0.5), (230, 0), (420, 120), 64),
                  state_icon("OnIcon", "ON", "#2f9e44", True),
                  state_icon("OffIcon", "OFF", "#5c606b", False)])


def settings_screen():
    return node("Settings", active=False, components=[stretch(), image(SHADE, raycast=True)],
                children=[node("Window", components=[rect((0.5, 0.5), (0, 0), (900, 1280)),
                                                     image(PANEL, 60)], children=[
                    localized("Title", "settings.title", (0.5, 0), (0, 120), (800, 140), 96),
                    node("Buttons", active=False, components=[stretch()], children=[
                        toggle("SoundButton", "settings.sound", 320, "ToggleSound"),
                        toggle("VibrationButton", "settings.vibration", 520, "ToggleVibration"),
                        node("LanguageButton", active=False, components=[
                            rect((0.5, 0), (0, 710), (360, 130)), image("#294ca8", 30),
                            {"type": "UIButton",
                             "onClick": [{"target": ROOT, "message": "NextLanguage"}]}],
                             children=[node("Label", components=[stretch(), text("", 56)])]),
                        action("PrivacyButton", "settings.privacy", (0.5, 0), (0, 880),
                               (760, 140), "DataPrivacy", color="#3b7be8", font=56),
                        action("CloseButton", "settings.close", (0.5, 0), (0, 1060), (500, 150),
                               "CloseSettings"),
                    ]),
                    node("Version", components=[
                        rect((0.5, 1), (0, -50), (800, 70)),
                        text("v", 40, color="#c8cde8", outline=0),
                        {"type": "UIButton",
                         "onClick": [{"target": ROOT, "message": "TapVersion"}]}]),
                ])])


def offline_screen():
    return node("Offline", active=False, components=[stretch(), image(SHADE, raycast=True)],
                children=[node("Window", components=[rect((0.5, 0.5), (0, 0), (900, 800)),
                                                     image(PANEL, 60)], children=[
                    localized("Title", "offline.title", (0.5, 0), (0, 150), (800, 150), 96),
                    localized("Message", "offline.message", (0.5, 0), (0, 340), (820, 120), 52),
                    action("CloseButton", "offline.close", (0.5, 1), (0, -150), (640, 170),
                           "Close"),
                ])])


def consent_dialog():
    return node("Consent", active=False, components=[stretch(), image(SHADE, raycast=True)],
                children=[node("Window", components=[rect((0.5, 0.5), (0, 0), (900, 900)),
                                                     image(PANEL, 60)], children=[
                    localized("Title", "consent.title", (0.5, 0), (0, 150), (800, 150), 96),
                    localized("Message", "consent.message", (0.5, 0), (0, 360), (820, 200), 52),
                    action("AcceptButton", "consent.accept", (0.5, 1), (0, -300), (640, 150),
                           "AcceptConsent", color=ON),
                    action("DeclineButton", "consent.decline", (0.5, 1), (0, -120), (640, 130),
                           "DeclineConsent", color=OFF, font=52),
                ])])


def interstitial_overlay():
    return node("Interstitial", active=False, components=[stretch(), image("#000000c0")],
                children=[node("Loader", components=[
                    rect((0.5, 0.5), (0, 0), (180, 180)),
                    {"type": "UIImage", "color": "#ffffff", "cornerRadius": 90,
                     "fillMethod": "Radial", "fillAmount": 0.75, "raycastTarget": False}])])


def banner_strip():
    # Sized to the SDK's banner height at start-up; touches go to the banner itself.
    return node("Banner", active=False, components=[
        rect((0, 1), (0, 0), (0, 150), pivot=(0.5, 1), anchor_max=(1, 1)),
        image("#1d2340", raycast=False)])


def publisher_object():
    managers = [
        {"type": "BVManager"},
        {"type": "MmpManager"},
        {"type": "GdprManager", "dialog": CANVAS + "/Consent"},
        {"type": "AdsManager", "iInterstitial": CANVAS + "/Interstitial",
         "iLoader": CANVAS + "/Interstitial/Loader", "iBanner": CANVAS + "/Banner"},
        {"type": "SettingManager", "bClose": BUTTONS + "/CloseButton",
         "bDataPrivacy": BUTTONS + "/PrivacyButton", "panelBts": BUTTONS, "content": SETTINGS,
         "bLang": BUTTONS + "/LanguageButton", "tVersion": WINDOW + "/Version",
         "bVersion": WINDOW + "/Version",
         "soundOnIcon": BUTTONS + "/SoundButton/OnIcon",
         "soundOffIcon": BUTTONS + "/SoundButton/OffIcon",
         "vibratoOnIcon": BUTTONS + "/VibrationButton/OnIcon",
         "vibratoOffIcon": BUTTONS + "/VibrationButton/OffIcon",
         "sound": BUTTONS + "/SoundButton", "vibrate": BUTTONS + "/VibrationButton"},
        {"type": "NoInternetManager", "canvas": CANVAS + "/Offline"},
    ]
    # Drawn after (above) the game's canvas and touched first.
    canvas = node("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortOrder": 10}],
        children=[banner_strip(), settings_screen(), offline_screen(), consent_dialog(),
                  interstitial_overlay()])
    return node(ROOT, components=managers, children=[canvas])


# Root objects this module adds to the game scene.
def scene_objects():
    return [publisher_object()]
