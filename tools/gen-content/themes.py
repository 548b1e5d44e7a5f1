"""Interface themes: per theme a play button picture, a coin icon and the play text's colour,
written as PNG sprites (at the size the element takes, since a themed element takes its
picture's size) and listed on the scene's SkinManager. Also the interface's icons: the shop's
lock, the rating prompt's star, the settings cog, the ends of the wheel's needle and the
no-connection sign.

The coins are the game's one currency, so every theme shows the same gold coin: a theme that
turned them into gems would have to turn every counter, the flying coins, the chest room and the
coins on the islands with them. The play button and every coin icon of the screens carry a Skin
component (apply_to and coin_icon mark them), so a theme's coin still reaches them all at once.
"""

import math
import os

import sprites
from common import ROOT, node, rect

# name, play button (top, bottom), play text colour, coin sprite
THEMES = [
    ("Sunny", ("#ffd23f", "#ff8a1f"), "#ffffff", "ThemeCoin0"),
    ("Mint", ("#5ff0c0", "#1c9e8a"), "#1d2340", "ThemeCoin0"),
]
COIN = ("round", "#ffc21f", "#e89a10")  # ThemeCoin0: kind, light and dark gold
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


def _star(x, y, cx, cy, r, inner):
    """Signed distance to a five-pointed star of outer radius r pointing up; `inner` is the
    inner corners' share of r."""
    k1 = (0.809016994375, -0.587785252292)
    k2 = (-k1[0], k1[1])
    px, py = abs(x - cx), cy - y
    for kx, ky in (k1, k2):
        d = max(kx * px + ky * py, 0.0)
        px, py = px - 2 * d * kx, py - 2 * d * ky
    px, py = abs(px), py - r
    bx, by = inner * -k1[1], inner * k1[0] - 1.0
    h = max(0.0, min(r, (px * bx + py * by) / (bx * bx + by * by)))
    side = 1.0 if py * bx - px * by >= 0 else -1.0
    return math.hypot(px - bx * h, py - by * h) * side


def star_picture():
    s = 96
    gold, light = (255, 200, 40), (255, 236, 150)
    return sprites.draw_picture(s, s, [
        (lambda x, y: _star(x, y, 48, 52, 42, 0.5), lambda x, y: (232, 150, 16)),
        (lambda x, y: _star(x, y, 48, 54, 34, 0.5),
         lambda x, y: _mix(light, gold, min(1.0, max(0.0, (y - 20) / 50)))),
    ], outline=((34, 30, 40), 3))


def _gear(x, y, cx, cy, radius, teeth, depth):
    """Signed distance (close enough for one pixel of smoothing) to a cog wheel."""
    dx, dy = x - cx, y - cy
    a = math.atan2(dy, dx)
    wave = max(-1.0, min(1.0, 2.2 * math.cos(teeth * a)))  # flat-topped teeth
    return math.hypot(dx, dy) - (radius + depth * 0.5 * (wave + 1.0))


def settings_picture():
    s = 96
    face = (244, 246, 251)
    return sprites.draw_picture(s, s, [
        (lambda x, y: max(_gear(x, y, 48, 48, 30, 8, 10), 15 - math.hypot(x - 48, y - 48)),
         lambda x, y: face),
    ])


def pointer_picture(down):
    """The wheel needle's end: a rounded white triangle pointing down (or up) at the zones."""
    w, h = 56, 44

    def triangle(x, y):
        v = (y - 6) if down else (h - 6 - y)  # 0 at the wide edge, growing towards the point
        half = (w / 2 - 6) * (1 - v / (h - 12))
        return max(abs(x - w / 2) - half, -v, v - (h - 12)) - 0.5
    return sprites.draw_picture(w, h, [(triangle, lambda x, y: (255, 255, 255))],
                                outline=((29, 35, 64), 4))


def offline_picture():
    """A signal fan (a dot under three arcs) struck through by a red bar: no network."""
    s, cx, cy = 72, 36, 52
    white, red = (244, 246, 251), (255, 90, 110)

    def arc(radius):
        def d(x, y):
            dx, dy = x - cx, y - cy
            wedge = abs(math.atan2(dx, -dy)) - math.radians(45)  # within 45 degrees of up
            return max(abs(math.hypot(dx, dy) - radius) - 4, wedge * math.hypot(dx, dy))
        return d
    layers = [(arc(r), lambda x, y: white) for r in (14, 26, 38)]
    layers.append((lambda x, y: sprites._disc(x, y, cx, cy, 6), lambda x, y: white))
    layers.append((lambda x, y: sprites._rotated_box(x, y, 36, 34, 30, 4, 3, 45),
                   lambda x, y: red))
    return sprites.draw_picture(s, s, layers, outline=((29, 35, 64), 3))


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
    for i, (_, play, _, _) in enumerate(THEMES):
        _write_png("ThemePlay%d" % i, PLAY_SIZE[0], PLAY_SIZE[1], play_picture(*play))
    _write_png("ThemeCoin0", COIN_SIZE, COIN_SIZE, coin_picture(*COIN))
    _write_png("ShopLock", 64, 64, lock_picture())
    _write_png("IconStar", 96, 96, star_picture())
    _write_png("IconSettings", 96, 96, settings_picture())
    _write_png("IconPointerDown", 56, 44, pointer_picture(True))
    _write_png("IconPointerUp", 56, 44, pointer_picture(False))
    _write_png("IconOffline", 72, 72, offline_picture())


def manager():
    return node("SkinManager", components=[{"type": "SkinManager", "skins": [
        {"skinName": name, "playButton": "ThemePlay%d" % i, "replayButton": "ThemePlay%d" % i,
         "coin": coin, "playButtonColor": colour}
        for i, (name, _, colour, coin) in enumerate(THEMES)]}])


def _find(n, path):
    for part in path.split("/"):
        n = next((c for c in n.get("children", []) if c["name"] == part), None)
        if n is None:
            raise KeyError(path)
    return n


# The components of a coin icon `size` across that takes the theme's coin (which sets it to the
# picture's own size as it restyles).
def coin_icon(size, pos=(0, 0), anchor=(0.5, 0.5)):
    return [rect(anchor, pos, (size, size)),
            {"type": "UIImage", "color": "#ffffff", "sprite": "ThemeCoin0",
             "raycastTarget": False},
            {"type": "Skin", "uiType": "Sprite", "spriteType": "Coin"}]


def _themed_sprite(n, sprite_type, sprite):
    for c in n["components"]:
        if c["type"] == "UIImage":
            c["color"] = "#ffffff"
            c["sprite"] = sprite
            c.pop("cornerRadius", None)
    n["components"].append({"type": "Skin", "uiType": "Sprite", "spriteType": sprite_type})


# Marks the home screen's play button (picture and text colour) as themed; the coin icons are
# made themed (coin_icon).
def apply_to(canvas):
    play = _find(canvas, "HomePanel/PlayButton")
    _themed_sprite(play, "PlayButton", "ThemePlay0")
    _find(play, "Label")["components"].append(
        {"type": "Skin", "uiType": "Text", "colorType": "PlayButton"})
