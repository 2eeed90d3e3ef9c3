#!/usr/bin/env python3
"""The login server of the local test portal.

Answers the lobby's login request (type 1001) by the account name it
carries, so that each test picks the server's behaviour:

    refuse...      failure with the text "密码错误"
    notext...      failure without a text
    first...       result 128 until a request carries the first-login fields
    cut...         success reply that ends inside the user block
    short...       success reply that ends after the prepaid balance
    newer...       success naming a lobby version newer than any installed
    silent...      no answer at all; the connection stays open
    late...        failure with the text "密码错误", LATE_PAUSE seconds
                   after the request (a login the user may give up)
    loan...        success with a loan due 36 hours after the server time
    overdue...     success with a loan due 36 hours before the server time
    redirect...    type 100 to the second login server, which then accepts
    moved...       success naming a newer lobby version and the online
                   counts, then, a second later (while the lobby checks its
                   upgrade list), type 100 to the second login server,
                   which then accepts with the current version
    broken...      full success reply and online counts, then a header
                   announcing a total length of 5; the connection stays open
    anything else  full success reply, then the online counts (type 106);
                   with the loan and anti-addiction flags set unless the
                   server was started with flags=False

Every request is recorded, as hex, in STATE/login-<account>.txt (one line
per request) before the answer goes out. A server started with an answer
delay holds every answer that long, as a slow portal does.
"""

import argparse
import base64
import os
import re
import struct
import sys
import time

from lumo_wire import Reader, Writer, receive_package
from peer_server import PeerServer

SERVER_VERSION = 5


def decode_login(text):
    """Account and password from the login string ("%2B" stands for "+")."""
    raw = base64.b64decode(text.replace("%2B", "+"))
    account, _, password = raw.decode("gb2312").partition("||")
    return account, password


def user_block(account):
    return (Writer(0).int(12345).int(7).short(3).string("小明").string(account)
            .int(11).int(2).int(1700000000).body)


SERVER_TIME = 1800000000
MOVED_PAUSE = 1.0  # seconds between a "moved" account's reply and its redirect
LATE_PAUSE = 4.0  # seconds a "late" account's refusal waits


def success_reply(account, version=SERVER_VERSION, user_id=1001, cut=False, short=False, flags=True):
    reply = Writer(1001).byte(0).int(version).string("welcome").int(user_id).int(4242).string("T-" + account)
    block = user_block(account)
    if cut:
        return reply.raw(block[:12]).package()
    reply.raw(block).int(88)
    if not short:
        if account.startswith("loan"):
            reply.int(SERVER_TIME).int(1).int(500).int(SERVER_TIME + 36 * 3600).int(0)
        elif account.startswith("overdue"):
            reply.int(SERVER_TIME).int(1).int(500).int(SERVER_TIME - 36 * 3600).int(0)
        elif flags:
            reply.int(SERVER_TIME).int(1).int(500).int(SERVER_TIME + 86400).int(1)
        else:
            reply.int(SERVER_TIME).int(0).int(0).int(0).int(0)
    return reply.package()


def online_counts():
    return Writer(106).short(2).int(21).int(150).int(22).int(7).package()


class LoginServer(PeerServer):
    def __init__(self, state_dir, redirect_to=None, user_id=1001, flags=True, answer_delay=0.0, host="127.0.0.1"):
        super().__init__(host)
        self.flags = flags
        self.answer_delay = answer_delay
        self.state_dir = state_dir
        self.redirect_to = redirect_to  # a LoginServer, or None
        self.user_id = user_id

    def record(self, account, data):
        name = account if re.fullmatch(r"[A-Za-z0-9_-]{1,40}", account) else "other"
        with open(os.path.join(self.state_dir, "login-%s.txt" % name), "a") as log:
            log.write(data.hex() + "\n")

    def answer(self, request):
        reader = Reader(request)
        if reader.kind != 1001:
            return []
        reader.byte()
        account, _password = decode_login(reader.string())
        first_login = reader.byte()
        self.record(account, request)
        if account.startswith("silent"):
            return []
        if account.startswith("refuse"):
            return [Writer(1001).byte(1).string("密码错误").package()]
        if account.startswith("late"):
            return [LATE_PAUSE, Writer(1001).byte(1).string("密码错误").package()]
        if account.startswith("notext"):
            return [Writer(1001).byte(2).package()]
        if account.startswith("first") and not first_login:
            return [Writer(1001).byte(128).package()]
        if account.startswith("cut"):
            return [success_reply(account, cut=True)]
        if account.startswith("short"):
            return [success_reply(account, short=True)]
        if account.startswith("newer"):
            return [success_reply(account, version=SERVER_VERSION + 1, flags=self.flags)]
        if account.startswith("moved") and self.redirect_to:
            return [success_reply(account, version=SERVER_VERSION + 1, flags=self.flags), online_counts(),
                    MOVED_PAUSE, Writer(100).string("127.0.0.1").int(self.redirect_to.port).package()]
        if account.startswith("redirect") and self.redirect_to:
            return [Writer(100).string("127.0.0.1").int(self.redirect_to.port).package()]
        replies = [success_reply(account, user_id=self.user_id, flags=self.flags), online_counts()]
        if account.startswith("broken"):
            replies.append(struct.pack("<Ii", 5, 106) + b"\0")
        return replies

    def handle(self, sock, deadline):
        while time.monotonic() < deadline:
            request = receive_package(sock, deadline)
            if request is None:
                return
            replies = self.answer(request)
            time.sleep(self.answer_delay)
            try:
                for reply in replies:
                    if isinstance(reply, float):
                        time.sleep(reply)  # a pause between two packages
                    else:
                        sock.sendall(reply)
            except OSError:
                return  # the lobby gave up waiting


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state", default=".", help="folder for the request records")
    parser.add_argument("--seconds", type=float, default=3600, help="how long to serve")
    args = parser.parse_args()
    second = LoginServer(args.state, user_id=2002).start()
    first = LoginServer(args.state, redirect_to=second).start()
    print("login server on 127.0.0.1:%d (redirects to %d)" % (first.port, second.port), flush=True)
    time.sleep(args.seconds)
    first.stop()
    second.stop()


if __name__ == "__main__":
    sys.exit(main())
