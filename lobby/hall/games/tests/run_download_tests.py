#!/usr/bin/env python3
"""Runs the game download tests against the test portal's web base.

    run_download_tests.py --fixtures DIR --installer InstallerStandIn.exe -- wine64 TEST.exe

Signs the stand-in installer on the spot (openssl certificates, Debian's
osslsigncode) and lays out DIR/web as the portal's download folders:

  download/<key>/lumo_<key>.exe   for the keys
    signed      signed by publisher A
    other       signed by publisher B
    unsigned    as the linker wrote it
    changed     signed by A, one byte changed afterwards
    cut         announces more bytes than it sends
    nolength    sends no Content-Length (signed by A)
    missing     absent (404)
  qudownload/slow/lumo_slow.exe   signed by A, sent slowly with ?trickle=

then runs the command with LUMO_WEB_BASE ("http://127.0.0.1:PORT/") and
LUMO_PUBLISHER_A (SHA-256 of A's certificate) in its environment.
"""

import argparse
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(root, "tests", "portal"))
sys.path.insert(0, os.path.join(root, "upgrade", "tests"))

from command_runner import parse_runner_arguments, run_command  # noqa: E402
from web_base import WebBase  # noqa: E402
from upgrade_fixtures import Signer  # noqa: E402


def raw_answer(body, headers):
    head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n" + "".join(
        "%s: %s\r\n" % pair for pair in headers) + "\r\n"
    return head.encode("ascii") + body


def build(fixtures, installer):
    web = os.path.join(fixtures, "web")
    keys = os.path.join(fixtures, "keys")
    signer_a = Signer(os.path.join(keys, "a"), "Lumo Test Publisher A")
    signer_b = Signer(os.path.join(keys, "b"), "Lumo Test Publisher B")

    def target(folder, key):
        path = os.path.join(web, folder, key, "lumo_%s.exe" % key)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    signed = signer_a.sign(installer, target("download", "signed"))
    signer_b.sign(installer, target("download", "other"))
    shutil.copyfile(installer, target("download", "unsigned"))
    changed = target("download", "changed")
    shutil.copyfile(signed, changed)
    with open(changed, "r+b") as exe:
        exe.seek(os.path.getsize(installer) // 2)
        byte = exe.read(1)
        exe.seek(-1, 1)
        exe.write(bytes([byte[0] ^ 0x55]))
    with open(signed, "rb") as source:
        body = source.read()
    with open(target("download", "cut") + ".raw", "wb") as out:
        out.write(raw_answer(body[:len(body) // 2], [("Content-Length", str(len(body)))]))
    with open(target("download", "nolength") + ".raw", "wb") as out:
        out.write(raw_answer(body, []))
    shutil.copyfile(signed, target("qudownload", "slow"))
    # Redirects: one hop to the signed installer, and one to itself.
    redirect = "HTTP/1.0 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n"
    with open(target("download", "hop") + ".raw", "wb") as out:
        out.write((redirect % "/download/signed/lumo_signed.exe").encode("ascii"))
    with open(target("download", "loop") + ".raw", "wb") as out:
        out.write((redirect % "lumo_loop.exe").encode("ascii"))
    return web, signer_a.sha256


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--installer", required=True)
    args = parse_runner_arguments(parser)
    shutil.rmtree(args.fixtures, ignore_errors=True)
    web, publisher = build(os.path.abspath(args.fixtures), args.installer)
    with WebBase(web) as base:
        environment = dict(os.environ, LUMO_WEB_BASE=base.url, LUMO_PUBLISHER_A=publisher)
        return run_command("run_download_tests", args, environment)


if __name__ == "__main__":
    sys.exit(main())
