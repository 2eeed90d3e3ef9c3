#!/usr/bin/env python3
"""Writes what the lobby's windows load into an installed-lobby folder:

  skin/SceneSkin.xml   the main window's frame (DlgBKUnit), the places and
                       faces of its controls (Unit 0-23), the buttons of
                       every other dialog (ControlUnit 2, 3, 4, 35; the
                       places of the web prompt's 2 and 3), of
                       table rooms' chat-group bar (10, 28, 29, 30, 38) and
                       of the rooms' chat input bar (ControlUnit 5-8, 39,
                       40, with its band skin/chatbottom*.bmp);
  skin/room*.bmp       the frame round a table room's tables;
  pic/                 the tables' hand, number plate, lock and pattern;
  skin/dlgbk.xml       the frame of the other dialogs, also the upgrade
                       agent's (it paints from dlgbk.xml, buttons from
                       SceneSkin.xml);
  skin/*.bmp           their pictures; skin/scrollbar/, the tab strips and
                       the search bar's pieces; the user information
                       panel's frame and buttons (info*), the hall page's
                       frame (web*); Pic/face.*, Pic/game.bmp;
  config/phrase.xml    the quick-chat phrases, after the phrases dialog's
                       own entry;
  region/0, region/1   the region files of region 0 (built-in pages) and of
                       a sample region;
  outshow/<n>/         the user figures (those of the login dialogs' tests)
                       and their avatar-show pictures;
  SceneConfig.xml      the remote configuration's start without web bases:
                       a test portal writes its own.

Texts are GB2312. Pictures are 24-bit BMP drawn here, magenta (255, 0, 255)
where a window or button is cut away.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

sys.path.insert(0, os.path.join(HERE, "..", "login", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "room", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "room", "table", "tests"))

import make_list_fixtures  # noqa: E402  scroll bars, faces
import make_login_fixtures  # noqa: E402  user figures
import make_room_skin_fixtures  # noqa: E402  table rooms' frame and chat-group bar
import make_table_fixtures  # noqa: E402  table rooms' lobby pictures
import make_tab_fixtures  # noqa: E402  tab strips, search bar
from make_skin_fixtures import MAGENTA, bmp_bytes  # noqa: E402

BAND_TOP = (28, 92, 170)
BAND_BOTTOM = (60, 140, 215)
BODY = (228, 236, 246)
EDGE = (22, 70, 140)
WHITE = (255, 255, 255)
FULL = 0x10000


def write_bitmap(folder, name, pixels):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bmp_bytes(pixels))


def write_text(folder, name, text):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("gb2312"))


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def band(width, height, rounded=None):
    """The top band: a vertical gradient with a light line at its foot;
    rounded "left" or "right" cuts that outer corner."""
    rows = []
    for y in range(height):
        colour = blend(BAND_TOP, BAND_BOTTOM, y / (height - 1))
        if y == height - 1:
            colour = EDGE
        row = []
        for x in range(width):
            cut = (rounded == "left" and x + y < 4) or (rounded == "right" and (width - 1 - x) + y < 4)
            row.append(MAGENTA if cut else colour)
        rows.append(row)
    return rows


def logo(width, height):
    """The band's left end with the lobby's mark: a white disc with a blue
    pad, left of where the title is written."""
    rows = band(width, height, "left")
    for y in range(height):
        for x in range(width):
            dx, dy = x - 44, y - 36
            if dx * dx + dy * dy <= 26 * 26:
                rows[y][x] = WHITE
                if abs(dx) <= 16 and abs(dy) <= 8:
                    rows[y][x] = (30, 110, 210)
    return rows


def solid(width, height, colour):
    return [[colour] * width for _ in range(height)]


def button(width, height, face, border, glyph=None, glyph_colour=WHITE):
    """A button face with a one-pixel border, magenta corners and a glyph
    given as a predicate of (x, y)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            corner = min(x, width - 1 - x) + min(y, height - 1 - y) < 2
            if corner:
                row.append(MAGENTA)
            elif x in (0, width - 1) or y in (0, height - 1):
                row.append(border)
            elif glyph and glyph(x, y):
                row.append(glyph_colour)
            else:
                row.append(blend(face, WHITE, 0.25) if y < height // 2 else face)
        rows.append(row)
    return rows


def states(folder, stem, width, height, faces, border, glyph=None, glyph_colour=WHITE):
    names = []
    for suffix, face in zip(("n", "h", "p"), faces):
        name = "%s_%s.bmp" % (stem, suffix)
        write_bitmap(folder, name, button(width, height, face, border, glyph, glyph_colour))
        names.append(name)
    return names


WINDOW_FACES = [(40, 110, 190), (70, 145, 225), (20, 70, 140)]
CLOSE_FACES = [(190, 60, 50), (230, 80, 60), (140, 30, 25)]
WEB_FACES = [(232, 241, 252), (255, 255, 255), (205, 222, 245)]
ARROW_FACES = [(210, 225, 245), (240, 246, 255), (180, 200, 230)]


def glyphs():
    return {
        "min": lambda x, y: 12 <= y <= 13 and 6 <= x <= 15,
        "max": lambda x, y: (5 <= x <= 16 and 4 <= y <= 15) and (x in (5, 16) or y in (4, 5, 15)),
        "restore": lambda x, y: ((7 <= x <= 16 and 4 <= y <= 12) and (x in (7, 16) or y in (4, 5, 12)))
        or ((5 <= x <= 13 and 8 <= y <= 16) and (x in (5, 13) or y in (8, 9, 16))),
        "close": lambda x, y: 5 <= x <= 16 and 4 <= y <= 15 and (abs((x - 5) - (y - 4)) <= 1 or abs((16 - x) - (y - 4)) <= 1),
        "prev": lambda x, y: 4 <= x <= 11 and abs(y - 9) <= (x - 4) * 0.8,
        "next": lambda x, y: 4 <= x <= 11 and abs(y - 9) <= (11 - x) * 0.8,
        "grip": lambda x, y: x in (2, 3) and 20 <= y <= 40 and y % 3 == 0,
        "gear": lambda x, y: (x - 11) ** 2 + (y - 10) ** 2 <= 36 and (x - 11) ** 2 + (y - 10) ** 2 >= 6,
    }


def unit(number, rect, files, move=0, help_text=""):
    left, top, right, bottom = rect
    slots = "".join("<File%d>%s</File%d>" % (n, name, n) for n, name in enumerate(files, 1))
    return ("<Unit><ID>%d</ID><nImage>%d</nImage><Left>%d</Left><Right>%d</Right><Top>%d</Top><Bottom>%d</Bottom>"
            "%s<Help>%s</Help><Move>%d</Move></Unit>\r\n" % (number, len(files), left, right, top, bottom, slots,
                                                             help_text, move))


def control_unit(number, files, caption="", rect=(0, 0, 0, 0)):
    """A control unit; its rectangle, where one is given, places the control
    by the anchor rule (negative sides count from the right or bottom)."""
    left, top, right, bottom = rect
    slots = "".join("<File%d>%s</File%d>" % (n, name, n) for n, name in enumerate(files, 1))
    return ("<ControlUnit><ID>%d</ID><nImage>%d</nImage><Left>%d</Left><Right>%d</Right><Top>%d</Top><Bottom>%d</Bottom>"
            "%s<Help>%s</Help><Move>0</Move></ControlUnit>\r\n" % (number, len(files), left, right, top, bottom, slots,
                                                                   caption))


def placed_control_unit(number, size, files, caption):
    """A control unit whose rectangle gives the control its size."""
    slots = "".join("<File%d>%s</File%d>" % (n, name, n) for n, name in enumerate(files, 1))
    return ("<ControlUnit><ID>%d</ID><nImage>%d</nImage><Left>0</Left><Right>%d</Right><Top>0</Top><Bottom>%d</Bottom>"
            "%s<Help>%s</Help><Move>0</Move></ControlUnit>\r\n" % (number, len(files), size[0], size[1], slots, caption))


def bk_unit(tag, rect, file):
    left, top, right, bottom = rect
    return ("<%s><ID>0</ID><OriginalLeft>%d</OriginalLeft><OriginalRight>%d</OriginalRight><OriginalTop>%d</OriginalTop>"
            "<OriginalBottom>%d</OriginalBottom><File>%s</File><Trans>1</Trans><Move>0</Move></%s>\r\n"
            % (tag, left, right, top, bottom, file, tag))


def colour(name, rgb):
    r, g, b = rgb
    return "<%s><R>%d</R><G>%d</G><B>%d</B></%s>" % (name, r, g, b, name)


def colours():
    return ("<EditText>%s%s</EditText>\r\n" % (colour("TextColor", (0, 0, 0)), colour("TextBorder", (120, 150, 190)))
            + "<StaticText>%s</StaticText>\r\n" % colour("TextColor", (20, 40, 80))
            + "<Rectangle>%s</Rectangle>\r\n" % colour("RectColor", (120, 150, 190))
            + "<ComboBox>%s%s%s%s</ComboBox>\r\n" % (colour("OuterBorderColor", (120, 150, 190)),
                                                    colour("InnerBorderColor", WHITE),
                                                    colour("DropDownColor", (232, 241, 252)),
                                                    colour("ButtonColor", (90, 140, 210)))
            + "<Dlg>%s%s%s%s%s%s</Dlg>\r\n" % (colour("BkgndColor", BODY), colour("FrameLineColor", EDGE),
                                             colour("FrameBackColor", BODY), colour("FrameBottomLineColor", EDGE),
                                             colour("FrameBottomBackColor", BODY),
                                             colour("CaptionFontColor", WHITE))
            + "<Menu>%s%s%s%s%s</Menu>\r\n" % (colour("MenuBk", WHITE), colour("MenuSelBk", (200, 220, 245)),
                                             colour("Text", (0, 0, 0)), colour("SelText", (0, 0, 0)),
                                             colour("FrameLine", (120, 150, 190))))


def skin_file(width, height, body):
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n<DlgConfig>\r\n<WidthNormal>%d</WidthNormal>'
            "<HeightNormal>%d</HeightNormal>\r\n%s%s</DlgConfig>\r\n" % (width, height, colours(), body))


