"""The camera the station is seen through, and the components that drag, pinch and fly it."""
import math

from scenelib import comp, obj

START_POSITION = (-17.95222, 16.8, 40.70101)
# About 49 degrees down, facing +x and -z: from a place's camera target the camera looks at its cloud.
ROTATION = (48.0, 140.0, 0.0)
# The start view shows the road with the entrance, the four pump places and the cafe's below the HUD.
ORTHOGRAPHIC_SIZE = 32.0
REFERENCE_SCREEN = (540, 960)

# A drag should carry the ground with the pointer. Across the screen's width the camera sees
# 2 * size * width / height units; up the screen it sees 2 * size units of the tilted view, which is
# 2 * size / sin(pitch) units of ground, and a camera step along its own forward axis moves it only
# cos(pitch) of that step over the ground.
PITCH = math.radians(ROTATION[0])
ACROSS = 2 * ORTHOGRAPHIC_SIZE * REFERENCE_SCREEN[0] / REFERENCE_SCREEN[1]
UP = 2 * ORTHOGRAPHIC_SIZE / (math.sin(PITCH) * math.cos(PITCH))


def objects():
    return [obj("Main Camera",
                comp("Camera", orthographic=True, orthographicSize=ORTHOGRAPHIC_SIZE, background="#8cc084"),
                comp("CameraMoveByMouse", horizontalMoveSpeed=round(ACROSS, 4), moveSpeed=round(UP, 4)),
                comp("CameraMoveByTouch", horizontalMoveSpeed=round(ACROSS, 4), moveSpeed=round(UP, 4)),
                comp("CameraPan", startPosition=list(START_POSITION), endPosition=[-8.5, 16.8, 14.0], panTime=20.0),
                # A tap on a place opens the construction menu at its row.
                comp("PlaceTap"),
                tag="MainCamera", position=START_POSITION, rotation=ROTATION)]
