"""Writes the scene files of assets/scenes that are made from the modules of this folder.

    python3 tools/scenes/make_scenes.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import boost_timers  # noqa: E402
import build_menu  # noqa: E402
import camera  # noqa: E402
import cars  # noqa: E402
import game_manager  # noqa: E402
import hud  # noqa: E402
import loading  # noqa: E402
import localization  # noqa: E402
import offers  # noqa: E402
import screens  # noqa: E402
import shop  # noqa: E402
import single_pump  # noqa: E402
import splash  # noqa: E402
import tutorial  # noqa: E402
import welcome  # noqa: E402
import world  # noqa: E402
from scenelib import write_scene  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def main_field():
    scene = camera.objects() + world.objects()
    scene += hud.objects()
    scene += build_menu.objects(game_manager.PUMPS_BUILD_PRICES, game_manager.BUILDINGS_BUILD_PRICES,
                                game_manager.PUMPS_PROFITS, game_manager.BUILDINGS_PROFITS)
    scene += screens.objects()
    scene += shop.objects()
    scene += welcome.objects()
    scene += offers.objects()
    scene += tutorial.objects()
    boost_timers.place(scene)
    localization.place(scene)
    offers.place(scene)
    # The switches come last: they refer to every canvas and bind the HUD's buttons.
    screens.place(scene)
    # The tutorial's steps join the switches' bindings of the controls it leads to.
    tutorial.place(scene)
    # After every canvas: it collects the translated labels of them all.
    scene += localization.objects(scene)
    # The game manager comes first: it refers to the others by their paths.
    return game_manager.objects(scene) + scene


def main():
    write_scene(os.path.join(ASSETS, "scenes", "MainField.json"), main_field())
    cars.write(os.path.join(ASSETS, "prefabs"))
    # The scenes before the game, in the order the app opens them, and the single-pump scene.
    write_scene(os.path.join(ASSETS, "scenes", "Splash.json"), splash.objects())
    write_scene(os.path.join(ASSETS, "scenes", "LoadingScene.json"), loading.objects())
    write_scene(os.path.join(ASSETS, "scenes", "SinglePump.json"), single_pump.objects())
    single_pump.write(ASSETS)


if __name__ == "__main__":
    main()