def window_frame(skin, prefix, band_height, left, right_width, edge_width):
    """A window's frame: the body, the top band (the given left piece, a
    stretched middle, a rounded right end) and thin edges round the body."""
    left_name, left_width = left
    write_bitmap(skin, prefix + "_band.bmp", band(8, band_height))
    write_bitmap(skin, prefix + "_band_right.bmp", band(right_width, band_height, "right"))
    write_bitmap(skin, prefix + "_body.bmp", solid(8, 8, BODY))
    write_bitmap(skin, prefix + "_edge.bmp", solid(8, 8, EDGE))
    return "".join([
        bk_unit("DlgBKUnit", (0, band_height, 0, 0), prefix + "_body.bmp"),
        bk_unit("DlgBKUnit", (0, 0, left_width, band_height), left_name),
        bk_unit("DlgBKUnit", (left_width, 0, -right_width, band_height), prefix + "_band.bmp"),
        bk_unit("DlgBKUnit", (-right_width, 0, 0, band_height), prefix + "_band_right.bmp"),
        bk_unit("DlgBKUnit", (0, band_height, edge_width, 0), prefix + "_edge.bmp"),
        bk_unit("DlgBKUnit", (-edge_width, band_height, 0, 0), prefix + "_edge.bmp"),
        bk_unit("DlgBKUnit", (0, -edge_width, 0, 0), prefix + "_edge.bmp"),
    ])


