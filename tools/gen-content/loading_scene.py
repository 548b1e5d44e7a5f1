"""The loading scene the app opens first: the title and a fill bar over a plain backdrop, and the
SceneLoader that prepares the game scene's templates and hands over to it."""

from common import caption, image, node, rect, stretch, write

BAR = "Canvas/Bar"


def write_scene():
    canvas = node("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
        children=[
            node("Backdrop", components=[stretch(), image("#2a3158", 0, raycast=False)]),
            caption("Title", "SKYTETHER", (0.5, 0.5), (0, -260), (1000, 220), 150),
            caption("Subtitle", "Rope them. Throw them.", (0.5, 0.5), (0, -100), (1000, 90), 56,
                    color="#ffe88a"),
            node("Bar", components=[rect((0.5, 0.5), (0, 420), (700, 56)),
                                    image("#1d2340", 28, raycast=False)],
                 children=[node("Fill", components=[
                     rect((0, 0), (0, 0), (-12, -12), (0, 0.5), anchor_max=(1, 1)),
                     {"type": "UIImage", "color": "#57e070", "cornerRadius": 22,
                      "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False}])]),
            caption("Loading", "LOADING...", (0.5, 0.5), (0, 510), (700, 80), 52),
        ])
    loader = node("SceneLoader", components=[
        {"type": "SceneLoader", "loadingSlider": BAR + "/Fill", "nextScene": "Game"}])
    write("scenes/Loading.json", {
        "comment": "The first scene: a fill bar while the game scene's templates are prepared.",
        "objects": [canvas, loader]})
