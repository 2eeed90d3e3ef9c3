#!/usr/bin/env python3
"""Runs one program for a runner of the tests and ends it with that runner.

    peer_keeper.py [--shm-name NAME] -- COMMAND...

A runner starts its peers and its command through start_kept(): the keeper
sits between, in a session of its own, and reads its standard input, which
the runner holds open and never writes to. When the runner ends, however it
ends (a timeout's SIGKILL included), the input closes and the keeper stops
the program: SIGTERM, then SIGKILL after STOP_SECONDS. SIGTERM to the
keeper (stop_kept) does the same. The program gets SIGKILL when the keeper
itself is killed.

A program killed while it starts may leave its POSIX shared-memory
segments behind (Squid does). With --shm-name, once the program has ended
by whatever cause, the keeper removes the segments of that service name
(NAME-*), and only those. The keeper's exit status is the program's (128
plus the signal when a signal ended it).
"""

import argparse
import ctypes
import os
import signal
import subprocess
import sys
import threading

KEEPER = os.path.abspath(__file__)
SHM_FOLDER = "/dev/shm"
STOP_SECONDS = 5
PR_SET_PDEATHSIG = 1


def start_kept(command, shm_name=None, **options):
    """Popen of the keeper running the command. Its stdin is the keeper's
    line to this process, which closes when this process ends (or drops the
    Popen); the command's own input is empty."""
    own = ["--shm-name", check_service_name(shm_name)] if shm_name else []
    return subprocess.Popen([sys.executable, KEEPER, *own, "--", *command], stdin=subprocess.PIPE,
                            start_new_session=True, **options)


def stop_kept(keeper):
    """Stops the kept program and waits for its keeper, which has then
    removed what the program left."""
    if keeper.poll() is None:
        keeper.terminate()
        try:
            keeper.wait(timeout=STOP_SECONDS + 5)
        except subprocess.TimeoutExpired:
            keeper.kill()  # the program gets SIGKILL with it
            keeper.wait()
    if keeper.stdin:
        keeper.stdin.close()


def check_service_name(name):
    """A service name is letters and digits: nothing else, so that its
    segments' prefix NAME- cannot match another's."""
    if not (name and name.isascii() and name.isalnum()):
        raise ValueError("not a service name: %r" % (name,))
    return name


def remove_shm_segments(name):
    """Removes the shared-memory segments of the service name; the names it
    removed."""
    prefix = check_service_name(name) + "-"
    removed = []
    for entry in os.listdir(SHM_FOLDER):
        if entry.startswith(prefix):
            try:
                os.unlink(os.path.join(SHM_FOLDER, entry))
                removed.append(entry)
            except FileNotFoundError:
                pass
    return removed


def end_with_keeper(keeper_pid):
    """In the program's process before it runs: SIGKILL when the keeper ends,
    and no start at all when it ended already."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() != keeper_pid:
        os._exit(1)


class Stopper:
    """Stops the program once, asked by the input's watcher or by SIGTERM,
    which may come before the program has started."""

    def __init__(self):
        # Reentrant: the SIGTERM handler runs on the main thread, maybe
        # inside attach().
        self.lock = threading.RLock()
        self.program = None
        self.asked = False

    def attach(self, program):
        with self.lock:
            self.program = program
            asked = self.asked
        if asked:
            self._end(program)

    def stop(self):
        with self.lock:
            if self.asked:
                return
            self.asked = True
            program = self.program
        if program:
            self._end(program)

    @staticmethod
    def _end(program):
        program.terminate()
        last = threading.Timer(STOP_SECONDS, program.kill)
        last.daemon = True
        last.start()


def watch_line(stopper):
    """Stops the program when the runner's line closes. The descriptor is read
    bare: a buffered reader's lock, held by this thread, would stop the
    keeper's exit."""
    while os.read(sys.stdin.fileno(), 4096):
        pass
    stopper.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shm-name", type=check_service_name)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    stopper = Stopper()
    signal.signal(signal.SIGTERM, lambda number, frame: stopper.stop())
    keeper = os.getpid()
    # The keeper forks before it starts a thread, so the hook runs in a
    # child that copied no lock another thread held.
    program = subprocess.Popen(command, stdin=subprocess.DEVNULL, preexec_fn=lambda: end_with_keeper(keeper))
    threading.Thread(target=watch_line, args=(stopper,), daemon=True).start()
    stopper.attach(program)
    status = program.wait()
    if args.shm_name:
        remove_shm_segments(args.shm_name)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