def scene_skin(skin):
    g = glyphs()
    write_bitmap(skin, "main_logo.bmp", logo(240, 96))
    frame = window_frame(skin, "main", 96, ("main_logo.bmp", 240), 40, 2)
    minimize = states(skin, "win_min", 22, 20, WINDOW_FACES, EDGE, g["min"])
    maximize = states(skin, "win_max", 22, 20, WINDOW_FACES, EDGE, g["max"])
    restore = states(skin, "win_restore", 22, 20, WINDOW_FACES, EDGE, g["restore"])
    close = states(skin, "win_close", 22, 20, CLOSE_FACES, EDGE, g["close"])
    web = states(skin, "web", 72, 30, WEB_FACES, (120, 160, 210))
    previous = states(skin, "row_prev", 16, 18, ARROW_FACES, (120, 160, 210), g["prev"], EDGE)
    following = states(skin, "row_next", 16, 18, ARROW_FACES, (120, 160, 210), g["next"], EDGE)
    grip = states(skin, "pane_grip", 6, 60, ARROW_FACES, (120, 160, 210), g["grip"], EDGE)
    options = states(skin, "hall_options", 22, 20, ARROW_FACES, (120, 160, 210), g["gear"], EDGE)
    units = "".join([
        unit(1, (-80, 6, -58, 26), minimize, 0, "最小化"),
        unit(2, (-56, 6, -34, 26), maximize, 0, "最大化"),
        unit(12, (-56, 6, -34, 26), restore, 0, "还原"),
        unit(3, (-32, 6, -10, 26), close, 0, "关闭"),
        # The band of the web buttons: from the hall home's left edge with its
        # width, to the user information's right edge and bottom.
        unit(0, (250, 58, 322, 88), web, 0, "大厅首页"),
        unit(4, (-182, 58, -110, 88), web, 0, "个人信息"),
        unit(5, (250, 58, 322, 88), web, 0, "充值"),
        unit(16, (250, 58, 322, 88), web, 0, "社区"),
        unit(7, (0, 0, 0, 0), []),
        unit(17, (250, 58, 322, 88), web, 0, "商城"),
        unit(9, (6, 154, 226, -6), [], -3),
        unit(10, (232, 100, -6, -6), [], -5),
        unit(11, (226, 0, 232, 60), grip, -1, "隐藏/显示游戏列表"),
        unit(13, (226, 100, 232, -6), [], -1),
        unit(15, (330, 8, -100, 50), []),
        unit(20, (230, 64, 246, 82), previous, 0, "向左"),
        unit(21, (-106, 64, -90, 82), following, 0, "向右"),
        unit(19, (0, 0, 22, 20), options, 0, "大厅设置"),
        unit(18, (250, 58, 322, 88), web, 0, "客服"),
        unit(22, (250, 58, 322, 88), web, 0, "VIP"),
        unit(23, (250, 58, 322, 88), web, 0, "L秀"),
        unit(6, (0, 0, 0, 0), []), unit(8, (0, 0, 0, 0), []), unit(14, (0, 0, 0, 0), []),
    ])
    # The web prompt places its minimise and close buttons by these
    # rectangles, at the top right of its band as every dialog's close
    # button sits (33 pixels from the right, 28 down); other dialogs take
    # only their pictures.
    dialog_buttons = (control_unit(2, minimize, "最小化", (-57, 28, -35, 48))
                      + control_unit(3, close, "关闭", (-33, 28, -11, 48))
                      + control_unit(4, states(skin, "btn", 60, 24, [(70, 130, 210), (95, 160, 235), (40, 95, 170)],
                                               EDGE), "按钮")
                      + control_unit(35, states(skin, "btn35", 60, 24, [(90, 170, 90), (120, 200, 120),
                                                                         (60, 130, 60)], (40, 100, 40)), "按钮")
                      + tree_frame(skin))
    return skin_file(1024, 700, frame + units + dialog_buttons + chat_bar(skin))


