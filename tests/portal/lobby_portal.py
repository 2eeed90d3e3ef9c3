"""The local test portal as an installed lobby meets it.

Starts a web base, the two login servers, a room server (a web room and a
chat room in the game tree, portal_rooms.py) and the table rooms' server
(a table room and a wealth room of the game "standgame") on 127.0.0.1, and
points an installed-lobby folder at them: SceneConfig.xml (the web base),
PortalHosts.ini (the hosts of the lobby's built-in pages and notices) and,
in the current Wine prefix, the registry records of the hall and of the
table game. The table game's folder lies beside the lobby's
(<build>/standgame, written by the build): its wealth room's layout is
tagged here with the project's tag tool.
"""

import os
import shutil
import subprocess
import tempfile
import time

from login_server import LoginServer
from portal_rooms import (LOCKED_TABLE, TABLE_GAME, TABLE_PASSWORD, write_room_files, write_table_script,
                          write_welcome_script)
from room_server import RoomServer
from table_room_server import TableRoomServer
from web_base import WebBase

HALL_KEY = r"HKLM\SOFTWARE\Corvantis\LumoGame\vidudezo"
HOST_KEYS = ("Shop", "Portal", "Payment", "AvatarShow", "Account", "Watch", "Registration", "GameIntro")


def write_gb2312(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("gb2312"))


def config_xml(host, login_ports, login_host="127.0.0.1"):
    """The portal configuration: login servers (provider 0) and the upgrade server."""
    servers = "".join('<srv isp="0" ip="%s" port="%d"/>' % (login_host, port) for port in login_ports)
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n<config>\r\n'
            '<loginsrvlist>%s</loginsrvlist>\r\n'
            '<upgradesrvcfg><upgradesrv ip="%s/"/></upgradesrvcfg>\r\n'
            '<accountsrv hg="%s" account="%s"/>\r\n</config>\r\n' % (servers, host, host, host))


def write_web_files(root, host, login_port, login_host="127.0.0.1"):
    """What the web base serves: the portal configuration and the online counts."""
    folder = os.path.join(root, "lumogameconfig")
    os.makedirs(folder, exist_ok=True)
    write_gb2312(os.path.join(folder, "config.xml"), config_xml(host, [login_port], login_host))
    # The figure styles' pictures of the user information window (one
    # white pixel each: nothing shows them under Wine).
    show = os.path.join(root, "lumogame", "lumogameshow")
    os.makedirs(show, exist_ok=True)
    pixel = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
             b"\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")
    for style in range(10):
        with open(os.path.join(show, "default_%02d.gif" % style), "wb") as f:
            f.write(pixel)
    # The account pages: the registration's answer a free name and a
    # registration; balances, an exchange, a loan and its repayment.
    pages = os.path.join(root, "interface")
    os.makedirs(pages, exist_ok=True)
    for page in ("UserIsExist", "Register"):
        write_gb2312(os.path.join(pages, page + ".jsp"), '<r><Ret Value="1"/></r>')
    for page, values in (("SearchCoin", (("LumoCoin", "12"), ("GameCoin", "5000"))),
                         ("ChangeGCoin", (("LumoCoin", "9"), ("GameCoin", "8000"))),
                         ("QueryLoan", (("IsVip", "1"), ("VipExpire", "1900000000"), ("GameCoin", "5000"),
                                        ("IsLoaned", "1"), ("LoanGC", "3000"), ("LoanExpiredDT", "1900000000"),
                                        ("CurDate", "1800000000"))),
                         ("Deposit", (("GameCoin", "2000"),))):
        fields = "".join('<%s Value="%s"/>' % value for value in values)
        write_gb2312(os.path.join(pages, page + ".jsp"), '<r><Ret Value="1"/>%s</r>' % fields)
    write_gb2312(os.path.join(folder, "gamelist.xml"),
                 '<?xml version="1.0" encoding="gb2312"?>\r\n<gamelist><g i="21" c="150"/><g i="22" c="7"/>'
                 '<g i="2001" c="12"/><g i="2002" c="3"/><g i="2003" c="4"/><g i="2004" c="2"/></gamelist>\r\n')


