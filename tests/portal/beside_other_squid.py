#!/usr/bin/env python3
"""Runs one command beside another Squid of the machine.

    beside_other_squid.py --stale|--running [--timeout S] -- COMMAND...

The machine's Squid runs under the default service name as the user proxy
and holds shared-memory segments named squid-...; one killed while it
starts leaves them behind. Either way a Squid of another user cannot take
those names. The command runs in a mount namespace of its own whose
/dev/shm is a fresh tmpfs: the command and what it starts see what is put
there, tests running beside it see nothing of it, and it goes with the
namespace.

    --stale    squid-cf__metadata.shm as a root Squid killed while it
               started left it
    --running  a Squid under the default name, as the machine's service
               runs it, serving while the command runs

The exit status is the command's, or 1 when the other Squid's segment or
process did not outlive the command; 77 (a skipped test) where no mount
namespace can be made (only root can).
"""

import argparse
import os
import pwd
import shutil
import sys
import tempfile

from command_runner import parse_runner_arguments, run_command
from private_mounts import enter_mount_namespace, fresh_folders
from proxies import SQUID, Proxy, write_squid_config

STALE_SEGMENT = "/dev/shm/squid-cf__metadata.shm"


def plant_stale_segment():
    """The segment as a root Squid killed while it started leaves it."""
    descriptor = os.open(STALE_SEGMENT, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o600)
    os.write(descriptor, bytes(8))
    os.close(descriptor)


class MachineSquid(Proxy):
    """Squid under the default service name, as the machine's service runs
    it (as the user proxy); it answers every request with 403."""

    def __init__(self, folder):
        super().__init__(folder, "machine-squid")

    def start(self):
        service = pwd.getpwnam("proxy")
        os.chown(self.folder, service.pw_uid, service.pw_gid)
        config = write_squid_config(self.folder, self.port, "proxy", "none", "http_access deny all\n")
        return self._run([SQUID, "-N", "-f", config])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    condition = parser.add_mutually_exclusive_group(required=True)
    condition.add_argument("--stale", action="store_true")
    condition.add_argument("--running", action="store_true")
    args = parse_runner_arguments(parser)
    enter_mount_namespace()
    with fresh_folders(["/dev/shm"]):
        return run_beside(args)


def run_beside(args):
    folder = tempfile.mkdtemp(prefix="lumo-machine-squid-")
    other = MachineSquid(folder)
    try:
        if args.stale:
            plant_stale_segment()
        else:
            other.start()
        status = run_command("beside_other_squid", args, dict(os.environ))
        if args.stale and not os.path.exists(STALE_SEGMENT):
            print("beside_other_squid: the stale segment was removed", file=sys.stderr)
            status = status or 1
        if args.running and other.process.poll() is not None:
            print("beside_other_squid: the machine's Squid ended", file=sys.stderr)
            status = status or 1
        return status
    finally:
        other.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
