#!/usr/bin/env python3
"""Runs one command while a web base serves a folder on 127.0.0.1.

    with_web_base.py --root DIR [--timeout S] -- COMMAND...

The command finds the web base in the environment: LUMO_WEB_BASE holds its
address ("http://127.0.0.1:PORT/"), LUMO_WEB_PORT its port. With --tls-der
FILE a second base serves the same folder over HTTPS (LUMO_WEB_TLS_PORT),
with a certificate issued by an authority made for the run, whose DER form
is written to FILE; a third (LUMO_WEB_TLS_IMPOSTOR_PORT) serves it with a
self-signed certificate for the same names, which nobody trusts. With
--other-host a second base on 127.0.0.2 serves the same folder
(LUMO_OTHER_WEB_BASE, "http://127.0.0.2:PORT/"): the host that addresses
naming two hosts point to, which no request may reach. The exit status is the command's; a command that outlives the timeout is killed
and fails.
"""

import argparse
import contextlib
import os
import sys

from command_runner import parse_runner_arguments, run_command
from tls_certificate import portal_certificate, self_signed_certificate
from web_base import WebBase


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder whose files are served")
    parser.add_argument("--tls-der", help="serve over HTTPS too; the certificate authority's DER form goes here")
    parser.add_argument("--other-host", action="store_true", help="serve the folder on 127.0.0.2 too")
    args = parse_runner_arguments(parser)
    with contextlib.ExitStack() as stack:
        base = stack.enter_context(WebBase(args.root))
        environment = dict(os.environ, LUMO_WEB_BASE=base.url, LUMO_WEB_PORT=str(base.port))
        if args.other_host:
            other = stack.enter_context(WebBase(args.root, host="127.0.0.2"))
            environment["LUMO_OTHER_WEB_BASE"] = other.url
        if args.tls_der:
            tls = stack.enter_context(portal_certificate(args.tls_der))
            secure = stack.enter_context(WebBase(args.root, tls=tls))
            environment["LUMO_WEB_TLS_PORT"] = str(secure.port)
            forged = stack.enter_context(self_signed_certificate())
            impostor = stack.enter_context(WebBase(args.root, tls=forged))
            environment["LUMO_WEB_TLS_IMPOSTOR_PORT"] = str(impostor.port)
        return run_command("with_web_base", args, environment)


if __name__ == "__main__":
    sys.exit(main())