def write_lobby_files(lobby, web_bases, host):
    weburls = "".join('<weburl config="%s"/>' % base for base in web_bases)
    write_gb2312(os.path.join(lobby, "SceneConfig.xml"),
                 '<?xml version="1.0" encoding="gb2312"?>\r\n<SceneConfig>\r\n'
                 '<weburls>%s</weburls>\r\n</SceneConfig>\r\n' % weburls)
    # The crash reporter is told a host name and its own port.
    lines = ["[Hosts]"] + ["%s=%s" % (key, host) for key in HOST_KEYS] + ["CrashReport=127.0.0.1"]
    with open(os.path.join(lobby, "PortalHosts.ini"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def reg_add(key, name, kind, value, attempts=3):
    """A value into the prefix's registry. A loaded machine once saw "reg add"
    fail where the same call had just worked, so it is tried again before the
    failure, with what reg said, is raised."""
    command = ["wine64", "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f", "/reg:64"]
    for attempt in range(attempts):
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
        if done.returncode == 0:
            return
        time.sleep(0.5)
    raise subprocess.CalledProcessError(done.returncode, command, output=done.stdout)


def windows_path(path):
    """Wine's drive Z: is the root of the machine's file system."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_hall_record(lobby, version=113, region=0):
    """The hall's registry record in the current Wine prefix (WINEPREFIX)."""
    for name, value in (("VERSION", version), ("REGION", region), ("SITE", 0), ("DefaultGameType", 0)):
        reg_add(HALL_KEY, name, "REG_DWORD", value)
    reg_add(HALL_KEY, "EXEPATH", "REG_SZ", windows_path(os.path.join(lobby, "LumoGame.exe")))


def table_game_folder(lobby):
    """The game's default folder: beside the lobby's."""
    return os.path.join(os.path.dirname(os.path.abspath(lobby)), TABLE_GAME)


def write_table_game_record(lobby):
    key = HALL_KEY.rsplit("\\", 1)[0] + "\\" + TABLE_GAME
    reg_add(key, "VERSION", "REG_DWORD", 1)
    reg_add(key, "EXEPATH", "REG_SZ", windows_path(os.path.join(table_game_folder(lobby), TABLE_GAME + ".exe")))


def prepare_table_game(lobby):
    """Tags the game's layout (the wealth room checks the tag) and lets the
    stand-in program hold its connection while the lobby runs."""
    game = table_game_folder(lobby)
    plain = os.path.join(game, "vidudezo", "HallConfig.plain.xml")
    tool = os.path.join(os.path.dirname(os.path.abspath(lobby)), "lobby", "net", "tools", "AppendIntegrityTag.exe")
    if not os.path.exists(plain) or not os.path.exists(tool):
        return
    layout = os.path.join(game, "vidudezo", "HallConfig.xml")
    shutil.copyfile(plain, layout)
    subprocess.run(["wine64", tool, windows_path(layout)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(os.path.join(game, TABLE_GAME + ".script"), "w") as script:
        script.write("hold 86400000\n")


class LobbyPortal:
    """The peers and the lobby folder's pointers to them; a context manager."""

    def __init__(self, lobby, registry=True, login_delay=0.0, other_host=False):
        """login_delay: seconds the login servers hold each answer. other_host:
        another portal on 127.0.0.2 (other_portal), which no request of the
        lobby may reach."""
        self.lobby = lobby
        self.registry = registry
        self.login_delay = login_delay
        self.other_host = other_host
        self.state = tempfile.mkdtemp(prefix="lumo-portal-")
        self.web_root = os.path.join(self.state, "web")
        self.started = []

    def __enter__(self):
        os.makedirs(self.web_root)
        self.web = WebBase(self.web_root).start()
        self.started.append(self.web)
        host = "127.0.0.1:%d" % self.web.port
        # Plain accounts carry neither a loan nor anti-addiction here.
        second = LoginServer(self.state, user_id=2002, flags=False, answer_delay=self.login_delay).start()
        self.started.append(second)
        self.login = LoginServer(self.state, redirect_to=second, flags=False, answer_delay=self.login_delay).start()
        self.started.append(self.login)
        write_web_files(self.web_root, host, self.login.port)
        self.room = RoomServer(self.state).start()
        self.started.append(self.room)
        table_state = os.path.join(self.state, "tables")
        os.makedirs(table_state)
        self.tables = TableRoomServer(table_state, [LOCKED_TABLE], TABLE_PASSWORD).start()
        self.started.append(self.tables)
        write_room_files(self.web_root, self.room.port, self.web.url, self.tables.port)
        # The tree names this run's room server, under the login's unchanged
        # tree code: an earlier run's copy in the lobby folder would be kept.
        stale = os.path.join(self.lobby, "gametree.xml")
        if os.path.exists(stale):
            os.remove(stale)
        # Whoever enters, logged in to either server or not yet (user id -1),
        # meets the portal's users.
        for user_id in (-1, self.login.user_id, second.user_id):
            write_welcome_script(self.state, user_id)
            write_table_script(table_state, user_id)
        web_bases = [self.web.url]
        if self.other_host:
            self.other_portal()
            web_bases.append(self.named_web.url)
        write_lobby_files(self.lobby, web_bases, host)
        if self.registry:
            write_hall_record(self.lobby)
            write_table_game_record(self.lobby)
            prepare_table_game(self.lobby)
        return self

    def other_portal(self):
        """A web base and a login server on 127.0.0.2, with records of their
        own: its configuration names its own login server, and it serves
        the online counts, a ranking of the table game and an upgrade list
        of the lobby (a newer version) of its own. A second web base serves
        the same on 127.0.0.1, on a port of its own. And a third on
        127.0.0.1, the portal's own second web base (SceneConfig.xml names
        it), which serves nothing but what a test puts in its folder."""
        self.other_state = os.path.join(self.state, "other")
        self.other_root = os.path.join(self.other_state, "web")
        os.makedirs(self.other_root)
        self.other_web = WebBase(self.other_root, host="127.0.0.2").start()
        self.started.append(self.other_web)
        other_login = LoginServer(self.other_state, flags=False, host="127.0.0.2").start()
        self.started.append(other_login)
        write_web_files(self.other_root, "127.0.0.2:%d" % self.other_web.port, other_login.port, "127.0.0.2")
        hall_files = os.path.join(self.other_root, "hallconfig", TABLE_GAME)
        os.makedirs(hall_files)
        write_gb2312(os.path.join(hall_files, "rank.xml"), '<ranks><rank name="别处"/></ranks>\r\n')
        lobby_list = os.path.join(self.other_root, "hallconfig", "vidudezo")
        os.makedirs(lobby_list)
        write_gb2312(os.path.join(lobby_list, "upgrade.xml"),
                     '<?xml version="1.0" encoding="gb2312"?>\r\n<versions SrcPath="http://127.0.0.2/p/">'
                     '<version ID="200"/></versions>\r\n')
        self.other_port_web = WebBase(self.other_root).start()
        self.started.append(self.other_port_web)
        self.named_root = os.path.join(self.other_state, "named")
        os.makedirs(self.named_root)
        self.named_web = WebBase(self.named_root).start()
        self.started.append(self.named_web)

    def environment(self):
        environment = dict(os.environ, LUMO_WEB_BASE=self.web.url, LUMO_WEB_PORT=str(self.web.port),
                           LUMO_WEB_ROOT=self.web_root, LUMO_LOGIN_PORT=str(self.login.port),
                           LUMO_ROOM_PORT=str(self.room.port), LUMO_TABLE_ROOM_PORT=str(self.tables.port),
                           LUMO_PEER_STATE=self.state)
        if self.other_host:
            environment.update(LUMO_OTHER_WEB_BASE=self.other_web.url, LUMO_OTHER_PEER_STATE=self.other_state,
                               LUMO_OTHER_PORT_WEB_BASE=self.other_port_web.url,
                               LUMO_NAMED_WEB_BASE=self.named_web.url, LUMO_NAMED_WEB_ROOT=self.named_root)
        return environment

    def __exit__(self, *exc):
        for peer in reversed(self.started):
            peer.stop()
        shutil.rmtree(self.state, ignore_errors=True)
