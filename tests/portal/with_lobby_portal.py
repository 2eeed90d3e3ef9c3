#!/usr/bin/env python3
"""Runs one command while the local test portal serves an installed lobby.

    with_lobby_portal.py --lobby DIR [--no-registry] [--other-host] [--timeout S] -- COMMAND...

Before the command: a web base (serving lumogameconfig/config.xml with the
first login server and the upgrade server, and gamelist.xml), two login
servers (see login_server.py; plain accounts log in without loan or
anti-addiction flags), a room server and the table rooms' server
(table_room_server.py) on 127.0.0.1; DIR gets SceneConfig.xml and
PortalHosts.ini pointing at them, and the current Wine prefix the hall's
registry record (VERSION 113, REGION 0, SITE 0, DefaultGameType 0, EXEPATH)
and the table game's (lobby_portal.py). The command finds the peers in the
environment:

    LUMO_WEB_BASE, LUMO_WEB_PORT, LUMO_WEB_ROOT (the served folder),
    LUMO_LOGIN_PORT, LUMO_ROOM_PORT, LUMO_TABLE_ROOM_PORT,
    LUMO_PEER_STATE (the peers' records).

With --other-host another portal serves on 127.0.0.2 (a web base whose
config.xml names its own login server there): the host a redirect
elsewhere points to, which no request of the lobby may reach; its web
base's files are served on 127.0.0.1 too, on a port of their own, where
no request may reach either. SceneConfig.xml names a second web base of
the portal on 127.0.0.1, which serves what a test puts in its folder.

    LUMO_OTHER_WEB_BASE, LUMO_OTHER_PEER_STATE (its records),
    LUMO_OTHER_PORT_WEB_BASE, LUMO_NAMED_WEB_BASE, LUMO_NAMED_WEB_ROOT.

The exit status is the command's; a command that outlives the timeout is
killed and fails.
"""

import argparse
import sys

from command_runner import parse_runner_arguments, run_command
from lobby_portal import LobbyPortal


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lobby", required=True, help="the installed-lobby folder")
    parser.add_argument("--no-registry", action="store_true", help="leave the Wine prefix's registry alone")
    parser.add_argument("--other-host", action="store_true", help="another portal on 127.0.0.2")
    args = parse_runner_arguments(parser)
    with LobbyPortal(args.lobby, registry=not args.no_registry, other_host=args.other_host) as portal:
        return run_command("with_lobby_portal", args, portal.environment())


if __name__ == "__main__":
    sys.exit(main())