CHAT_FACES = [(70, 130, 210), (95, 160, 235), (40, 95, 170)]


def chat_bar(skin):
    """The chat input bar's band and its six buttons: send, faces, font,
    phrases, service and search, each with a white glyph."""
    for name, top, bottom, width in (("chatbottomleft.bmp", (200, 220, 245), (150, 180, 225), 6),
                                     ("chatbottommid.bmp", (215, 230, 250), (170, 195, 235), 8),
                                     ("chatbottomright.bmp", (200, 220, 245), (150, 180, 225), 6)):
        write_bitmap(skin, name, [[blend(top, bottom, y / 25)] * width for y in range(26)])
    glyph = {
        "send": lambda x, y: 4 <= y <= 11 and 10 <= x <= 26 and (y in (7, 8) or abs(y - 7.5) <= (x - 20) * 0.8),
        "faces": lambda x, y: 9 <= (x - 8.5) ** 2 + (y - 7.5) ** 2 <= 30 or (y == 6 and x in (6, 11))
        or (y == 10 and 6 <= x <= 11),
        "font": lambda x, y: 3 <= y <= 12 and (abs(x - 8.5) * 2 <= y - 1 and abs(x - 8.5) * 2 >= y - 4 or y == 9 and 6 <= x <= 11),
        "phrases": lambda x, y: y in (4, 7, 10) and 4 <= x <= 13,
        "service": lambda x, y: 20 <= (x - 14.5) ** 2 * 0.4 + (y - 8) ** 2 <= 36 and y <= 9 or 9 <= y <= 12 and x in (6, 7, 22, 23),
        "search": lambda x, y: 9 <= (x - 14) ** 2 + (y - 7) ** 2 <= 20 or (17 <= x <= 21 and x - 17 == y - 10),
    }
    buttons = [(5, "send", 36, "发送"), (6, "faces", 18, "表情"), (7, "font", 18, "字体"),
               (8, "phrases", 18, "短语"), (39, "service", 30, "客服"), (40, "search", 36, "搜索")]
    return "".join(placed_control_unit(number, (width, 16),
                                       states(skin, "chatbar_" + stem, width, 16, CHAT_FACES, EDGE, glyph[stem]), help_text)
                   for number, stem, width, help_text in buttons)


