#!/usr/bin/env python3
"""Runs one program for a runner of the tests and ends it with that runner.

    peer_keeper.py [--shm-name NAME] [--watch PID] [--stop-with COMMAND] [--pass-fd FD]... -- COMMAND...

A runner starts its peers and its command through start_kept(): the keeper
sits between, in a session of its own, and reads its standard input, which
the runner holds open and never writes to. When the runner ends, however it
ends (a timeout's SIGKILL included), the input closes and the keeper stops
the program. A shell cannot hold a line for the keeper alone (every program
it starts inherits its descriptors): with --watch the keeper stops the
program when the process PID ends instead, and leaves its input alone.
SIGTERM to the keeper (stop_kept) stops the program too, and so does
SIGINT, unless the keeper was started with it ignored: a keeper that a
script runs in the foreground stops its program when the user presses
Ctrl+C, though the program runs in a process group of its own.

The program runs in a process group of its own, which the processes it
starts join (under Wine the programs it starts too, though their parent is
gone). Stopping sends SIGTERM to the whole group, or runs the --stop-with
command (with the program's environment) where the program is asked to end
another way; whatever of the group is left after STOP_SECONDS gets SIGKILL.
The program gets SIGKILL when the keeper itself is killed.

A program killed while it starts may leave its POSIX shared-memory
segments behind (Squid does). With --shm-name, once the program has ended
by whatever cause, the keeper removes the segments of that service name
(NAME-*), and only those. The keeper's exit status is the program's (128
plus the signal when a signal ended it).
"""

import argparse
import ctypes
import os
import select
import shlex
import signal
import subprocess
import sys
import threading
import time

KEEPER = os.path.abspath(__file__)
SHM_FOLDER = "/dev/shm"
STOP_SECONDS = 5
PR_SET_PDEATHSIG = 1


def start_kept(command, shm_name=None, watch=None, stop_with=None, pass_fds=(), **options):
    """Popen of the keeper running the command. Its stdin is the keeper's
    line to this process, which closes when this process ends (or drops the
    Popen); with watch the keeper ends the program when that process ends
    instead. The command's own input is empty; pass_fds reach the command."""
    own = ["--shm-name", check_service_name(shm_name)] if shm_name else []
    if watch:
        own += ["--watch", str(watch)]
        options.setdefault("stdin", subprocess.DEVNULL)
    if stop_with:
        own += ["--stop-with", shlex.join(stop_with)]
    for descriptor in pass_fds:
        own += ["--pass-fd", str(descriptor)]
    options.setdefault("stdin", subprocess.PIPE)
    return subprocess.Popen([sys.executable, KEEPER, *own, "--", *command], start_new_session=True,
                            pass_fds=pass_fds, **options)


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


def wait_kept(keeper, timeout):
    """The kept program's exit status; None when it ran longer than the
    timeout, and was stopped."""
    try:
        return keeper.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        stop_kept(keeper)
        return None


def output_of_kept(command, timeout, **options):
    """Runs the command kept and reads what it prints: its exit status (None
    when it ran longer than the timeout, and was stopped) and its output."""
    program = start_kept(command, stdout=subprocess.PIPE, **options)
    output = []
    reader = threading.Thread(target=lambda: output.extend(iter(lambda: program.stdout.read1(65536), b"")),
                              daemon=True)
    reader.start()
    status = wait_kept(program, timeout)
    # A process the command left behind may hold its output: not waited for long.
    reader.join(timeout=5)
    stop_kept(program)
    return status, b"".join(output)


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


def group_running(group):
    """Whether a process of the group runs still; one that has ended and
    waits for its parent to collect it does not."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except (FileNotFoundError, ProcessLookupError):
                continue
            if int(fields[2]) == group and fields[0] != "Z":
                return True
    return False


def children(pid):
    """The process's children."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as listed:
            return [int(child) for child in listed.read().split()]
    except FileNotFoundError:
        return []


def signal_group(group, number):
    try:
        os.killpg(group, number)
    except ProcessLookupError:
        pass


class Stopper:
    """Stops the program and its group once, asked by the watcher or by a
    signal, which may come before the program has started."""

    def __init__(self, stop_with):
        # Reentrant: the signal handlers run on the main thread, maybe
        # inside attach().
        self.lock = threading.RLock()
        self.stop_with = stop_with
        self.program = None
        self.asked = False
        self.deadline = None  # of the group, once asked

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
            self.deadline = time.monotonic() + STOP_SECONDS
            program = self.program
        if program:
            self._end(program)

    def _end(self, program):
        if self.stop_with:
            threading.Thread(target=self._run_stop_command, daemon=True).start()
        else:
            signal_group(program.pid, signal.SIGTERM)
        last = threading.Timer(STOP_SECONDS, signal_group, args=(program.pid, signal.SIGKILL))
        last.daemon = True
        last.start()

    def _run_stop_command(self):
        try:
            subprocess.run(self.stop_with, stdin=subprocess.DEVNULL, timeout=STOP_SECONDS)
        except (OSError, subprocess.TimeoutExpired):
            pass  # the group gets SIGKILL at the deadline

    def finish(self, group):
        """After the program's end, when it was stopped: what of its group
        outlives it ends by the deadline."""
        with self.lock:
            if not self.asked:
                return
        while group_running(group) and time.monotonic() < self.deadline:
            time.sleep(0.05)
        signal_group(group, signal.SIGKILL)


def watch_line(stopper):
    """Stops the program when the runner's line closes. The descriptor is read
    bare: a buffered reader's lock, held by this thread, would stop the
    keeper's exit."""
    while os.read(sys.stdin.fileno(), 4096):
        pass
    stopper.stop()


def watch_process(watched, stopper):
    """Stops the program when the watched process ends."""
    select.select([watched], [], [])
    stopper.stop()


def open_watched(pid):
    """A descriptor that becomes readable when the process ends; None when it
    has ended already. The starter names a process that waits for the
    keeper's start (itself or its caller), so the number is not yet free
    for another process."""
    try:
        watched = os.pidfd_open(pid)
    except ProcessLookupError:
        return None
    if select.select([watched], [], [], 0)[0]:
        os.close(watched)
        return None
    return watched


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shm-name", type=check_service_name)
    parser.add_argument("--watch", type=int, help="stop the program when this process ends")
    parser.add_argument("--stop-with", type=shlex.split, help="the command that asks the program to end")
    parser.add_argument("--pass-fd", type=int, action="append", default=[], help="a descriptor the program gets")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    stopper = Stopper(args.stop_with)
    signal.signal(signal.SIGTERM, lambda number, frame: stopper.stop())
    if signal.getsignal(signal.SIGINT) is not signal.SIG_IGN:
        signal.signal(signal.SIGINT, lambda number, frame: stopper.stop())
    watched = open_watched(args.watch) if args.watch else None
    if args.watch and watched is None:
        return 1  # its starter has ended already
    keeper = os.getpid()
    # The keeper forks before it starts a thread, so the hook runs in a
    # child that copied no lock another thread held.
    program = subprocess.Popen(command, stdin=subprocess.DEVNULL, pass_fds=args.pass_fd, process_group=0,
                               preexec_fn=lambda: end_with_keeper(keeper))
    if watched is None:
        threading.Thread(target=watch_line, args=(stopper,), daemon=True).start()
    else:
        threading.Thread(target=watch_process, args=(watched, stopper), daemon=True).start()
    stopper.attach(program)
    status = program.wait()
    stopper.finish(program.pid)
    if args.shm_name:
        remove_shm_segments(args.shm_name)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
