"""Writes the scene files of assets/scenes that are made from the modules of this folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import camera  # noqa: E402
import hud  # noqa: E402
import world  # noqa: E402
from scenelib import obj, write_scene  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def main_field():
    return [obj("GameManager")] + camera.objects() + world.objects() + hud.objects()


def main():
    write_scene(os.path.join(ASSETS, "scenes", "MainField.json"), main_field())


if __name__ == "__main__":
    main()
