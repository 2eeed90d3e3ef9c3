#!/usr/bin/python3
"""The pictures of the README's run command (scripts/run-lobby.sh without a
display) against a test portal whose login servers answer late: each
picture waits for what it shows, and a state that never comes is named and
leaves no picture. What the lobby showed is judged by when the portal
answered, not by pixels.

    run_lobby_pictures.py TOP_FOLDER WINDOWS_BUILD_FOLDER

Runs under the Wine environment of scripts/wine-env.sh.
"""

import os
import subprocess
import sys
import unittest

TOP, BUILD = (os.path.abspath(path) for path in sys.argv[1:3])
sys.path.insert(0, os.path.join(TOP, "tests", "portal"))

from lobby_portal import LobbyPortal  # noqa: E402
from peer_keeper import output_of_kept  # noqa: E402

LOBBY = os.path.join(BUILD, "installed-lobby")
PICTURES = [os.path.join(LOBBY, "pictures", name) for name in ("lobby-maximised.bmp", "lobby-1024x768.bmp")]


def run_pictures(login_delay, wait_seconds):
    """The run command's pictures against a portal whose logins answer after
    the delay: its exit status and output, the pictures' modification times
    (None for a missing one) and when the lobby's login request came."""
    with LobbyPortal(LOBBY, login_delay=login_delay) as portal:
        environment = dict(portal.environment(), LUMO_WIN_BUILD=BUILD, LUMO_PICTURE_WAIT_SECONDS=str(wait_seconds))
        status, output = run_session(environment, wait_seconds * 2 + 120)
        request = os.path.join(portal.state, "login-player.txt")
        asked = os.path.getmtime(request) if os.path.exists(request) else None
    taken = [os.path.getmtime(path) if os.path.exists(path) else None for path in PICTURES]
    return status, output, taken, asked


def run_session(environment, seconds):
    """The run command's session, kept (tests/portal/peer_keeper.py): it, the
    lobby and whatever else it started end with this runner, whatever ends
    the runner. Its exit status (None when it ran longer than the seconds)
    and output."""
    status, output = output_of_kept([os.path.join(TOP, "scripts", "run-lobby.sh"), "--session"], seconds,
                                    env=environment, stderr=subprocess.STDOUT)
    return status, output.decode("utf-8", "replace")


class RunLobbyPictures(unittest.TestCase):
    def test_the_pictures_wait_for_a_slow_login(self):
        delay = 8  # well past the lobby's first paint
        status, output, taken, asked = run_pictures(delay, wait_seconds=180)
        self.assertEqual(0, status, output)
        self.assertIsNotNone(asked, "the lobby never asked to log in")
        for path, time in zip(PICTURES, taken):
            self.assertIsNotNone(time, "%s is missing\n%s" % (path, output))
            self.assertGreaterEqual(time, asked + delay, "%s was taken before the login's answer" % path)

    def test_a_state_that_never_comes_is_named_and_leaves_no_picture(self):
        status, output, taken, _ = run_pictures(login_delay=60, wait_seconds=5)
        self.assertNotEqual(0, status, output)
        self.assertRegex(output, "run-lobby: within 5 s the lobby never showed [^\n]+; no picture taken")
        self.assertEqual([None, None], taken, output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