def dialog_skin(skin):
    write_bitmap(skin, "dlg_top_left.bmp", band(20, 60, "left"))
    frame = window_frame(skin, "dlg", 60, ("dlg_top_left.bmp", 20), 20, 4)
    frame += bk_unit("DlgCenterUnit", (0, 0, FULL, FULL), "dlg_body.bmp")
    return skin_file(400, 300, frame)


GAME_IMAGE_SHAPES = {
    # room, group, area, not installed, "我的游戏", then the category tabs'
    # pictures: all, single player, board and cards, casual, (two spare),
    # local games.
    "square": lambda x, y: 2 <= x <= 13 and 2 <= y <= 13,
    "folder": lambda x, y: 1 <= x <= 14 and 4 <= y <= 13 or 1 <= x <= 6 and y == 3,
    "diamond": lambda x, y: abs(x - 7.5) + abs(y - 7.5) <= 7,
    "cross": lambda x, y: 2 <= x <= 13 and 2 <= y <= 13 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1),
    "star": lambda x, y: abs(x - 7.5) <= 1.5 or abs(y - 7.5) <= 1.5 or abs(x - y) <= 1 or abs(x + y - 15) <= 1,
    "disc": lambda x, y: (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42,
    "pawn": lambda x, y: (x - 7.5) ** 2 + (y - 5) ** 2 <= 9 or 4 <= x <= 11 and 9 <= y <= 13,
    "triangle": lambda x, y: y >= 2 and abs(x - 7.5) <= (y - 1) * 0.55 and y <= 13,
    "ring": lambda x, y: 16 <= (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 42,
}
GAME_IMAGES = [("square", (30, 110, 210)), ("folder", (230, 170, 40)), ("diamond", (60, 170, 80)),
               ("cross", (150, 150, 150)), ("star", (230, 130, 30)), ("disc", (40, 140, 220)),
               ("pawn", (120, 90, 200)), ("square", (200, 60, 60)), ("triangle", (40, 170, 120)),
               ("ring", (140, 140, 140)), ("ring", (140, 140, 140)), ("folder", (210, 90, 150))]


def game_images():
    """Pic/game.bmp: 16 x 16 images side by side, as GAME_IMAGES lists them."""
    rows = []
    for y in range(16):
        row = []
        for index, (shape, colour) in enumerate(GAME_IMAGES):
            inside = GAME_IMAGE_SHAPES[shape]
            row.extend(colour if inside(x, y) else MAGENTA for x in range(16))
        rows.append(row)
    return rows


def tree_frame(skin):
    """The game tree panel's frame: ControlUnit 9 above and below (six
    pieces), ControlUnit 11 at the sides (left, right)."""
    light, dark = (214, 228, 248), (150, 180, 222)
    write_bitmap(skin, "tree_top_left.bmp", [[dark if x == 0 or y == 0 else light for x in range(6)] for y in range(6)])
    write_bitmap(skin, "tree_top_mid.bmp", [[dark if y == 0 else light for x in range(4)] for y in range(6)])
    write_bitmap(skin, "tree_top_right.bmp", [[dark if x == 5 or y == 0 else light for x in range(6)] for y in range(6)])
    write_bitmap(skin, "tree_bottom_left.bmp", [[dark if x == 0 or y == 5 else light for x in range(6)]
                                                for y in range(6)])
    write_bitmap(skin, "tree_bottom_mid.bmp", [[dark if y == 5 else light for x in range(4)] for y in range(6)])
    write_bitmap(skin, "tree_bottom_right.bmp", [[dark if x == 5 or y == 5 else light for x in range(6)]
                                                 for y in range(6)])
    write_bitmap(skin, "tree_left.bmp", [[dark if x == 0 else light for x in range(4)] for y in range(4)])
    write_bitmap(skin, "tree_right.bmp", [[dark if x == 3 else light for x in range(4)] for y in range(4)])
    return (control_unit(9, ["tree_top_left.bmp", "tree_top_mid.bmp", "tree_top_right.bmp", "tree_bottom_left.bmp",
                             "tree_bottom_mid.bmp", "tree_bottom_right.bmp"])
            + control_unit(11, ["tree_left.bmp", "tree_right.bmp"]))


def phrases():
    texts = ["短语设置......", "大家好，很高兴见到各位！", "快点吧，我等得花儿都谢了！", "不要走，决战到天亮！",
             "再见了，我会想念大家的！"]
    items = "".join("\t<PharseItem>%s</PharseItem>\n" % t for t in texts)
    return '<?xml version="1.0" encoding="gb2312"?>\r\n<PharseConfig>\n%s</PharseConfig>\r\n' % items


def plain_region_file():
    """Region 0: every link takes its built-in page."""
    return '<?xml version="1.0" encoding="gb2312"?>\r\n<RegionCfg>\r\n<LinkConfig></LinkConfig>\r\n</RegionCfg>\r\n'


def region_file():
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n<RegionCfg>\r\n<LinkConfig><Store>http://shop.lumogame.com/'
            "region1/list.jsp</Store></LinkConfig>\r\n<Region><Name>华东一区</Name></Region>\r\n</RegionCfg>\r\n")


