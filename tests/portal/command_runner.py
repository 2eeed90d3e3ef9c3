"""What the with_*.py runners share: their command line and the run of the command."""

import argparse
import subprocess
import sys


def parse_runner_arguments(parser):
    """Adds --timeout and the command (after "--") to the runner's own options and parses them."""
    parser.add_argument("--timeout", type=float, default=240, help="seconds the command may run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    args.command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not args.command:
        parser.error("no command given")
    return args


def run_command(runner, args, environment):
    """The command's exit status; 124 when it outlives the timeout and is killed."""
    try:
        return subprocess.run(args.command, env=environment, timeout=args.timeout).returncode
    except subprocess.TimeoutExpired:
        print("%s: the command ran longer than %g s" % (runner, args.timeout), file=sys.stderr)
        return 124
