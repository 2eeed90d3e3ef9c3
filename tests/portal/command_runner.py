"""What the with_*.py runners share: their command line and the run of the command."""

import argparse
import signal
import subprocess
import sys
import threading

from peer_keeper import start_kept, wait_kept


def parse_runner_arguments(parser):
    """Adds --timeout and the command (after "--") to the runner's own options
    and parses them. From here SIGTERM ends the runner through its cleanup
    (its peers stopped, its folders removed), as a keeper above it asks."""
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    parser.add_argument("--timeout", type=float, default=240, help="seconds the command may run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    args.command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not args.command:
        parser.error("no command given")
    return args


def run_command(runner, args, environment):
    """The command's exit status; 124 when it outlives the timeout and is killed.

    The command writes into a pipe of the runner's own, copied on while the
    command runs, and never into the runner's output: a process that the
    command leaves behind (under Wine every process it starts holds its
    parent's output) cannot hold the runner's caller past the command's
    end. The command is kept by peer_keeper.py: it ends with the runner,
    whatever ends the runner."""
    process = start_kept(args.command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    copier = threading.Thread(target=copy_output, args=(process.stdout,), daemon=True)
    copier.start()
    status = wait_kept(process, args.timeout)
    if status is None:
        print("%s: the command ran longer than %g s" % (runner, args.timeout), file=sys.stderr)
        status = 124
    # What the command wrote before it ended is in the pipe; a process it
    # left behind may keep the pipe open, so the copy is not waited for long.
    copier.join(timeout=2)
    sys.stdout.flush()
    return status


def copy_output(pipe):
    for chunk in iter(lambda: pipe.read1(65536), b""):
        sys.stdout.buffer.write(chunk)
        sys.stdout.buffer.flush()
