"""The first scene the app opens: the game's name and logo on a canvas that FadeCanvas fades in, holds
and fades out before it loads "LoadingScene". The canvas starts invisible (alpha 0); the camera's
background is what shows before the fade in and after the fade out, the same colour as the loading
screen's, so that the change of scene does not flash."""
from scenelib import comp, obj, rect

BACKGROUND = "#14263d"
INK = "#fdf6e3"
AMBER = "#f5b841"


def camera():
    return obj("Main Camera", comp("Camera", orthographic=True, orthographicSize=5, background=BACKGROUND),
               tag="MainCamera", position=(0, 10, -10), rotation=(45, 0, 0))


def title(name, text, size, pos, box, color=INK, bold=True):
    return obj(name, rect(anchor=(0.5, 0.5), size=box, pos=pos),
               comp("Text", text=text, fontSize=size, color=color, alignment="center", bold=bold))


def logo_block(prefix_y=0, logo_size=300, title_size=64):
    """The logo with the name under it, centred on the screen and raised by `prefix_y` canvas units."""
    return [
        obj("Logo", rect(anchor=(0.5, 0.5), size=(logo_size, logo_size), pos=(0, prefix_y + logo_size * 0.35)),
            comp("Image", sprite="forecourt_logo", raycastTarget=False)),
        title("Title", "FORECOURT", title_size, (0, prefix_y - logo_size * 0.3), (500, title_size * 1.4)),
    ]


def objects():
    canvas = obj("SplashCanvas",
                 comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=0),
                 comp("CanvasGroup", alpha=0.0, interactable=False, blocksRaycasts=False),
                 comp("FadeCanvas", fadeDuration=1.0),
                 children=logo_block(40) + [
                     title("Tagline", "A petrol station of your own", 26, (0, -150), (500, 40), color=AMBER, bold=False),
                 ])
    return [camera(), canvas]
