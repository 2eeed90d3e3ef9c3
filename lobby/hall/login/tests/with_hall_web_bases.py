#!/usr/bin/env python3
"""Runs one command while four web bases of the test portal serve the hall's remote files.

    with_hall_web_bases.py [--timeout S] -- COMMAND...

Each of the first three web bases serves lumogameconfig/config.xml and
region.xml (GB2312) that name their own provider and login servers; the
first also serves gamelist.xml and the tree files. The second answers in
slow pieces, so the first one's files always arrive first; the third is
slower still, for tests that close while a download waits. The fourth is
down for maintenance: it answers both files with a page. The command finds
their addresses in LUMO_HALL_WEB_FAST, LUMO_HALL_WEB_SLOW,
LUMO_HALL_WEB_STALLED and LUMO_HALL_WEB_MAINTENANCE.
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tests", "portal"))

from command_runner import parse_runner_arguments, run_command  # noqa: E402
from web_base import WebBase  # noqa: E402

PAD = "<!-- %s -->" % ("pad " * 400)   # spreads a file over several trickled pieces


def config_xml(isp, login_port):
    return f"""<?xml version="1.0" encoding="gb2312"?>
<config>
<loginsrvlist><srv isp="{isp}" ip="127.0.0.{isp}" port="{login_port}"/></loginsrvlist>
<upgradesrvcfg><upgradesrv isp="{isp}" ip="http://download{isp}.example/"/></upgradesrvcfg>
<accountsrv hg="http://hg{isp}.example/" account="http://account{isp}.example/"/>
</config>
{PAD}
"""


def region_xml(isp):
    return f"""<?xml version="1.0" encoding="gb2312"?>
<regions>
<msgurlconfig id="0"><loginmsg url="http://news{isp}.example/地区" cx="300" cy="200"/></msgurlconfig>
</regions>
{PAD}
"""


GAMELIST = """<?xml version="1.0" encoding="gb2312"?>
<gamelist><g i="1001" c="10"/><g i="1002" c="7"/><g i="1001" c="3"/></gamelist>
"""
TREE = """<?xml version="1.0" encoding="gb2312"?>
<gamelist text="全部游戏" id="1"><game id="1001" text="象棋"/></gamelist>
"""


def write_base(root, isp, login_port, extra=False):
    folder = os.path.join(root, "lumogameconfig")
    os.makedirs(folder)
    files = {"config.xml": config_xml(isp, login_port), "region.xml": region_xml(isp)}
    if extra:
        files.update({"gamelist.xml": GAMELIST, "gametree.xml": TREE, "unsaved.xml": TREE,
                      "broken.xml": "<gamelist><game></gamelist"})
    for name, text in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(text.encode("gb2312"))


def write_maintenance_base(root):
    folder = os.path.join(root, "lumogameconfig")
    os.makedirs(folder)
    for name in ("config.xml", "region.xml"):
        with open(os.path.join(folder, name), "wb") as out:
            out.write("<html><body>维护中</body></html>\r\n".encode("gb2312"))


class TricklingWebBase(WebBase):
    """A web base that sends every file in 512-byte pieces, `pause` seconds apart."""

    def __init__(self, root, pause):
        super().__init__(root)
        plain = self._server.RequestHandlerClass

        class Trickling(plain):
            def _write(self, data, _pause):
                plain._write(self, data, pause)

        self._server.RequestHandlerClass = Trickling


def main():
    args = parse_runner_arguments(argparse.ArgumentParser(description=__doc__.splitlines()[0]))
    state = tempfile.mkdtemp(prefix="lumo-hall-web-")
    bases = []
    try:
        for name, isp, extra in (("fast", 1, True), ("slow", 2, False), ("stalled", 3, False)):
            write_base(os.path.join(state, name), isp, 3000 + isp, extra)
        write_maintenance_base(os.path.join(state, "maintenance"))
        bases = [WebBase(os.path.join(state, "fast")).start(),
                 TricklingWebBase(os.path.join(state, "slow"), 0.3).start(),
                 TricklingWebBase(os.path.join(state, "stalled"), 1.0).start(),
                 WebBase(os.path.join(state, "maintenance")).start()]
        environment = {k: v for k, v in os.environ.items() if k.lower() not in ("http_proxy", "https_proxy")}
        environment.update(LUMO_HALL_WEB_FAST=bases[0].url, LUMO_HALL_WEB_SLOW=bases[1].url,
                           LUMO_HALL_WEB_STALLED=bases[2].url, LUMO_HALL_WEB_MAINTENANCE=bases[3].url)
        return run_command("with_hall_web_bases", args, environment)
    finally:
        for base in bases:
            base.stop()
        shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
