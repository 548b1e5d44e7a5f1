"""The touch playground scene (skytether --scene Playground): a ball that follows the finger
round its indicator, a turntable turned by sideways finger travel, a crate driven by the
on-screen joystick in the lower part of the screen, and the last swipe on a label.
"""

from common import image, node, rect, stretch, text, write

P = "Canvas"


def _mesh(kind, color, **shape):
    return {"type": "MeshRenderer", "shape": dict(kind=kind, **shape), "color": color}


def write_scene():
    ground = node("Ground", position=[0, -0.5, 2], components=[
        _mesh("cylinder", "#6cc24a", radius=9, height=1, segments=28)],
        children=[node("Rock", position=[0, -3, 0], rotation=[180, 0, 0], components=[
            _mesh("cone", "#8a7d70", radius=8.5, height=5, segments=9, faceted=True)])])
    holder = node("HolderPlayer", position=[-3, 0, 0], children=[
        node("Ball", position=[0, 0.6, 0], components=[
            _mesh("sphere", "#3b7be8", radius=0.6),
            {"type": "ControllerFollowFinger", "rangeType": "ROUND", "movementType": "Both",
             "moveStepUnit": [8, 8], "indicatorChild": "HolderPlayer/Indicator"}],
            children=[node("Nose", position=[0, 0, 0.6], components=[
                _mesh("sphere", "#f4f6fb", radius=0.2)])]),
        node("Indicator", position=[0, 0.3, 2], scale=[0.4, 0.4, 0.4], components=[
            _mesh("sphere", "#e8553f", radius=0.5)]),
    ])
    turntable = node("Turntable", position=[2.8, 0.2, 3], components=[
        _mesh("cylinder", "#a8713f", radius=1.6, height=0.3, segments=20)],
        children=[node("Plank", position=[0, 0.3, 0], components=[
            _mesh("roundedBox", "#ffc21f", size=[3.4, 0.3, 0.5], cornerRadius=0.1)])])
    handle = node("TurnHandle", components=[
        {"type": "ControllerFollowFingerRotate", "center": "Turntable", "rotateType": "RotateX",
         "radius": 1, "speedRotate": 0.5}])
    crate = node("Crate", position=[0, 0.5, 6], components=[
        _mesh("roundedBox", "#f08a3c", size=[1, 1, 1], cornerRadius=0.12),
        {"type": "ControllerJoystickSmooth", "controllerDirection": "Both", "moveSpeed": 4,
         "rotateSpeed": 8, "range": 5}])
    joystick = node("Joystick", components=[
        rect((0, 1), (0, 0), (0, 760), (0.5, 1), anchor_max=(1, 1)),
        dict(image("#ffffff08", 0), raycastTarget=True),
        {"type": "DynamicJoystick", "background": P + "/Joystick/Ring",
         "handle": P + "/Joystick/Ring/Knob", "handleRange": 110}],
        children=[node("Ring", components=[rect((0.5, 0.5), (0, 0), (260, 260)),
                                           image("#1d234080", 130, False)],
                       children=[node("Knob", components=[
                           rect((0.5, 0.5), (0, 0), (120, 120)), image("#f4f6fbd0", 60, False)])])])
    canvas = node("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
        children=[
            node("Title", components=[rect((0.5, 0), (0, 150), (1000, 120)),
                                      text("TOUCH PLAYGROUND", 80)]),
            node("Swipe", components=[rect((0.5, 0), (0, 280), (1000, 100)),
                                      text("SWIPE ANYWHERE", 60, color="#ffe88a")]),
            joystick,
        ])
    managers = node("GameManager", components=[
        {"type": "GameManager"},
        {"type": "TouchPlayground", "swipeText": P + "/Swipe"}])
    swipes = node("Swipes", components=[{"type": "SwipeDetector", "minDistanceForSwipe": 60},
                                        {"type": "SwipeLogger"}])
    camera = node("Main Camera", tag="MainCamera", position=[0, 15, -11], rotation=[52, 0, 0],
                  components=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 200}])
    write("scenes/Playground.json", {
        "comment": "Free-form touch controllers to try by hand: follow-finger ball, turntable, "
                   "joystick crate and swipes.",
        "objects": [managers, camera, ground, holder, turntable, handle, crate, swipes, canvas]})
