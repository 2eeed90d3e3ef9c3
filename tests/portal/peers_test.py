#!/usr/bin/env python3
"""The network peers of with_net_peers.py beside other copies of the same
programs: they start beside another Squid of the machine, take no name of
the machine's (a pid file in /run, shared memory under another's name) and
leave nothing behind, whatever is killed.

Each row runs in a mount namespace of this test's own, on fresh /dev/shm,
/run and /tmp folders: what a row plants is seen by no test beside it, and
goes with the row. Not run (77) where no namespace can be made.
"""

import base64
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from beside_other_squid import STALE_SEGMENT, MachineSquid, plant_stale_segment
from peer_keeper import output_of_kept, start_kept, stop_kept
from private_mounts import enter_mount_namespace, fresh_folders
from proxies import PROXY_PASSWORD, PROXY_USER, Squid

HERE = os.path.dirname(os.path.abspath(__file__))
WITH_NET_PEERS = os.path.join(HERE, "with_net_peers.py")
PLACES = ["/dev/shm", "/run", "/tmp"]
WAIT_SECONDS = 30
RUN_SECONDS = 120

# Run by with_net_peers.py while its peers serve: a tunnel through Squid to
# the room server, and what the shared places hold meanwhile.
TUNNEL_PROBE = r"""
import json, os, socket
port = os.environ["LUMO_ROOM_PORT"]
with socket.create_connection(("127.0.0.1", int(os.environ["LUMO_SQUID_PORT"])), timeout=10) as proxy:
    proxy.sendall(("CONNECT 127.0.0.1:%s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nProxy-Authorization: Basic %s\r\n\r\n"
                   % (port, port, os.environ["PROBE_AUTH"])).encode())
    answer = proxy.recv(4096).split(b"\r\n")[0].decode()
print(json.dumps({"answer": answer, "shm": os.listdir("/dev/shm"), "run": os.listdir("/run")}))
"""

# Run by with_net_peers.py: tells that the peers serve, then waits.
READY_PROBE = "import sys, time; open(sys.argv[1], 'w').close(); time.sleep(600)"


def run_kept(command, environment):
    """The command's exit status (None when it ran longer than RUN_SECONDS and
    was stopped) and output."""
    status, output = output_of_kept(command, RUN_SECONDS, env=environment, stderr=subprocess.STDOUT)
    return status, output.decode(errors="replace")


def listing(folder):
    return sorted(os.listdir(folder))


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %s" % (WAIT_SECONDS, what))
        time.sleep(0.05)


