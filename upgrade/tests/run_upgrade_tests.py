#!/usr/bin/env python3
"""Runs a test program of the upgrade agent against the local web base.

    run_upgrade_tests.py --fixtures DIR --make-package MakePackage.exe
                         [--agent LumoUpgrade.exe] [--tls-der FILE] [--skins DIR] -- wine64 TEST.exe

Starts the test portal's web base on DIR/web, writes the upgrade lists (they
name the web base's port), packages, cabinets and signatures, then runs the
command. With --tls-der a twin of the web base serves the same folder over
HTTPS, with a certificate whose authority's DER form goes to FILE (the
redirect to it waits in pkg/upgtest_redirect_https). DIR/links holds folder
links beside and inside component folders (LINK_CASES), DIR/linkpaths links
on the way to what an install changes (LINK_PATH_CASES), DIR/temps the
temporary folders of the download table's rows, two with links in them
(DOWNLOAD_LINKS). A second web base on 127.0.0.2 serves the same folder:
the host that addresses naming two hosts point to, which no request may
reach. With --skins (an installed lobby's skin folder) DIR/skin gets what
the agent loads of it, as an install has beside the agent: dlgbk.xml,
SceneSkin.xml and the pictures they name. Debian's tinyproxy serves as an
HTTP proxy (its files in DIR/proxy), for the rows that set the user's
proxy.
The command runs with:
  LUMO_WEB_BASE          "http://127.0.0.1:PORT/"
  LUMO_HTTP_PROXY_PORT   tinyproxy's port on 127.0.0.1
  LUMO_OTHER_HOST        "http://127.0.0.2:PORT/"
  LUMO_UPGRADE_FIXTURES  DIR as a Wine path
  LUMO_PUBLISHER_A       SHA-256 of the certificate that signs the good cabinets
  LUMO_UPGRADE_AGENT     the agent program as a Wine path
  LUMO_LOCKED_PARENT     "1" when DIR/locked takes no new entries (its
                         folder "game" does); empty when that cannot be made
  LUMO_FULL_VOLUME       "1" when DIR/full is a volume of its own too small
                         for upgtest_full's package (a tmpfs, which root
                         can mount); empty when that cannot be made
DIR/logs holds links at the names of failure logs (LOG_LINK_CASES). While
the file DIR/race/go exists, a thread makes DIR/race/place/missing a link
to DIR/race/outside and removes it again, round after round; once go is
gone it writes the number of rounds to DIR/race/rounds.
"""

import argparse
import contextlib
import os
import re
import shutil
import subprocess
import struct
import sys
import threading
import zlib
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "portal"))

from peer_keeper import start_kept, wait_kept  # noqa: E402
from proxies import TinyProxy  # noqa: E402
from tls_certificate import portal_certificate  # noqa: E402
from web_base import WebBase  # noqa: E402
from upgrade_fixtures import (Fixtures, Signer, change_signed_cabinet, change_signer_signature,  # noqa: E402
                              copy_signature, patch_bytes, redigest_signed_cabinet, to_windows, upgrade_list)

LIST_CASES = {
    "order": upgrade_list("", [103, 101, 105]),
    "equal": upgrade_list("", [101, 101]),
    "suffix": upgrade_list("", ["104b", "abc", " 106"]),
    "caps": upgrade_list("", [103], root="Versions"),
    "othername": upgrade_list("", [103], extra='  <Version ID="110"/>\r\n  <item ID="111"/>\r\n'),
    "comment": upgrade_list("", [103], extra="  <!-- not a version -->\r\n"),
    "noid": upgrade_list("", [103], extra="  <version/>\r\n"),
    "twice": upgrade_list("", [103, 103]),
    "gb2312": upgrade_list("", [103], extra='  <备注 ID="110"/>\r\n').replace(
        '<?xml version="1.0"?>', '<?xml version="1.0" encoding="gb2312"?>'),
    # Refused before any parser sees them: a document type, whose entities
    # would expand inside the DOM, and one level deeper than the bound.
    "doctype": upgrade_list("", [103]).replace("<versions", '<!DOCTYPE versions [<!ENTITY v "9">]>\r\n<versions'),
    "deep": upgrade_list("", [103], extra="<x>" * 256 + "</x>" * 256),
}


