#!/usr/bin/env python3
"""Runs one command while the network peers of the lobby's tests serve on 127.0.0.1.

    with_net_peers.py [--timeout S] -- COMMAND...

Started for the command: two login servers (the first redirects to the
second), a room server, the scripted game client's control port, Dante for
SOCKS (once without and once with user name and password) and tinyproxy for
HTTP CONNECT (once without and once with Basic authorisation), Squid for
HTTP CONNECT with Basic authorisation, an HTTP proxy that answers every
CONNECT with 407, and a SOCKS5 proxy that answers the greeting only after a
second (it logs each request to slow-socks.txt). The command finds them in
the environment:

    LUMO_LOGIN_PORT, LUMO_LOGIN2_PORT, LUMO_ROOM_PORT, LUMO_GAME_CLIENT_PORT,
    LUMO_SOCKS_PORT, LUMO_SOCKS_AUTH_PORT, LUMO_HTTP_PROXY_PORT,
    LUMO_HTTP_PROXY_AUTH_PORT, LUMO_SQUID_PORT, LUMO_REFUSING_PROXY_PORT,
    LUMO_SLOW_SOCKS_PORT, LUMO_PROXY_USER, LUMO_PROXY_PASSWORD,
    LUMO_PEER_STATE (a fresh folder holding the peers' records; the
    password-checking Dante logs to danted-auth.log there, Squid to
    squid/access.log).

The exit status is the command's; a command that outlives the timeout is
killed and fails. Everything started is stopped and the folder removed.
"""

import argparse
import os
import shutil
import sys
import tempfile

from command_runner import parse_runner_arguments, run_command
from game_client import GameClientControl
from login_server import LoginServer
from proxies import PROXY_PASSWORD, PROXY_USER, Dante, Squid, TinyProxy
from refusing_proxy import RefusingHttpProxy
from room_server import RoomServer
from slow_socks_proxy import SlowSocksProxy


def main():
    args = parse_runner_arguments(argparse.ArgumentParser(description=__doc__.splitlines()[0]))

    state = tempfile.mkdtemp(prefix="lumo-peers-")
    os.chmod(state, 0o755)  # the proxies drop to nobody and read their files here
    started = []
    try:
        second = LoginServer(state, user_id=2002).start()
        started.append(second)
        login = LoginServer(state, redirect_to=second).start()
        started.append(login)
        room = RoomServer(state).start()
        started.append(room)
        game = GameClientControl().start()
        started.append(game)
        refusing = RefusingHttpProxy().start()
        started.append(refusing)
        slow_socks = SlowSocksProxy(state).start()
        started.append(slow_socks)
        proxies = {}
        for name, proxy in (("SOCKS", Dante(state, False)), ("SOCKS_AUTH", Dante(state, True)),
                            ("HTTP_PROXY", TinyProxy(state, False)), ("HTTP_PROXY_AUTH", TinyProxy(state, True)),
                            ("SQUID", Squid(state))):
            started.append(proxy)
            proxies[name] = proxy.start().port

        environment = dict(os.environ, LUMO_LOGIN_PORT=str(login.port), LUMO_LOGIN2_PORT=str(second.port),
                           LUMO_ROOM_PORT=str(room.port), LUMO_GAME_CLIENT_PORT=str(game.port),
                           LUMO_REFUSING_PROXY_PORT=str(refusing.port), LUMO_SLOW_SOCKS_PORT=str(slow_socks.port),
                           LUMO_PROXY_USER=PROXY_USER, LUMO_PROXY_PASSWORD=PROXY_PASSWORD, LUMO_PEER_STATE=state)
        for name, port in proxies.items():
            environment["LUMO_%s_PORT" % name] = str(port)
        return run_command("with_net_peers", args, environment)
    finally:
        for peer in reversed(started):
            peer.stop()
        shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
