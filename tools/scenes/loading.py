"""The loading screen: the logo, a spinner that turns while the screen waits and while the game scene
loads in the background, a fill bar, and a message that is shown in their place only when the game
scene cannot be loaded."""
from scenelib import comp, obj, rect
import splash

TARGET = "MainField"


def objects():
    spinner = obj("Spinner", rect(anchor=(0.5, 0.5), size=(88, 88), pos=(0, -150)),
                  comp("Image", sprite="spinner", color=splash.AMBER, raycastTarget=False))
    label = obj("LoadingText", rect(anchor=(0.5, 0.5), size=(400, 40), pos=(0, -228)),
                comp("Text", text="Loading", fontSize=26, color=splash.INK, alignment="center"))
    bar = obj("ProgressBar", rect(anchor=(0.5, 0.5), size=(320, 14), pos=(0, -272)),
              comp("Image", color="#2b4262", cornerRadius=7, raycastTarget=False),
              comp("ProgressBar", fillImage="LoadingCanvas/ProgressBar/Fill"),
              children=[obj("Fill", rect(anchor=(0, 0), anchor_max=(1, 1), size=(0, 0)),
                            comp("Image", color=splash.AMBER, cornerRadius=7, fillMethod="horizontal",
                                 fillAmount=0.0, raycastTarget=False))])
    # Over the spinner, its label and the bar when it is shown: the message has the screen to itself.
    error = obj("ErrorText", rect(anchor=(0.5, 0.5), size=(480, 260), pos=(0, -240)),
                comp("Image", color=splash.BACKGROUND, raycastTarget=False),
                comp("Text", text="", fontSize=22, color="#ff8a80", alignment="center"),
                active=False)
    canvas = obj("LoadingCanvas", comp("Canvas", referenceResolution=[540, 960], match=0.5, sortingOrder=0),
                 children=splash.logo_block(150, logo_size=220, title_size=52) + [spinner, label, bar, error])
    manager = obj("LoadingScreenManager",
                  comp("LoadingScreenManager", progressBar="LoadingCanvas/Spinner", targetScene=TARGET,
                       rotationSpeed=100.0, logoDuration=3.0, errorText="LoadingCanvas/ErrorText"))
    return [splash.camera(), canvas, manager]