def process_start(pid):
    """The process's start time, or None when it has ended (a zombie has)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except FileNotFoundError:
        return None
    return None if fields[0] == "Z" else fields[19]


def parents():
    """Each process's parent."""
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    found[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (FileNotFoundError, ProcessLookupError):
                pass
    return found


def process_tree(root):
    """The process and its descendants, each with its start time."""
    parent_of = parents()
    tree, level = [], [root]
    while level:
        tree += level
        level = [pid for pid, parent in parent_of.items() if parent in level]
    return {pid: process_start(pid) for pid in tree}


def still_running(tree):
    return [pid for pid, start in tree.items() if start is not None and process_start(pid) == start]


def end_leftovers(tree):
    """Kills what a failed row left running, so that it leaves the machine as it found it."""
    for pid in still_running(tree):
        os.kill(pid, signal.SIGKILL)


def plant_stale(folder):
    plant_stale_segment()
    return None


def run_machine_squid(folder):
    return MachineSquid(folder).start()


# (what else is on the machine, how it is made there)
OTHER_SQUIDS = [
    ("the stale segment of a root Squid killed while it started", plant_stale),
    ("a Squid under the default name, run by the machine's user proxy", run_machine_squid),
]


class PeersBesideOtherSquid(unittest.TestCase):
    def test_the_peers_start_beside_another_squid_and_leave_the_places_as_they_were(self):
        for what, make_other in OTHER_SQUIDS:
            with self.subTest(what), fresh_folders(PLACES):
                folder = tempfile.mkdtemp(prefix="other-squid-")
                other = make_other(folder)
                try:
                    before = {place: listing(place) for place in PLACES}
                    auth = base64.b64encode(("%s:%s" % (PROXY_USER, PROXY_PASSWORD)).encode()).decode()
                    probe = [sys.executable, "-c", TUNNEL_PROBE]
                    status, output = run_kept([sys.executable, WITH_NET_PEERS, "--", *probe],
                                              dict(os.environ, PROBE_AUTH=auth))
                    self.assertEqual(0, status, output)
                    seen = json.loads(output.strip().splitlines()[-1])
                    self.assertIn(" 200 ", seen["answer"])
                    # Squid's segments carry a service name of its own.
                    new_segments = sorted(set(seen["shm"]) - set(before["/dev/shm"]))
                    names = {segment.split("-", 1)[0] for segment in new_segments}
                    self.assertEqual(1, len(names), new_segments)
                    self.assertNotEqual({"squid"}, names)
                    self.assertEqual(before["/run"], sorted(seen["run"]))
                    self.assertEqual(before, {place: listing(place) for place in PLACES})
                    if other:
                        self.assertIsNone(other.process.poll(), "the machine's Squid ended")
                finally:
                    if other:
                        other.stop()

    def test_nothing_is_left_whatever_ends(self):
        for what, end in (("Squid killed as soon as it has its segments", self.kill_squid_at_start),
                          ("the runner killed while its peers serve", self.kill_runner)):
            with self.subTest(what), fresh_folders(PLACES):
                plant_stale_segment()
                before = {place: listing(place) for place in ("/dev/shm", "/run")}
                end()
                self.assertEqual(before, {place: listing(place) for place in ("/dev/shm", "/run")})
                self.assertTrue(os.path.exists(STALE_SEGMENT))

    def kill_squid_at_start(self):
        folder = tempfile.mkdtemp()
        os.chmod(folder, 0o755)
        squid = Squid(folder)
        # Another run's Squid, whose service name begins with this one's.
        neighbour = os.path.join("/dev/shm", squid.shm_name + "0-cf__metadata.shm")
        open(neighbour, "w").close()
        tree = {}
        starting = threading.Thread(target=lambda: self.start_or_fail(squid))
        starting.start()
        try:
            own = lambda: [name for name in os.listdir("/dev/shm") if name.startswith(squid.shm_name + "-")]
            wait_for(lambda: squid.process and own(), "Squid's segments")
            keeper = squid.process.pid
            tree = process_tree(keeper)
            os.kill(next(pid for pid, parent in parents().items() if parent == keeper), signal.SIGKILL)
            squid.process.wait(timeout=WAIT_SECONDS)
            self.assertEqual([], own(), "left by the keeper")
            wait_for(lambda: not still_running(tree), "Squid's helpers to end")
        finally:
            starting.join()
            squid.stop()
            end_leftovers(tree)
        self.assertTrue(os.path.exists(neighbour), "another's segment was removed")
        os.unlink(neighbour)

    @staticmethod
    def start_or_fail(squid):
        try:
            squid.start()
        except RuntimeError:
            pass  # killed before it listened

    def kill_runner(self):
        ready = os.path.join(tempfile.mkdtemp(), "ready")
        keeper = start_kept([sys.executable, WITH_NET_PEERS, "--", sys.executable, "-c", READY_PROBE, ready],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: os.path.exists(ready) or keeper.poll() is not None, "the peers")
            self.assertIsNone(keeper.poll(), "the peers did not start")
            runner = next(pid for pid, parent in parents().items() if parent == keeper.pid)
            tree = process_tree(runner)
            os.kill(runner, signal.SIGKILL)
        finally:
            stop_kept(keeper)
        try:
            wait_for(lambda: not still_running(tree), "every process the runner started to end")
        finally:
            end_leftovers(tree)


if __name__ == "__main__":
    enter_mount_namespace()
    unittest.main()
