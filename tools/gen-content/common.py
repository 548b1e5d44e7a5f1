"""Builders shared by the content generator's modules: scene-object nodes, file output and the
interface pieces (rect transforms, labels, images, buttons) on the 1080 x 1920 portrait canvas."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def node(name, position=None, rotation=None, scale=None, components=None, children=None, **kw):
    n = {"name": name}
    if position is not None:
        n["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        n["rotation"] = [round(v, 4) for v in rotation]
    if scale is not None:
        n["scale"] = scale
    n.update(kw)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# Interface pieces (portrait 1080 x 1920 reference)


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return r


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def text(value, size, color="#ffffff", align="MiddleCenter", outline=6):
    return {"type": "UIText", "text": value, "fontSize": size, "color": color,
            "alignment": align, "outlineColor": "#1d2340", "outlineWidth": outline,
            "raycastTarget": False}


def image(color, corner=0, raycast=True):
    c = {"type": "UIImage", "color": color, "cornerRadius": corner}
    if not raycast:
        c["raycastTarget"] = False
    return c


def button(name, label, anchor, pos, size, target, message, color="#ffb81f", active=True,
           font=84):
    return node(name, active=active, components=[
        rect(anchor, pos, size), image(color, 48),
        {"type": "UIButton", "onClick": [{"target": target, "message": message}]}],
        children=[node("Label", components=[stretch(), text(label, font)])])


def caption(name, value, anchor, pos, size, font, active=True, color="#ffffff"):
    return node(name, active=active, components=[rect(anchor, pos, size), text(value, font, color)])
