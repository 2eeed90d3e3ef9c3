#!/usr/bin/env python3
"""What a runner of the tests, or the Wine environment's start, started
ends when it is killed: each row starts one with a long command, waits
until the command runs, kills the starter alone with SIGKILL and waits for
every process it started to end, its keepers and a Wine prefix's server
and programs included.

    starters_end_test.py BUILD_FOLDER

What a starter started is found by a mark in its environment, which every
process it starts inherits (under Wine the Windows programs and the
server too). The Wine rows run in a Wine prefix and on a display of their
own, in a folder of the build's that is kept between runs: only the first
run boots their prefixes.
"""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

from peer_keeper import children, start_kept, stop_kept

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.abspath(os.path.join(HERE, "..", ".."))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
MARK = "LUMO_STARTER_MARK"
WAIT_SECONDS = 30
# A first run boots a Wine prefix before the command runs.
START_SECONDS = 400

# The long command: a process of its own beside it, then the word that it
# runs (its first argument names the file), then a wait.
LONG_COMMAND = """#!/bin/sh
sleep 600 &
: > "$1"
sleep 601
"""


def marked(mark):
    """The running processes whose environment holds the mark: pid and arguments."""
    needle = ("%s=%s" % (MARK, mark)).encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if needle not in environ.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                found[int(entry)] = cmdline.read().decode(errors="replace").rstrip("\0").split("\0")
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            continue
    return found


def program_name(arguments):
    """The file name of the program, in lower case (a Windows program's
    first argument is a Windows path)."""
    return arguments[0].replace("\\", "/").rsplit("/", 1)[-1].lower()


def command_lines(processes):
    return sorted(" ".join(arguments) for arguments in processes.values())


