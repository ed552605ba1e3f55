"""The camera the station is seen through."""
from scenelib import comp, obj

START_POSITION = (-17.95222, 16.8, 40.70101)
# About 49 degrees down, facing +x and -z: from a place's camera target the camera looks at its cloud.
ROTATION = (48.0, 140.0, 0.0)


def objects():
    return [obj("Main Camera",
                comp("Camera", orthographic=True, orthographicSize=12.0, background="#8cc084"),
                comp("CameraPan", startPosition=list(START_POSITION), endPosition=list(START_POSITION), panTime=20.0),
                tag="MainCamera", position=START_POSITION, rotation=ROTATION)]