def package_103():
    return {
        "readme.txt": b"version 103\r\n",
        "data/level1.dat": bytes(range(256)) * 40,
        "data/maps/map1.map": b"MAP1" * 1000,
        "empty.bin": b"",
        "block.bin": bytes((i * 7) & 255 for i in range(10240)),
        "ro.txt": b"replaced read-only file\r\n",
    }


# Addresses whose text names the web base and after an "@" a second host:
# (form, the origin and the rest after the "@").
TWO_HOST_FORMS = {
    "query": "%s?@%s",
    "fragment": "%s#@%s",
    "user": "%s@%s",
    "backslash": "%s\\@%s",
    "pathquery": "%s?x/@%s",
}


def build(fixtures, web, agent, secure_port=None, other=None):
    f = fixtures
    good103 = f.make_package(f.path("paks", "103.pak"), package_103())
    replacement = agent or f.make_package_exe
    with open(replacement, "rb") as source:
        new_agent = source.read()
    good105 = f.make_package(f.path("paks", "105.pak"), {
        "readme.txt": b"version 105\r\n",
        "data/level2.dat": b"level two" * 100,
        "LumoUpgrade.exe": new_agent,
    })

    def offer(component, versions, cabs, src=None):
        src = src if src is not None else web + "pkg/" + component
        f.write("web/hallconfig/%s/upgrade.xml" % component, upgrade_list(src, versions))
        for version, cab in cabs.items():
            shutil.copyfile(cab, f.path("web", "pkg", component, "%d.cab" % version))

    cab103 = f.make_cabinet(f.path("cabs", "103.cab"), [("103.pak", good103)], compress=False)
    cab105 = f.make_cabinet(f.path("cabs", "105.cab"), [("105.pak", good105)], compress=True)
    offer("upgtest_main", [103, 101, 105], {103: cab103, 105: cab105})
    offer("upgtest_game", [103, 101, 105], {103: cab103, 105: cab105})
    offer("upgtest_quiet", [103], {103: cab103})
    # Two packages that replace the agent, then one that does not: in one
    # run the agent replaces itself while it runs from its ".tmp" name.
    thrice = {}
    for version in (102, 103, 104):
        elements = {"readme.txt": b"version %d\r\n" % version, "v%d.txt" % version: b"added"}
        if version < 104:
            elements["LumoUpgrade.exe"] = new_agent
        pak = f.make_package(f.path("paks", "upgtest_thrice", "%d.pak" % version), elements)
        thrice[version] = f.make_cabinet(f.path("cabs", "thrice-%d.cab" % version), [("%d.pak" % version, pak)],
                                         compress=True)
    offer("upgtest_thrice", [102, 103, 104], thrice)
    # A package whose entry lies two folders down: LINK_PATH_CASES put a
    # link on its way.
    pak = f.make_package(f.path("paks", "upgtest_linkpath", "102.pak"), {
        "readme.txt": b"version 102\r\n",
        "data/maps/keep.txt": b"version 102 keep",
    })
    offer("upgtest_linkpath", [102], {102: f.make_cabinet(f.path("cabs", "linkpath.cab"), [("102.pak", pak)],
                                                           compress=True)})
    # One replacing file and many new ones in a folder the game has: the
    # agent can be ended while it moves them in one by one.
    many = {"readme.txt": b"version 102, many files\r\n"}
    many.update({"sub/data/z%04d.txt" % n: b"new file %d\r\n" % n for n in range(1500)})
    pak = f.make_package(f.path("paks", "upgtest_linkundo", "102.pak"), many)
    offer("upgtest_linkundo", [102], {102: f.make_cabinet(f.path("cabs", "linkundo.cab"), [("102.pak", pak)],
                                                           compress=True)})
    # A package larger than the volume of DIR/full: its staging fills it.
    pak = f.make_package(f.path("paks", "upgtest_full", "103.pak"), {
        "readme.txt": b"version 103\r\n",
        "data/big.bin": os.urandom(FULL_VOLUME_BYTES * 2),
    })
    offer("upgtest_full", [103], {103: f.make_cabinet(f.path("cabs", "full.cab"), [("103.pak", pak)],
                                                       compress=True)})

    for name, text in LIST_CASES.items():
        f.write("web/lists/%s.xml" % name, text)
    f.write("web/lists/notxml.xml", "this is no list")

    # A server that sends no Content-Length.
    offer("upgtest_nolen", [103], {})
    with open(cab103, "rb") as source:
        f.write("web/pkg/upgtest_nolen/103.cab.raw",
                b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n" + source.read())
    # A list whose package is missing, and a cabinet cut short after its head.
    offer("upgtest_nocab", [103], {})
    with open(cab103, "rb") as source:
        whole = source.read()
    f.write("web/pkg/upgtest_brokencab/103.cab", whole[:len(whole) // 2])
    offer("upgtest_brokencab", [103], {})
    # Package sources that are no web base of the portal, or that cannot be reached.
    offer("upgtest_foreign", [103], {}, src=web.replace("127.0.0.1", "localhost") + "pkg/upgtest_main/")
    offer("upgtest_fallback", [103], {}, src="http://127.0.0.1:9/pkg/")

    # Cabinets with names that are no plain file names, beside a good package.
    payload = f.path("scratch", "x")
    with open(payload, "wb") as out:
        out.write(b"outside")
    for component, stored, marker, replacement in [
            ("upgtest_cab_dotdot", "QQ/x", b"QQ\\x\0", b"..\\x\0"),
            ("upgtest_cab_drive", "QQ/x", b"QQ\\x\0", b"C:\\x\0"),
            ("upgtest_cab_star", "*", None, None),
            ("upgtest_cab_parent", "QQ", b"QQ\0", b"..\0")]:
        cab = f.make_cabinet(f.path("cabs", component + ".cab"), [("103.pak", good103), (stored, payload)],
                             compress=False)
        if marker:
            patch_bytes(cab, marker, replacement)
        offer(component, [103], {103: cab})

    # Packages with such names, each beside a good file.
    for component, element, marker, replacement in [
            ("upgtest_pak_star", "*", None, None),
            ("upgtest_pak_parent", "..", None, None),
            ("upgtest_pak_device", "sub/CON", None, None),
            ("upgtest_pak_dotdot", "QQQQ", "QQQQ", "..\\x"),
            ("upgtest_pak_drive", "QQQQ", "QQQQ", "C:\\x")]:
        pak = f.make_package(f.path("paks", component, "103.pak"), {"good.txt": b"good", element: b"bad"})
        if marker:
            patch_bytes(pak, marker.encode("utf-16-le"), replacement.encode("utf-16-le"))
        cab = f.make_cabinet(f.path("cabs", component + ".cab"), [("103.pak", pak)], compress=True)
        offer(component, [103], {103: cab})

    # Hostile answers; each must leave the installed folder as it was.
    # A package cut short inside a cabinet whose checksums are sound.
    cut = f.make_package(f.path("paks", "upgtest_truncated", "103.pak"), {
        "a1.txt": b"version 103\r\n",
        "big.bin": bytes((i * 131 + 7) & 255 for i in range(300000)),
    })
    with open(cut, "r+b") as pak:
        pak.truncate(163840)
    offer("upgtest_truncated", [103], {103: f.make_cabinet(f.path("cabs", "truncated.cab"), [("103.pak", cut)],
                                                           compress=True)})
    # A package whose last stream is named like a folder the game has, after
    # six replaced files, a new folder and a file in an existing folder.
    colliding = {"a%d.txt" % n: b"version 103 file %d\r\n" % n for n in range(1, 7)}
    colliding.update({"newdir/new.txt": b"new", "sub/x.txt": b"version 103 x", "zdata": b"a stream where a folder is"})
    cab = f.make_cabinet(f.path("cabs", "collide.cab"),
                         [("103.pak", f.make_package(f.path("paks", "upgtest_collide", "103.pak"), colliding))],
                         compress=True)
    offer("upgtest_collide", [103], {103: cab})
    # One replacing file and many new ones, each its own move: an install
    # long enough to end the agent in the middle of it.
    many = {"readme.txt": b"version 103, many files\r\n"}
    many.update({"z%04d.txt" % n: b"new file %d\r\n" % n for n in range(1500)})
    cab = f.make_cabinet(f.path("cabs", "many.cab"),
                         [("103.pak", f.make_package(f.path("paks", "upgtest_many", "103.pak"), many))], compress=True)
    offer("upgtest_many", [103], {103: cab})
    # Redirects to another host (the same server under another name) and
    # within the list's origin; a good cabinet waits at the redirects' end.
    foreign = web.replace("127.0.0.1", "localhost")

    def redirect(relative, location):
        f.write(relative + ".raw", "HTTP/1.0 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n" % location)

    shutil.copyfile(cab103, f.path("web", "moved", "103.cab"))
    offer("upgtest_redirect_foreign", [103], {})
    redirect("web/pkg/upgtest_redirect_foreign/103.cab", foreign + "moved/103.cab")
    offer("upgtest_redirect_same", [103], {})
    redirect("web/pkg/upgtest_redirect_same/103.cab", "/moved/103.cab")
    redirect("web/lists/redirect-foreign.xml", foreign + "lists/order.xml")
    redirect("web/lists/redirect-same.xml", "order.xml")
    redirect("web/lists/redirect-loop.xml", "redirect-loop.xml")
    if other:
        # Each form as a cabinet's redirect, as the list's package base and
        # as the list's redirect; the second host has every file.
        origin, second = web.rstrip("/"), other[len("http://"):]
        for name, form in TWO_HOST_FORMS.items():
            component = "upgtest_2h_redirect_" + name
            offer(component, [103], {})
            redirect("web/pkg/%s/103.cab" % component, form % (origin, second + "moved/103.cab"))
            offer("upgtest_2h_base_" + name, [103], {}, src=form % (origin, second + "pkg/upgtest_main"))
            redirect("web/lists/2h-%s.xml" % name, form % (origin, second + "lists/order.xml"))
        # A package base whose line ends, written as character references,
        # would add header lines to the cabinet's request.
        offer("upgtest_crlf_base", [103], {},
              src=web + "pkg&#13;&#10;X-Injected:yes&#13;&#10;Host:" + second + "pkg/upgtest_main")

    # Signatures.
    signer_a = Signer(f.path("scratch", "keys", "a"), "Lumo Test Publisher A")
    signer_b = Signer(f.path("scratch", "keys", "b"), "Lumo Test Publisher B")
    signed_a = signer_a.sign(cab103, f.path("cabs", "signed-a.cab"))
    signed_b = signer_b.sign(cab103, f.path("cabs", "signed-b.cab"))
    tampered = f.path("cabs", "tampered.cab")
    shutil.copyfile(signed_a, tampered)
    with open(tampered, "r+b") as cab:
        cab.seek(os.path.getsize(cab103) // 2)
        byte = cab.read(1)
        cab.seek(-1, 1)
        cab.write(bytes([byte[0] ^ 0x55]))
    offer("upgtest_signed", [103], {103: signed_a})
    offer("upgtest_wrongpub", [103], {103: signed_b})
    offer("upgtest_tampered", [103], {103: tampered})
    cab103z = f.make_cabinet(f.path("cabs", "103z.cab"), [("103.pak", good103)], compress=True)
    signer_a.sign(cab103z, f.path("cabs", "signed-a-mszip.cab"))
    tampered_cleared = change_signed_cabinet(signed_a, f.path("cabs", "tampered-cleared.cab"), b"version 103",
                                             b"version 1X3")
    # The same change with the digest inside the signature rewritten to
    # match; the signer's signature value changed; and another package
    # carrying a copy of the signature, re-digested.
    redigested = redigest_signed_cabinet(
        change_signed_cabinet(signed_a, f.path("cabs", "redigested.cab"), b"version 103", b"version 1X3"), signed_a)
    change_signer_signature(signed_a, f.path("cabs", "signer-signature-changed.cab"))
    other = f.make_package(f.path("paks", "other", "103.pak"), {"readme.txt": b"another package 103\r\n"})
    copied = copy_signature(signer_b.sign(f.make_cabinet(f.path("cabs", "other.cab"), [("103.pak", other)], False),
                                          f.path("cabs", "other-signed.cab")),
                            signed_a, f.path("cabs", "copied-signature.cab"))
    offer("upgtest_unsignedpub", [103], {103: cab103})
    if secure_port:
        # From the download host (which the test names in config.xml) to the
        # same host over HTTPS.
        offer("upgtest_redirect_https", [103], {}, src=foreign + "pkg/upgtest_redirect_https/")
        redirect("web/pkg/upgtest_redirect_https/103.cab", "https://localhost:%d/moved/103.cab" % secure_port)
    # Signed and unsigned cabinets on a host the portal's configuration does
    # not name.
    offer("upgtest_foreign_signed", [103], {103: signed_a}, src=foreign + "pkg/upgtest_foreign_signed/")
    offer("upgtest_foreign_unsigned", [103], {103: cab103}, src=foreign + "pkg/upgtest_foreign_unsigned/")
    build_download_rows(f, web, good103, cab103, {
        "tampered": tampered_cleared, "redigested": redigested, "copiedsig": copied, "signed": signed_a})
    return signer_a.sha256


# The rows of the agent's download table (AgentDownloadTest.cpp): each a
# component offering 103 whose download goes wrong in its own way, each
# run with a temporary folder of its own under DIR/temps (see
# make_download_temps).
def build_download_rows(f, web, good103, cab103, signed):
    def offer(component, cab=None, behave=None):
        f.write("web/hallconfig/%s/upgrade.xml" % component, upgrade_list(web + "pkg/" + component, [103]))
        if cab:
            shutil.copyfile(cab, f.path("web", "pkg", component, "103.cab"))
        if behave:
            f.write("web/pkg/%s/103.cab.behave" % component, behave)

    # What a second process renames over the cabinet, and over the package.
    swapped = f.make_package(f.path("paks", "swapped", "103.pak"), {"readme.txt": b"swapped 103\r\n"})
    f.make_cabinet(f.path("cabs", "swapped-103.cab"), [("103.pak", swapped)], compress=False)
    for component in ("upgtest_dl_swapcab", "upgtest_dl_swappak", "upgtest_dl_linkroot", "upgtest_dl_linkcomp"):
        offer(component, cab103)
    payload = f.path("scratch", "version.dll")
    with open(payload, "wb") as out:
        out.write(b"MZ not the system's version.dll")
    offer("upgtest_dl_extra", f.make_cabinet(f.path("cabs", "extra-name.cab"),
                                             [("103.pak", good103), ("version.dll", payload)], compress=False))
    # Signed cabinets, by name: "upgtest_dl_" and the name.
    for name, cab in signed.items():
        offer("upgtest_dl_" + name, cab)
    offer("upgtest_dl_overlong", cab103, "endless=1000")
    offer("upgtest_dl_nolength", cab103, "endless=-1")
    offer("upgtest_dl_silent", cab103, "silence=60")
    # The head, then one byte half a second after each stall bound of the
    # row (3 s), the library's own wait restarted by each.
    offer("upgtest_dl_trickle", cab103, "dribble=3500")
    # The head itself one byte every 2.5 s, each within the row's stall
    # bound: the size query's and the cabinet's.
    offer("upgtest_dl_driphead", cab103, "drip=2500")
    # 1 GiB and a byte announced, then bytes without end.
    offer("upgtest_dl_overlimit", cab103, "endless=1073741825")
    # The same only in the cabinet's own answer: the size query before it
    # is told the cabinet's length.
    offer("upgtest_dl_getoverlimit", cab103, "plain=1&endless=1073741825")
    # A cabinet of a few KB, its body one byte a millisecond: about 1 KB/s.
    slow = f.make_package(f.path("paks", "upgtest_dl_slow", "103.pak"), {
        "readme.txt": b"version 103\r\n",
        "slow.bin": bytes(range(256)) * 16,
    })
    offer("upgtest_dl_slow", f.make_cabinet(f.path("cabs", "slow.cab"), [("103.pak", slow)], compress=False),
          "dribble=1")
    offer("upgtest_dl_bomb", make_bomb_cabinet(f.path("cabs", "bomb.cab")))
    offer("upgtest_dl_budget", cab103)
    # A server that never answers a cabinet, and a list whose head comes
    # and then nothing.
    offer("upgtest_dl_hold", cab103, "hold=60")
    f.write("web/lists/silent.xml", upgrade_list(web + "pkg/upgtest_main", [103]))
    f.write("web/lists/silent.xml.behave", "silence=60")
    # A length announced that the body falls short of.
    with open(cab103, "rb") as source:
        whole = source.read()
    f.write("web/pkg/upgtest_dl_short/103.cab.raw",
            b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % (len(whole) + 1000) + whole)
    offer("upgtest_dl_huge")
    with open(cab103, "rb") as source:
        f.write("web/pkg/upgtest_dl_huge/103.cab.raw",
                b"HTTP/1.0 200 OK\r\nContent-Length: 10737418240\r\n\r\n" + source.read())
    # 103 installs; 105's cabinet holds a package that is no compound file.
    junk = f.path("paks", "upgtest_badsecond", "105.pak")
    with open(junk, "wb") as out:
        out.write(b"no package")
    f.write("web/hallconfig/upgtest_badsecond/upgrade.xml", upgrade_list(web + "pkg/upgtest_badsecond", [103, 105]))
    shutil.copyfile(cab103, f.path("web", "pkg", "upgtest_badsecond", "103.cab"))
    f.make_cabinet(f.path("web", "pkg", "upgtest_badsecond", "105.cab"), [("105.pak", junk)], compress=False)


BOMB_PACKAGE_BYTES = 1181116006  # about 1.1 GiB


def make_bomb_cabinet(cab_path, name=b"103.pak", size=BOMB_PACKAGE_BYTES):
    """An MSZIP cabinet of about 2 MB whose one file is 1.1 GiB of zeros.

    Byte for byte what gcab -z makes of such a file (written with head -c
    from /dev/zero) but for the date and the blocks' checksums (0: none),
    written here without the file: gcab takes minutes over it."""
    block = 32768
    full, rest = divmod(size, block)

    def mszip(length):
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        return b"CK" + compressor.compress(bytes(length)) + compressor.flush()

    blocks = [(mszip(block), block)] * full + ([(mszip(rest), rest)] if rest else [])
    date, clock = (2026 - 1980) << 9 | 1 << 5 | 1, 0
    entry = struct.pack("<IIHHHH", size, 0, 0, date, clock, 0x20) + name + b"\0"
    files_at = 36 + 8
    data_at = files_at + len(entry)
    total = data_at + sum(8 + len(data) for data, _ in blocks)
    header = b"MSCF" + struct.pack("<IIIIIBBHHHHH", 0, total, 0, files_at, 0, 3, 1, 1, 1, 0, 0, 0)
    folder = struct.pack("<IHH", data_at, len(blocks), 1)
    with open(cab_path, "wb") as out:
        out.write(header + folder + entry)
        for data, length in blocks:
            out.write(struct.pack("<IHH", 0, len(data), length) + data)
    return cab_path


# A temporary folder for each row of the download table, DIR/temps/COMPONENT;
# in two of them the download folder passes a link to the folder "outside"
# beside it, which holds what the agent would delete or write there
# (COMPONENT/103.cab and 103.pak, keep.txt; for the component's link the
# cabinet and package lie in outside itself).
DOWNLOAD_LINKS = {
    "upgtest_dl_linkroot": "LUMOGAME_UPGRADE",
    "upgtest_dl_linkcomp": "LUMOGAME_UPGRADE/upgtest_dl_linkcomp",
}


def make_download_temps(root):
    for component, link in DOWNLOAD_LINKS.items():
        base = os.path.join(root, "temps", component)
        outside = os.path.join(base, "outside")
        inner = outside if link.endswith(component) else os.path.join(outside, component)
        os.makedirs(inner)
        for name in ("103.cab", "103.pak"):
            with open(os.path.join(inner, name), "wb") as out:
                out.write(b"outside")
        with open(os.path.join(outside, "keep.txt"), "wb") as out:
            out.write(b"outside")
        path = os.path.join(base, link)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(outside, path)


# Links beside and inside a component's folder "game" (which holds an
# empty folder "inner"), each to the folder "outside" beside it, which
# holds keep.txt. Only this side can make them:
# Wine shows a symlink to a folder as a reparse point, as Windows shows a
# junction.
LINK_CASES = {
    "new": "game.~lumo-new",
    "done": "game.~lumo-done",
    "old": "game.~lumo-old",
    "plan": "game.~lumo-plan",
    "old_recorded": "game.~lumo-old",
    "old_committed": "game.~lumo-old",
    "commit": "game.~lumo-old",
    "entry": "game/linkdir",
    "inside_new": "game.~lumo-new/inner",
    "inside_old": "game.~lumo-old/inner",
}


# Links on the way to what an install changes, each in a folder of its own
# under DIR/linkpaths: CASE/game is the component's folder (holding
# readme.txt "version 101"), and the link (below CASE) points to the target
# (below CASE). Every file outside game holds "outside": keep.txt and
# maps/keep.txt in CASE/outside, beside.txt and maps/keep.txt in CASE
# itself, prog.txt in CASE/other, z0000.txt in CASE/outside.
# "swap" holds a link to outside, data, for a test to rename into place
# with the folder that holds it: under Wine a test cannot make a link, and
# renaming the link itself moves its target.
LINK_PATH_CASES = {
    "subfolder": ("game/data", "outside"),   # the package's folder itself
    "middle": ("game/data/maps", "outside"),  # a folder below a real one
    "parent": ("game/data", "."),            # the component folder's parent
    "record": ("game/link", "outside"),      # record entries through a link
    "record_parent": ("game/up", "."),       # record entries through the parent
    "agent_subfolder": ("game/data", "outside"),
    "agent_middle": ("game/data/maps", "outside"),
    "agent_parent": ("game/data", "."),
    "agent_record": ("game/link", "outside"),
    "agent_record_parent": ("game/up", "."),
    "agent_undo": ("swap/data", "outside"),
    "gate_move": ("game/data/maps", "outside"),  # the gate's own moves
    # A folder the package would fill wholly, but for a link in it, there
    # at the plan or renamed into it after the plan.
    "whole_link_at_plan": ("game/data/mylink", "outside"),
    "whole_link_after_plan": ("swap/data", "outside"),
}


def make_link_paths(root):
    for case, (link, target) in LINK_PATH_CASES.items():
        base = os.path.join(root, "linkpaths", case)
        for folder in ("game", "outside/maps", "outside/sub", "maps", "other"):
            os.makedirs(os.path.join(base, folder), exist_ok=True)
        for name in ("outside/keep.txt", "outside/maps/keep.txt", "outside/sub/x.txt", "outside/z0000.txt",
                     "beside.txt", "maps/keep.txt", "other/prog.txt"):
            with open(os.path.join(base, name), "wb") as out:
                out.write(b"outside")
        with open(os.path.join(base, "game", "readme.txt"), "wb") as out:
            out.write(b"version 101\r\n")
        path = os.path.join(base, link)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Absolute: the link in "swap" still points to outside once moved.
        os.symlink(os.path.abspath(os.path.join(base, target)), path)


def make_links(root):
    make_link_paths(root)
    for case, link in LINK_CASES.items():
        base = os.path.join(root, "links", case)
        os.makedirs(os.path.join(base, "outside"))
        os.makedirs(os.path.join(base, "game", "inner"))
        with open(os.path.join(base, "outside", "keep.txt"), "wb") as out:
            out.write(b"outside")
        path = os.path.join(base, link)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(os.path.relpath(os.path.join(base, "outside"), os.path.dirname(path)), path)


# Links at the name of a component's failure log (DIR/logs/CASE/game.~lumo-log
# beside the component's folder DIR/logs/CASE/game), each to a file beside
# in DIR/logs/CASE/outside: none there, or one holding "outside".
LOG_LINK_CASES = {
    "dangling": "outside/nothing.txt",
    "file": "outside/keep.txt",
}


def make_log_links(root):
    for case, target in LOG_LINK_CASES.items():
        base = os.path.join(root, "logs", case)
        os.makedirs(os.path.join(base, "game"))
        os.makedirs(os.path.join(base, "outside"))
        with open(os.path.join(base, "outside", "keep.txt"), "wb") as out:
            out.write(b"outside")
        os.symlink(os.path.abspath(os.path.join(base, target)), os.path.join(base, "game.~lumo-log"))


# The volume of DIR/full: room for the component's small files, not for
# upgtest_full's package.
FULL_VOLUME_BYTES = 512 * 1024


def mount_full_volume(folder):
    """A tmpfs of FULL_VOLUME_BYTES at folder; False when it cannot be made
    (only root can mount)."""
    os.makedirs(folder)
    if os.geteuid() != 0:
        return False
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % FULL_VOLUME_BYTES, "tmpfs", folder],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def unmount_full_volume(folder):
    if os.path.ismount(folder):
        subprocess.run(["umount", folder], stderr=subprocess.DEVNULL)


class LinkFlipper:
    """Makes and removes a link to a folder, round after round, while a file
    says go: a place the agent's file gate finds missing becomes a link
    between its look and its act."""

    def __init__(self, root):
        self.base = os.path.join(root, "race")
        self.link = os.path.join(self.base, "place", "missing")
        self.outside = os.path.join(self.base, "outside")
        os.makedirs(os.path.join(self.base, "place"))
        os.makedirs(self.outside)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        go = os.path.join(self.base, "go")
        while not self.stop.is_set():
            if not os.path.exists(go):
                time.sleep(0.005)
                continue
            rounds = 0
            while os.path.exists(go) and not self.stop.is_set():
                os.symlink(self.outside, self.link)
                os.unlink(self.link)
                rounds += 1
            with open(os.path.join(self.base, "rounds"), "w") as out:
                out.write(str(rounds))

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def lock_parent(folder):
    """Makes the folder take no new entries, as a protected folder does; the
    folders already in it stay writable. Root passes by file modes, so root
    marks it immutable. False when neither works."""
    if os.geteuid() == 0:
        return subprocess.run(["chattr", "+i", folder], stderr=subprocess.DEVNULL).returncode == 0
    os.chmod(folder, 0o555)
    return True


def unlock_parent(folder):
    if os.path.isdir(folder):
        if os.geteuid() == 0:
            subprocess.run(["chattr", "-i", folder], stderr=subprocess.DEVNULL)
        else:
            os.chmod(folder, 0o755)


def copy_agent_skins(skins, target):
    os.makedirs(target)
    for name in ("dlgbk.xml", "SceneSkin.xml"):
        shutil.copy(os.path.join(skins, name), target)
        with open(os.path.join(skins, name), "rb") as f:
            text = f.read().decode("gb2312")
        for picture in set(re.findall(r"<File\d*>([^<]+)</File\d*>", text)):
            if os.path.isfile(os.path.join(skins, picture)):
                shutil.copy(os.path.join(skins, picture), target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--make-package", required=True)
    parser.add_argument("--agent", help="the agent program a package carries as its new version")
    parser.add_argument("--tls-der", help="serve over HTTPS too; the certificate authority's DER form goes here")
    parser.add_argument("--skins", help="an installed lobby's skin folder, for the agent's windows")
    parser.add_argument("--timeout", type=float, default=580)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    # A component folder under a parent that takes no new folder.
    locked = os.path.join(os.path.abspath(args.fixtures), "locked")
    full = os.path.join(os.path.abspath(args.fixtures), "full")
    unlock_parent(locked)
    unmount_full_volume(full)
    shutil.rmtree(args.fixtures, ignore_errors=True)
    fixtures = Fixtures(args.fixtures, args.make_package)
    web_root = os.path.join(fixtures.root, "web")
    os.makedirs(web_root, exist_ok=True)
    os.makedirs(os.path.join(locked, "game"))
    if args.skins:
        copy_agent_skins(args.skins, fixtures.path("skin"))
    with contextlib.ExitStack() as stack:
        base = stack.enter_context(WebBase(web_root))
        other = stack.enter_context(WebBase(web_root, host="127.0.0.2"))
        secure = None
        if args.tls_der:
            secure = stack.enter_context(WebBase(web_root, tls=stack.enter_context(portal_certificate(args.tls_der))))
        publisher = build(fixtures, base.url, args.agent, secure.port if secure else None, other.url)
        make_links(fixtures.root)
        make_download_temps(fixtures.root)
        make_log_links(fixtures.root)
        stack.enter_context(LinkFlipper(fixtures.root))
        stack.callback(unmount_full_volume, full)
        # tinyproxy drops to nobody and reads its files there.
        proxy_folder = fixtures.path("proxy", "")
        os.chmod(proxy_folder, 0o755)
        proxy = TinyProxy(proxy_folder, with_password=False)
        stack.callback(proxy.stop)
        proxy.start()
        environment = dict(os.environ, LUMO_WEB_BASE=base.url, LUMO_OTHER_HOST=other.url,
                           LUMO_HTTP_PROXY_PORT=str(proxy.port),
                           LUMO_UPGRADE_FIXTURES=to_windows(fixtures.root),
                           LUMO_PUBLISHER_A=publisher, LUMO_UPGRADE_AGENT=to_windows(args.agent or ""),
                           LUMO_LOCKED_PARENT="1" if lock_parent(locked) else "",
                           LUMO_FULL_VOLUME="1" if mount_full_volume(full) else "")
        # The command ends with this runner, whatever ends it.
        program = start_kept(command, env=environment)
        try:
            status = wait_kept(program, args.timeout)
            if status is None:
                print("run_upgrade_tests: the command ran longer than %g s" % args.timeout, file=sys.stderr)
                return 124
            return status
        finally:
            unlock_parent(locked)


if __name__ == "__main__":
    sys.exit(main())
