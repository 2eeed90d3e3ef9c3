"""The rooms of the local test portal: a web room and a chat room (with a
new-user page), and a table room and a wealth room of the table game
"standgame", in the game tree file (lumogameconfig/gametree.xml), the web
room's page, and what the room servers play to a lobby that enters them
(room-server scripts).
"""

import os

from lumo_wire import Writer

WEB_ROOM_ID = 2001
CHAT_ROOM_ID = 2002
WEB_ROOM_NAME = "网页房间"
CHAT_ROOM_NAME = "聊天房间"

# The table game's rooms, served by a room server of their own
# (table_room_server.py); the wealth room plays for a base of 100 game coins.
TABLE_GAME = "standgame"
TABLE_ROOM_ID = 2003
WEALTH_ROOM_ID = 2004
TABLE_ROOM_NAME = "棋牌房间"
WEALTH_ROOM_NAME = "财富房间"
TABLE_COUNT = 12
LOCKED_TABLE = 3
TABLE_PASSWORD = "1234"
STAKED_TABLE, TABLE_STAKE = 5, 300

# Who the lobby meets in a portal room: id, nickname, game coins, level, experience.
PORTAL_USERS = ((3001, "张三", 500, 1, 900), (3002, "李四", 800, 3, 20), (3003, "王五", 120, 0, 5))


def write_gb2312(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("gb2312"))


def tree_file(room_port, web_base, table_port):
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n'
            '<gamelist id="1" text="Lumo游戏" mycode="7">\r\n'
            ' <grouptype id="10" text="休闲游戏" catalog="3">\r\n'
            '  <gametype id="200" text="网页游戏" name="webgame" type="2" max_players="100">\r\n'
            '   <game id="%d" text="%s" ip="127.0.0.1" port="%d" url="%srooms/webroom.htm"/>\r\n'
            '  </gametype>\r\n'
            '  <gametype id="201" text="语音聊天" name="voicechat" type="1" max_players="100">\r\n'
            '   <game id="%d" text="%s" ip="127.0.0.1" port="%d" newuserurl="%srooms/newuser.htm"/>\r\n'
            '  </gametype>\r\n'
            ' </grouptype>\r\n'
            ' <grouptype id="11" text="棋牌游戏" catalog="3">\r\n'
            '  <gametype id="202" text="测试棋牌" name="%s" type="0" max_players="100">\r\n'
            '   <game id="%d" text="%s" ip="127.0.0.1" port="%d"/>\r\n'
            '   <game id="%d" text="%s" ip="127.0.0.1" port="%d" basemoney="100"/>\r\n'
            '  </gametype>\r\n'
            ' </grouptype>\r\n'
            '</gamelist>\r\n' % (WEB_ROOM_ID, WEB_ROOM_NAME, room_port, web_base,
                                 CHAT_ROOM_ID, CHAT_ROOM_NAME, room_port, web_base,
                                 TABLE_GAME, TABLE_ROOM_ID, TABLE_ROOM_NAME, table_port,
                                 WEALTH_ROOM_ID, WEALTH_ROOM_NAME, table_port))


WEB_ROOM_PAGE = ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">'
                 '<title>网页房间</title></head>\r\n'
                 '<body style="font-family: 宋体; background: #eef4fc">\r\n'
                 '<h2>欢迎来到网页房间</h2>\r\n<p>这是本地测试门户的网页房间。</p>\r\n</body></html>\r\n')


def write_room_files(web_root, room_port, web_base, table_port):
    """The tree file with the rooms and the web room's page, under the web base's folder."""
    folder = os.path.join(web_root, "lumogameconfig")
    os.makedirs(folder, exist_ok=True)
    write_gb2312(os.path.join(folder, "gametree.xml"), tree_file(room_port, web_base, table_port))
    os.makedirs(os.path.join(web_root, "rooms"), exist_ok=True)
    write_gb2312(os.path.join(web_root, "rooms", "webroom.htm"), WEB_ROOM_PAGE)
    # The chat room's new-user page: the portal learns who entered.
    write_gb2312(os.path.join(web_root, "rooms", "newuser.htm"), "<html></html>\r\n")


def user_record(writer, user_id, nickname, coins, level, score, state=1):
    """One user of the room's user lists."""
    writer.int(user_id).int(coins).int(0).short(0)
    writer.string(nickname).string("user%d" % user_id)
    writer.int(0).int(level).int(-1).int(0).int(0)
    writer.int(score).int(3).int(2).int(1).int(0)
    writer.int(20).int(state).int(0).short(-1).short(-1).string("").string("")
    return writer


def chat_line(sender, text, colour=(0, 0, 160)):
    writer = Writer(27).int(sender).byte(0).int(0).string(text).int(180)
    for part in colour:
        writer.byte(part)
    return writer