def wait_for(condition, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %s" % (seconds, what))
        time.sleep(0.05)


def write_script(path, text):
    with open(path, "w") as script:
        script.write(text)
    os.chmod(path, 0o755)
    return path


def wine_place():
    """The Wine rows' folder, laid out as the Windows build the Wine
    environment starts in."""
    place = os.path.join(BUILD, "tests", "portal", "starters")
    tools = os.path.join(place, "tests", "tools")
    os.makedirs(tools, exist_ok=True)
    fonts = os.path.join(tools, "WineFontSubstitutes.exe")
    if not os.path.exists(fonts):
        os.symlink(os.path.join(BUILD, "tests", "tools", "WineFontSubstitutes.exe"), fonts)
    return place


@contextlib.contextmanager
def private_display():
    """An X display of the row's own (none of the window tests beside it sees
    the row's desktop); its DISPLAY value."""
    reading, writing = os.pipe()
    display = start_kept(["Xvfb", "-displayfd", str(writing), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                         pass_fds=(writing,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    try:
        with os.fdopen(reading) as number:
            yield ":" + number.readline().strip()
    finally:
        stop_kept(display)


# Each row: what is started, given a scratch folder and the file the long
# command writes once it runs. It returns the starter's command, its
# environment and whether, given the mark, the command runs.

def command_runner(folder, ready, stack):
    command = [sys.executable, os.path.join(HERE, "with_web_base.py"), "--root", folder, "--",
               os.path.join(folder, "long.sh"), ready]
    return command, dict(os.environ), lambda mark: os.path.exists(ready)


def twin_game(folder, ready, stack):
    command = [sys.executable, os.path.join(TOP, "public", "Engine", "tests", "run_twin_game.py"),
               os.path.join(folder, "long.sh"), ready, os.path.join(folder, "expected.txt")]
    return command, dict(os.environ), lambda mark: os.path.exists(ready)


def lobby_pictures(folder, ready, stack):
    """The run command's session is the long command, in a top folder of the
    row's own beside the real tests; the lobby folder is the row's, and a
    stand-in Wine writes no registry of a prefix another test uses."""
    top = os.path.join(folder, "top")
    os.makedirs(os.path.join(top, "scripts"))
    os.symlink(os.path.join(TOP, "tests"), os.path.join(top, "tests"))
    write_script(os.path.join(top, "scripts", "run-lobby.sh"),
                 '#!/bin/sh\nexec "%s" "%s"\n' % (os.path.join(folder, "long.sh"), ready))
    build = os.path.join(folder, "build")
    os.makedirs(os.path.join(build, "installed-lobby"))
    tools = os.path.join(folder, "bin")
    os.makedirs(tools)
    write_script(os.path.join(tools, "wine64"), "#!/bin/sh\nexit 0\n")
    command = [sys.executable, os.path.join(TOP, "lobby", "hall", "tests", "run_lobby_pictures.py"), top, build]
    environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    return command, environment, lambda mark: os.path.exists(ready)


def desktop(folder, ready, stack):
    """The desktop's program is Notepad of the desktop's own prefix, which
    waits for the user: the file the report's option names is missing."""
    place = wine_place()
    prefix = os.path.join(place, "wineprefix")
    notepad = os.path.join(prefix + "-desktop", "drive_c", "windows", "system32", "notepad.exe")
    command = [sys.executable, os.path.join(TOP, "public", "Engine", "tests", "run_in_desktop.py"),
               shutil.which("wine64"), notepad]
    environment = dict(os.environ, WINEPREFIX=prefix, DISPLAY=stack.enter_context(private_display()))

    def running(mark):
        programs = {program_name(arguments) for arguments in marked(mark).values()}
        return "notepad.exe" in programs and any(name.startswith("wineserver") for name in programs)
    return command, environment, running


def wine_environment(folder, ready, stack):
    """A shell that starts the Wine environment and waits, on a pipe that
    nobody writes to (a program it waited for would outlive it): its
    display, its server and what the server's start started end with it."""
    pipe = os.path.join(folder, "never")
    os.mkfifo(pipe)
    script = 'source "$0/scripts/wine-env.sh" && wine_env_start "$1" && : > "$2" && read -r line <>"$3"'
    command = ["bash", "-c", script, TOP, wine_place(), ready, pipe]
    return command, dict(os.environ), lambda mark: os.path.exists(ready)


STARTERS = [
    ("a command runner (with_web_base.py)", command_runner),
    ("run_twin_game.py", twin_game),
    ("run_lobby_pictures.py", lobby_pictures),
    ("run_in_desktop.py", desktop),
    ("the Wine environment of wine-env.sh", wine_environment),
]


class StartersEnd(unittest.TestCase):
    def test_what_a_killed_starter_started_ends(self):
        for name, row in STARTERS:
            with self.subTest(name), contextlib.ExitStack() as stack:
                folder = tempfile.mkdtemp(prefix="starter-row-")
                stack.callback(shutil.rmtree, folder, ignore_errors=True)
                write_script(os.path.join(folder, "long.sh"), LONG_COMMAND)
                mark = uuid.uuid4().hex
                ready = os.path.join(folder, "ready")
                command, environment, running = row(folder, ready, stack)
                environment[MARK] = mark
                stack.callback(self.end_leftovers, mark)
                # Kept itself, so that a row killed or stuck leaves nothing running.
                keeper = start_kept(command, env=environment, cwd=folder,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                stack.callback(stop_kept, keeper)
                wait_for(lambda: running(mark) or keeper.poll() is not None, "the long command", START_SECONDS)
                self.assertIsNone(keeper.poll(), "the starter ended before its command ran")
                started = marked(mark)
                starter, = children(keeper.pid)
                os.kill(starter, signal.SIGKILL)
                keeper.wait(timeout=WAIT_SECONDS)
                try:
                    wait_for(lambda: not marked(mark), "every process the starter started to end")
                except AssertionError as failure:
                    raise AssertionError("%s; started: %s; running: %s"
                                         % (failure, command_lines(started), command_lines(marked(mark))))

    @staticmethod
    def end_leftovers(mark):
        """Kills what a failed row left running, so that it leaves the machine as it found it."""
        for pid in marked(mark):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
