"""Interface themes: per theme a play button picture, a coin icon and the play text's colour,
written as PNG sprites (at the size the element takes, since a themed element takes its
picture's size) and listed on the scene's SkinManager. Also the shop's lock icon.

The play button and coin icons of the screens carry a Skin component (apply_to marks them).
"""

import math
import os

import sprites
from common import ROOT, node

# name, play button (top, bottom), play text colour, coin kind and colours
THEMES = [
    ("Sunny", ("#ffd23f", "#ff8a1f"), "#ffffff", ("round", "#ffc21f", "#e89a10")),
    ("Mint", ("#5ff0c0", "#1c9e8a"), "#1d2340", ("gem", "#7fe8ff", "#3a7bd6")),
]
PLAY_SIZE = (620, 200)
COIN_SIZE = 96


def _rgb(h):
    return sprites._rgb(h)


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def play_picture(top, bottom):
    w, h = PLAY_SIZE
    t, bt = _rgb(top), _rgb(bottom)
    shadow = sprites._shade(bt, 0.6)
    gloss = _mix(t, (255, 255, 255), 0.45)
    return sprites.draw_picture(w, h, [
        (lambda x, y: sprites._round_box(x, y, w / 2, h / 2 + 6, w / 2 - 8, h / 2 - 12, 70),
         lambda x, y: shadow),
        (lambda x, y: sprites._round_box(x, y, w / 2, h / 2 - 2, w / 2 - 8, h / 2 - 14, 66),
         lambda x, y: _mix(t, bt, min(1.0, max(0.0, (y - 12) / (h - 40))))),
        (lambda x, y: sprites._round_box(x, y, w / 2, 46, w / 2 - 60, 18, 18),
         lambda x, y: gloss),
    ])


def coin_picture(kind, light, dark):
    s = COIN_SIZE
    lt, dk = _rgb(light), _rgb(dark)
    c = s / 2
    if kind == "round":
        layers = [
            (lambda x, y: sprites._disc(x, y, c, c, c - 6), lambda x, y: dk),
            (lambda x, y: sprites._disc(x, y, c, c - 3, c - 10),
             lambda x, y: _mix(lt, dk, max(0.0, (y - 10) / s) * 0.6)),
            (lambda x, y: sprites._ring(x, y, c, c - 3, c - 24, 3), lambda x, y: dk),
            (lambda x, y: sprites._round_box(x, y, c - 12, c - 16, 5, 9, 4),
             lambda x, y: _mix(lt, (255, 255, 255), 0.6)),
        ]
    else:
        def diamond(x, y, cx, cy, rx, ry):
            return (abs(x - cx) / rx + abs(y - cy) / ry - 1.0) * min(rx, ry) * 0.7
        layers = [
            (lambda x, y: diamond(x, y, c, c, c - 8, c - 4), lambda x, y: dk),
            (lambda x, y: diamond(x, y, c, c - 2, c - 16, c - 12),
             lambda x, y: _mix(lt, dk, max(0.0, (y - 10) / s) * 0.7)),
            (lambda x, y: diamond(x, y, c - 9, c - 14, 9, 12),
             lambda x, y: _mix(lt, (255, 255, 255), 0.65)),
        ]
    return sprites.draw_picture(s, s, layers, outline=((34, 30, 40), 3))


def lock_picture():
    s = 64
    body, shackle = (52, 58, 84), (190, 196, 214)
    return sprites.draw_picture(s, s, [
        (lambda x, y: sprites._ring(x, y, 32, 26, 13, 4), lambda x, y: shackle),
        (lambda x, y: sprites._round_box(x, y, 32, 40, 19, 15, 5), lambda x, y: shackle),
        (lambda x, y: sprites._round_box(x, y, 32, 40, 15, 11, 3), lambda x, y: body),
        (lambda x, y: sprites._round_box(x, y, 32, 40, 3, 6, 2), lambda x, y: shackle),
    ], outline=((20, 20, 30), 3))


def _write_png(name, w, h, rows):
    data = sprites.png_bytes(w, h, rows)
    path = os.path.join(ROOT, "sprites", name + ".png")
    old = None
    if os.path.exists(path):
        with open(path, "rb") as f:
            old = f.read()
    if old != data:
        with open(path, "wb") as f:
            f.write(data)


def write_sprites():
    os.makedirs(os.path.join(ROOT, "sprites"), exist_ok=True)
    for i, (_, play, _, coin) in enumerate(THEMES):
        _write_png("ThemePlay%d" % i, PLAY_SIZE[0], PLAY_SIZE[1], play_picture(*play))
        _write_png("ThemeCoin%d" % i, COIN_SIZE, COIN_SIZE, coin_picture(*coin))
    _write_png("ShopLock", 64, 64, lock_picture())


def manager():
    return node("SkinManager", components=[{"type": "SkinManager", "skins": [
        {"skinName": name, "playButton": "ThemePlay%d" % i, "replayButton": "ThemePlay%d" % i,
         "coin": "ThemeCoin%d" % i, "playButtonColor": colour}
        for i, (name, _, colour, _) in enumerate(THEMES)]}])


def _find(n, path):
    for part in path.split("/"):
        n = next((c for c in n.get("children", []) if c["name"] == part), None)
        if n is None:
            raise KeyError(path)
    return n


def _themed_sprite(n, sprite_type, sprite):
    for c in n["components"]:
        if c["type"] == "UIImage":
            c["color"] = "#ffffff"
            c["sprite"] = sprite
            c.pop("cornerRadius", None)
    n["components"].append({"type": "Skin", "uiType": "Sprite", "spriteType": sprite_type})


# Marks the themed elements of the game canvas: the home screen's play button (picture and
# text colour) and the coin icons of the level-complete screen and the shop.
def apply_to(canvas):
    play = _find(canvas, "HomePanel/PlayButton")
    _themed_sprite(play, "PlayButton", "ThemePlay0")
    _find(play, "Label")["components"].append(
        {"type": "Skin", "uiType": "Text", "colorType": "PlayButton"})
    for coin in ("LevelCompletePanel/Coins/Icon", "ShopPanel/Coins/Icon", "ShopPanel/BuyButton/Coin"):
        _themed_sprite(_find(canvas, coin), "Coin", "ThemeCoin0")