# The chat rooms inside a portal room: id, name, administrator, members,
# voice, password. A chat room's room lists them in its voice group list.
PORTAL_CHAT_ROOMS = ((2101, "大厅闲聊", 3001, 2, 1, 0), (2102, "斗地主交流", 3002, 5, 0, 1))


def chat_room_rows():
    writer = Writer(8).int(len(PORTAL_CHAT_ROOMS))
    for chat_id, name, admin, members, voice, password in PORTAL_CHAT_ROOMS:
        writer.int(chat_id).string(name).int(admin).int(members).byte(voice).byte(password)
    return writer


def welcome_script(user_id):
    """What a lobby that enters a portal room meets: the users with itself
    first in the reply, the list that ends its waiting tip, a chat line, a
    notice line and the room's chat rooms."""
    reply = Writer(2).int(len(PORTAL_USERS) + 1)
    user_record(reply, user_id, "我", 1000, 0, 0)
    for user in PORTAL_USERS:
        user_record(reply, *user)
    last = PORTAL_USERS[-1]
    packages = [reply, user_record(Writer(6).int(0), *last),
                chat_line(PORTAL_USERS[0][0], "大家好，欢迎来到本房间"),
                Writer(70).string("本房间今晚八点举行比赛"), chat_room_rows()]
    return ["send " + package.package().hex() for package in packages]


# What the portal sends a room's users whenever a test asks (room_server.py's
# pushes): a hall notice that pops up (type 500, hall class, pop-up kind)
# and stays until closed, or passes by itself, a table invitation (111) and
# a chat-room invitation (113), both from the room's first portal user, the
# room's notice box (69) and notice line (70).
NOTICE_TEXT = "今晚八点系统维护，请提前保存游戏"
NOTICE_BOX_TEXT = "房间即将维护"
NOTICE_LINE_TEXT = "欢迎参加今晚的比赛"


def pushed_package(name):
    inviter = PORTAL_USERS[0][0]
    chat_id, chat_name = PORTAL_CHAT_ROOMS[0][:2]
    packages = {
        "notice": lambda: Writer(500).int(101).int(101).int(0).int(1).string(NOTICE_TEXT),
        "passing-notice": lambda: Writer(500).int(101).int(101).int(0).int(0).string(NOTICE_TEXT),
        "table-invite": lambda: Writer(111).int(inviter).short(2).string(""),
        "chat-invite": lambda: Writer(113).int(inviter).int(chat_id).string(chat_name).string("").byte(0),
        "notice-box": lambda: Writer(69).string(NOTICE_BOX_TEXT),
        "notice-line": lambda: Writer(70).string(NOTICE_LINE_TEXT),
    }
    return packages[name]().package()


def write_welcome_script(state_dir, user_id):
    with open(os.path.join(state_dir, "room-script-%d.txt" % user_id), "w") as script:
        script.write("\n".join(welcome_script(user_id)) + "\n")


def seated(user_id, table, seat, stake=0):
    return Writer(13).int(user_id).short(table).short(seat).byte(int(table == LOCKED_TABLE)).int(stake).byte(0)


def table_script(user_id):
    """What a lobby that enters a table room meets: the portal's users, the
    stake unit, twelve tables (one locked, one staked), two players at table
    0 and one playing at table 4; after the net-speed probe and the table
    conditions the user is seated at table 0, and a while later one of the
    table's players leaves."""
    reply = Writer(2).int(len(PORTAL_USERS) + 1)
    user_record(reply, user_id, "我", 1000, 0, 0)
    for user in PORTAL_USERS:
        user_record(reply, *user)
    options = Writer(105).byte(0).int(100).int(0).int(0).int(180)
    tables = Writer(7).int(TABLE_COUNT)
    for table in range(TABLE_COUNT):
        tables.short(table).byte(int(table == LOCKED_TABLE)).int(TABLE_STAKE if table == STAKED_TABLE else 0)
    first, second, third = (user[0] for user in PORTAL_USERS)
    before = [reply, options, tables, seated(first, 0, 0), seated(second, 0, 2), seated(third, 4, 1),
              Writer(63).int(third).int(5)]
    lines = ["send " + package.package().hex() for package in before]
    lines += ["wait 84", "send " + seated(user_id, 0, 1).package().hex(), "sleep 3000",
              "send " + Writer(47).int(second).short(0).short(2).byte(0).int(0).package().hex()]
    return lines


def write_table_script(state_dir, user_id):
    with open(os.path.join(state_dir, "room-script-%d.txt" % user_id), "w") as script:
        script.write("\n".join(table_script(user_id)) + "\n")
