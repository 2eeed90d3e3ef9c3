#!/usr/bin/env python3
"""Runs one command while a web base serves a folder on 127.0.0.1.

    with_web_base.py --root DIR [--timeout S] -- COMMAND...

The command finds the web base in the environment: LUMO_WEB_BASE holds its
address ("http://127.0.0.1:PORT/"), LUMO_WEB_PORT its port. The exit status
is the command's; a command that outlives the timeout is killed and fails.
"""

import argparse
import os
import subprocess
import sys

from web_base import WebBase


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder whose files are served")
    parser.add_argument("--timeout", type=float, default=240, help="seconds the command may run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    with WebBase(args.root) as base:
        environment = dict(os.environ, LUMO_WEB_BASE=base.url, LUMO_WEB_PORT=str(base.port))
        try:
            return subprocess.run(command, env=environment, timeout=args.timeout).returncode
        except subprocess.TimeoutExpired:
            print("with_web_base: the command ran longer than %g s" % args.timeout, file=sys.stderr)
            return 124


if __name__ == "__main__":
    sys.exit(main())