INFO_TOP = (214, 230, 250)
INFO_BOTTOM = (244, 248, 255)


def info_frame(width, height, side):
    """A piece of the user information panel's frame: a light gradient with
    a blue border, its outer corners cut (magenta)."""
    rows = []
    for y in range(height):
        colour = blend(INFO_TOP, INFO_BOTTOM, min(1.0, y / 40))
        row = []
        for x in range(width):
            outer = x if side == "left" else width - 1 - x
            corner_y = min(y, height - 1 - y)
            if side != "mid" and outer + corner_y < 3:
                row.append(MAGENTA)
            elif y in (0, height - 1) or (side != "mid" and outer == 0):
                row.append(EDGE)
            else:
                row.append(colour)
        rows.append(row)
    return rows


def info_panel(folder):
    """The user information panel: its frame folded (50 pixels) and unfolded
    (220), and its fold buttons: an arrow down to unfold, up to fold."""
    for stem, height in (("infofurl", 50), ("infounwrap", 220)):
        write_bitmap(folder, "skin/%sleft.bmp" % stem, info_frame(8, height, "left"))
        write_bitmap(folder, "skin/%smid.bmp" % stem, info_frame(4, height, "mid"))
        write_bitmap(folder, "skin/%sright.bmp" % stem, info_frame(8, height, "right"))
    down = lambda x, y: 6 <= y <= 11 and abs(x - 8.5) <= (11 - y) * 0.9
    up = lambda x, y: 6 <= y <= 11 and abs(x - 8.5) <= (y - 6) * 0.9
    for stem, glyph in (("infofurlbt", down), ("infounwrapbt", up)):
        for number, face in zip((1, 2, 3), ARROW_FACES):
            write_bitmap(folder, "skin/%s_%d.bmp" % (stem, number), button(18, 18, face, EDGE, glyph, EDGE))


def web_frame(folder):
    """The hall page's frame: nine pieces of a blue border 6 pixels wide
    (5 high) with a light inner line (drawn as they are: no key colour)."""
    outer, inner, body = (70, 130, 205), (196, 216, 242), (255, 255, 255)

    def piece(width, height, edges):
        rows = []
        for y in range(height):
            row = []
            for x in range(width):
                # Distance to the frame's outside along each edge the piece has.
                near = [d for d, on in ((x, "l" in edges), (width - 1 - x, "r" in edges), (y, "t" in edges),
                                        (height - 1 - y, "b" in edges)) if on]
                depth = min(near) if near else 99
                row.append(outer if depth < 3 else inner if depth < 4 else body)
            rows.append(row)
        return rows

    for name, (width, height, edges) in {
            "webtopleft": (6, 5, "lt"), "webtopmid": (3, 5, "t"), "webtopright": (6, 5, "rt"),
            "webbottomleft": (6, 5, "lb"), "webbottommid": (3, 5, "b"), "webbottomright": (6, 5, "rb"),
            "webmidleft": (6, 3, "l"), "webmidright": (6, 3, "r"), "webmid": (3, 3, "")}.items():
        write_bitmap(folder, "skin/%s.bmp" % name, piece(width, height, edges))


