#!/usr/bin/env python3
"""Runs a Windows test program inside a Wine virtual desktop of 1024 x 768,
where programs may set the display mode (the bare X display refuses it).
The desktop does not pass the program's exit code on, so the result is
read from the program's GoogleTest XML report.

The desktop runs in a prefix and wineserver of its own beside the shared
one (WINEPREFIX, with "-desktop" added): a virtual desktop that changed the
display mode leaves Wine's display devices changed for every later program
of its wineserver, which then see other screen sizes. The server is kept
(tests/portal/kept_wineserver.py): it and every program of the prefix end
with this runner, whatever ends the runner.

    run_in_desktop.py WINE PROGRAM.exe [ARGS...]
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "portal"))

from kept_wineserver import start_wineserver  # noqa: E402
from peer_keeper import start_kept, stop_kept, wait_kept  # noqa: E402

BOOT_SECONDS = 240
RUN_SECONDS = 240


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def desktop_environment():
    """The environment of the desktop's prefix; None outside a Wine
    environment of the tests, where the prefix would be the user's own."""
    shared = os.environ.get("WINEPREFIX")
    if not shared:
        return None
    return dict(os.environ, WINEPREFIX=shared.rstrip("/") + "-desktop")


def run_kept(command, env, seconds, **options):
    """The command's exit status; None when it ran longer than the seconds."""
    return wait_kept(start_kept(command, env=env, **options), seconds)


def main(wine, program, *args):
    report = os.path.abspath(os.path.splitext(os.path.basename(program))[0] + "-desktop.xml")
    if os.path.exists(report):
        os.remove(report)
    env = desktop_environment()
    if env is None:
        print("run_in_desktop: no WINEPREFIX; run it in the Wine environment of scripts/wine-env.sh")
        return 1
    os.makedirs(env["WINEPREFIX"], exist_ok=True)
    server = start_wineserver(env)
    try:
        run_kept([wine, "wineboot"], env, BOOT_SECONDS, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        command = [wine, "explorer", "/desktop=LumoFullScreen,1024x768", windows_path(program),
                   "--gtest_output=xml:" + windows_path(report), *args]
        if run_kept(command, env, RUN_SECONDS) is None:
            print("run_in_desktop: the program ran longer than %d s" % RUN_SECONDS)
    finally:
        stop_kept(server)  # every program of the prefix ends with it
    if not os.path.exists(report):
        print("no report from", program)
        return 1
    root = ElementTree.parse(report).getroot()
    failed = 0
    for case in root.iter("testcase"):
        failures = [f.get("message", "") for f in case.findall("failure")]
        print("%-8s %s.%s" % ("FAILED" if failures else "OK", case.get("classname"), case.get("name")))
        for message in failures:
            print(message)
        failed += bool(failures)
    tests = int(root.get("tests", "0"))
    print("%d tests, %d failed" % (tests, failed))
    return 1 if failed or tests == 0 or int(root.get("errors", "0")) else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
