#!/usr/bin/env python3
"""The wineserver of a Wine prefix, kept by peer_keeper.py: the server and
every program of its prefix end with its starter, whatever ends the starter.

    kept_wineserver.py --watch PID

starts the server of the prefix in WINEPREFIX, kept until the process PID
ends, and returns once the server serves. A runner starts one with
start_wineserver() and ends it with stop_kept().

Wine's own persistent server (wineserver -p) leaves its starter and lives
on until someone ends it; a server that goes once its last program has
gone lives as long as any program of the prefix does, a stuck one
included. This one runs in the foreground under a keeper, persistent, and
is stopped with "wineserver -k", which ends every program of the prefix
with it. A server killed with its keeper leaves only the programs that
never call on it.
"""

import argparse
import os
import socket
import subprocess
import sys
import time

from peer_keeper import children, start_kept

SERVE_SECONDS = 30


def start_wineserver(environment=None, watch=None):
    """The keeper of the prefix's server, once the server serves."""
    keeper = start_kept(["wineserver", "--foreground", "--persistent"], watch=watch,
                        stop_with=["wineserver", "--kill"], env=environment,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + SERVE_SECONDS
    while not serving(keeper.pid):
        if keeper.poll() is not None:
            raise RuntimeError("the wineserver ended at start (another serves the prefix?)")
        if time.monotonic() > deadline:
            raise RuntimeError("the wineserver did not serve within %d s" % SERVE_SECONDS)
        time.sleep(0.01)
    return keeper


def serving(keeper_pid):
    """Whether the keeper's program, the server, listens on its socket. The
    server works in its own folder ("server-..." under the temporary
    folder), where it holds the lock before it makes the socket: a program
    that connects then finds it, and starts no server of its own."""
    for server in children(keeper_pid):
        folder = "/proc/%d/cwd" % server
        try:
            if not os.path.basename(os.readlink(folder)).startswith("server-"):
                continue
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                probe.connect(os.path.join(folder, "socket"))
            return True
        except OSError:
            continue
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--watch", type=int, required=True, help="the server ends when this process ends")
    args = parser.parse_args()
    try:
        start_wineserver(watch=args.watch)
    except RuntimeError as error:
        print("kept_wineserver: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