SHOW_SIZE = (140, 220)


def show_gif(width, height, pixels, palette):
    """A GIF of any size, written as make_login_fixtures writes its heads."""
    import struct
    table = b"".join(bytes(colour) for colour in palette + [(0, 0, 0)] * (256 - len(palette)))
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([8])
    data = make_login_fixtures.lzw_codes(pixels)
    blocks = b"".join(bytes([len(data[at:at + 255])]) + data[at:at + 255] for at in range(0, len(data), 255))
    return head + table + image + blocks + b"\x00;"


def show_figure(index, dressed):
    """The avatar show's whole figure: head, body and legs on white, the
    body in the figure's colour when dressed (palette: 0 white, 1 skin,
    2 hair, 3 clothes, 4 edge)."""
    width, height = SHOW_SIZE
    pixels = []
    for y in range(height):
        for x in range(width):
            dx = x - width / 2
            if (dx * dx) / 324 + ((y - 48) ** 2) / 441 <= 1:
                pixels.append(2 if y < 40 else 1)
            elif 72 <= y <= 150 and abs(dx) <= 22 + (y - 72) * 0.12:
                pixels.append(3 if dressed else 1)
            elif 72 <= y <= 130 and 26 <= abs(dx) <= 34:
                pixels.append(1)
            elif 150 < y <= 205 and 5 <= abs(dx) <= 18:
                pixels.append(3 if dressed else 1)
            else:
                pixels.append(0)
    return pixels


def avatar_show(folder):
    """outshow/<n>/nude.gif and default.gif of the figures 0 to 4: the
    pictures the user information panel and dialog show."""
    clothes = [(60, 110, 200), (200, 80, 80), (70, 160, 90), (150, 90, 180), (230, 150, 40)]
    for index, colour in enumerate(clothes):
        hair = make_login_fixtures.HAIR[index % len(make_login_fixtures.HAIR)]
        palette = [WHITE, make_login_fixtures.SKIN, hair, colour, EDGE]
        for name, dressed in (("nude.gif", False), ("default.gif", True)):
            path = os.path.join(folder, "outshow", str(index), name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(show_gif(*SHOW_SIZE, show_figure(index, dressed), palette))


def scene_config():
    return '<?xml version="1.0" encoding="gb2312"?>\r\n<SceneConfig>\r\n<defaultisp>0</defaultisp>\r\n</SceneConfig>\r\n'


def run_writer(module, folder):
    saved = sys.argv
    sys.argv = [module.__file__, folder]
    try:
        module.main()
    finally:
        sys.argv = saved


def main():
    folder = sys.argv[1]
    skin = os.path.join(folder, "skin")
    os.makedirs(skin, exist_ok=True)
    run_writer(make_list_fixtures, folder)
    run_writer(make_tab_fixtures, folder)
    # Table rooms' chat-group bar takes ControlUnits 10, 28, 29, 30 and 38.
    room_bar = make_room_skin_fixtures.bar_control_units(folder)
    write_text(folder, "skin/SceneSkin.xml", scene_skin(skin).replace("</DlgConfig>", room_bar + "</DlgConfig>"))
    make_room_skin_fixtures.write_frame(folder)
    make_table_fixtures.write_lobby_pictures(folder)
    write_text(folder, "skin/dlgbk.xml", dialog_skin(skin))
    write_bitmap(folder, "Pic/game.bmp", game_images())
    write_text(folder, "config/phrase.xml", phrases())
    write_text(folder, "region/0/Region.xml", plain_region_file())
    write_text(folder, "region/1/Region.xml", region_file())
    run_writer(make_login_fixtures, folder)
    write_text(folder, "SceneConfig.xml", scene_config())
    info_panel(folder)
    avatar_show(folder)
    web_frame(folder)


if __name__ == "__main__":
    main()
