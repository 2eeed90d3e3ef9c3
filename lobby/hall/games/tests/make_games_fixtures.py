#!/usr/bin/env python3
"""Writes the skins of the hall game tests into a folder: the toolkit's
test skin (skin/dlgbk.xml with its bitmaps) and a scene skin beside it
(skin/SceneSkin.xml) that adds the second push-button unit (35) the game
download's Cancel button takes."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "tests"))

import make_skin_fixtures  # noqa: E402


def main():
    folder = sys.argv[1]
    sys.argv = [sys.argv[0], folder]
    make_skin_fixtures.main()
    # Units of one kind are read as one run of siblings: 35 goes after 4.
    button = make_skin_fixtures.control_unit(4, ["btn_n.bmp", "btn_h.bmp", "btn_p.bmp"], "按钮")
    scene = make_skin_fixtures.dialog_skin().replace(
        button, button + make_skin_fixtures.control_unit(35, ["btn_n.bmp", "btn_h.bmp", "btn_p.bmp"], "取消"))
    with open(os.path.join(folder, "skin", "SceneSkin.xml"), "wb") as out:
        out.write(scene.encode("gb2312"))


if __name__ == "__main__":
    main()
