#!/usr/bin/env python3
"""Runs one command while a web base serves a folder on 127.0.0.1.

    with_web_base.py --root DIR [--timeout S] -- COMMAND...

The command finds the web base in the environment: LUMO_WEB_BASE holds its
address ("http://127.0.0.1:PORT/"), LUMO_WEB_PORT its port. The exit status
is the command's; a command that outlives the timeout is killed and fails.
"""

import argparse
import os
import sys

from command_runner import parse_runner_arguments, run_command
from web_base import WebBase


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder whose files are served")
    args = parse_runner_arguments(parser)
    with WebBase(args.root) as base:
        environment = dict(os.environ, LUMO_WEB_BASE=base.url, LUMO_WEB_PORT=str(base.port))
        return run_command("with_web_base", args, environment)


if __name__ == "__main__":
    sys.exit(main())
