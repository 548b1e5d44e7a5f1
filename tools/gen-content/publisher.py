"""The publisher layer's persistent object: its managers and its own canvas (ad overlay, banner
strip, settings screen, offline canvas, consent dialog)."""

from common import node


# Root objects this module adds to the game scene.
def scene_objects():
    return []
