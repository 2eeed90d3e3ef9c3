#!/usr/bin/env python3
"""The gate checks' own test: each guarded route, put into a program's link
where code could call it, fails the gate's check and is named in its
output; the programs as built pass; a link the check cannot read fails it
loudly.

Each check runs as CTest runs it (the build's gates/<test>.args), with one
program's map swapped for a scratch copy that links one more object: a
fixture object built for the test (GateRouteCalls.cpp, one per route),
taken in as an object of the program itself, standing in for a member of
one of its libraries (a scratch copy of the archive), or added to the
archive of the program's own objects as the object of a source listed by
an absolute path would be.

    check_import_gate_test.py --gates BUILD/gates --routes ROUTE-OBJECTS-FILE
"""

import argparse
import concurrent.futures
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_import_gate.py")
FIXTURE = "tests/common/GateRouteCalls.cpp"

# Where the route's object joins the link: an object of the program itself,
# a stand-in for a member of one of its libraries (the map's path of the
# archive ends with the first, the member is the second), or a new member
# of the archive of the program's own objects.
OWN = ("own",)
OWN_ARCHIVE = ("own archive",)


def member(archive, name):
    return ("member", archive, name)


# gate, program, route (GateRouteCalls.cpp's ROUTE_<route>), where, the
# line the check must print.
ROWS = [
    # The lobby's network requests.
    ("LobbyNetworkGate", "LumoGame", "WinHttpOpen", OWN, FIXTURE + " calls WinHttpOpen"),
    ("LobbyNetworkGate", "LumoGame", "getnameinfo", OWN, FIXTURE + " calls getnameinfo"),
    ("LobbyNetworkGate", "LumoGame", "DnsQuery_A", OWN, FIXTURE + " calls DnsQuery_A"),
    ("LobbyNetworkGate", "LumoGame", "MkParseDisplayName", OWN, FIXTURE + " calls MkParseDisplayName"),
    ("LobbyNetworkGate", "LumoGame", "LookUpConnect", OWN, FIXTURE + r" calls connect \(looked up by name\)"),
    # The background transfer service and MSXML's request objects, made by
    # identifiers that a program writes itself.
    ("LobbyNetworkGate", "LumoGame", "BitsByIdentifier", OWN,
     FIXTURE + r" calls CLSID_BackgroundCopyManager \(its identifier in the object's data\)"),
    ("LobbyNetworkGate", "LumoGame", "BitsByIdentifier", OWN,
     FIXTURE + r" calls IID_IBackgroundCopyManager \(its identifier in the object's data\)"),
    ("LobbyNetworkGate", "LumoGame", "ServerXmlHttpByIdentifier", OWN,
     FIXTURE + r" calls CLSID_ServerXMLHTTP60 \(its identifier in the object's data\)"),
    ("LobbyNetworkGate", "LumoGame", "ServerXmlHttpByIdentifier", OWN,
     FIXTURE + r" calls IID_IServerXMLHTTPRequest \(its identifier in the object's data\)"),
    ("LobbyNetworkGate", "LumoGame", "connect", member("framework/liblumo_framework.a", "Window.cpp.obj"),
     "framework/Window.cpp calls connect"),
    ("LobbyNetworkGate", "LumoGame", "connect", member("third_party/libtinyxml.a", "tinyxmlparser.cpp.obj"),
     r"\.deps/tinyxml/tinyxmlparser\.cpp calls connect"),
    ("LobbyNetworkGate", "LumoGame", "WinHttpOpen", member("net/liblumo_net_core.a", "AsciiText.cpp.obj"),
     "lobby/net/util/AsciiText.cpp calls WinHttpOpen"),
    # The agent's file changes.
    ("UpgradeAgentFileGate", "LumoUpgrade", "ofstream", OWN,
     FIXTURE + r" calls std::basic_(ofstream<.*|filebuf<.*>::open\(.*)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "filebuf", OWN, FIXTURE + r" calls std::basic_filebuf<.*>::open\(.*"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "WritePrivateProfileStringW", OWN,
     FIXTURE + " calls WritePrivateProfileStringW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "OpenFile", OWN, FIXTURE + " calls OpenFile"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "_lcreat", OWN, FIXTURE + " calls _lcreat"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "GetTempFileNameW", OWN, FIXTURE + " calls GetTempFileNameW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "filesystem_remove", OWN,
     FIXTURE + r" calls std::filesystem::remove\(.*"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileTransactedW", OWN, FIXTURE + " calls DeleteFileTransactedW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "LookUpDeleteFileW", OWN,
     FIXTURE + r" calls DeleteFileW \(looked up by name\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "SaveFile", OWN, FIXTURE + r" calls TiXmlDocument::SaveFile\(char const\*\) const"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileW", member("framework/liblumo_framework.a", "Window.cpp.obj"),
     "framework/Window.cpp calls DeleteFileW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileW", member("net/liblumo_net.a", "FileUtil.cpp.obj"),
     "lobby/net/util/FileUtil.cpp calls DeleteFileW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "fopen_s", OWN, FIXTURE + " calls fopen_s"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "freopen_s", OWN, FIXTURE + " calls freopen_s"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "SHGetFolderPathW", OWN, FIXTURE + " calls SHGetFolderPathW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "SHGetFolderPathAndSubDirW", OWN,
     FIXTURE + " calls SHGetFolderPathAndSubDirW"),
    # A name that a helper of another object looks up.
    ("UpgradeAgentFileGate", "LumoUpgrade", "NameOfDeleteFileW", OWN,
     FIXTURE + r" calls DeleteFileW \(looked up by name\)"),
    # COM services reached by the identifiers' bytes, no symbol.
    ("UpgradeAgentFileGate", "LumoUpgrade", "IFileOperationByUuid", OWN,
     FIXTURE + r" calls IID_IFileOperation \(its identifier in the object's data\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "ShellLinkSave", OWN,
     FIXTURE + r" calls IID_IPersistFile \(its identifier in the object's data\)"),
    # An object allowed one read-only call may call nothing else.
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileW", member("third_party/libtinyxml.a", "tinyxml.cpp.obj"),
     r"\.deps/tinyxml/tinyxml\.cpp calls DeleteFileW"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileW", member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     "lobby/net/util/ReadOnlyFile.cpp calls DeleteFileW"),
    # An allowed read-only opener opens only through its wrapper, in a mode
    # the wrapper fixes, one that cannot write.
    ("UpgradeAgentFileGate", "LumoUpgrade", "ReadOnlyFileWrites", member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     r"lobby/net/util/ReadOnlyFile\.cpp calls CreateFileW \(in OpenFileToRead, its access 0xc0000000\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "ReadOnlyFileAccessGiven",
     member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     r"lobby/net/util/ReadOnlyFile\.cpp calls CreateFileW \(in OpenFileToRead, its access not fixed\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "ReadOnlyFileSecondOpener",
     member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     r"lobby/net/util/ReadOnlyFile\.cpp calls CreateFileW \(in \S+, not the allowed wrapper\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "TinyXmlLoadWrites", member("third_party/libtinyxml.a", "tinyxml.cpp.obj"),
     r'\.deps/tinyxml/tinyxml\.cpp calls fopen \(in TiXmlDocument::LoadFile, its mode "r\+b"\)'),
    # Only the listed values pass: a flag or mode letter that deletes the
    # file once it is closed, though it writes nothing, and flags the
    # wrapper's caller picks.
    ("UpgradeAgentFileGate", "LumoUpgrade", "ReadOnlyFileDeletesOnClose",
     member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     r"lobby/net/util/ReadOnlyFile\.cpp calls CreateFileW \(in OpenFileToRead, its flags and attributes 0x4000080\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "ReadOnlyFileFlagsGiven", member("net/liblumo_net.a", "ReadOnlyFile.cpp.obj"),
     r"lobby/net/util/ReadOnlyFile\.cpp calls CreateFileW \(in OpenFileToRead, its flags and attributes not fixed\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "TinyXmlLoadDeletes", member("third_party/libtinyxml.a", "tinyxml.cpp.obj"),
     r'\.deps/tinyxml/tinyxml\.cpp calls fopen \(in TiXmlDocument::LoadFile, its mode "rD"\)'),
    # TinyXML's save, in the object of its allowed load, once the program reaches it.
    ("UpgradeAgentFileGate", "LumoUpgrade", "SaveFile", OWN,
     r"\.deps/tinyxml/tinyxml\.cpp calls fopen \(in TiXmlDocument::SaveFile, not the allowed wrapper\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "PackageReadWrite", member("liblumo_upgrade.a", "PackageStorage.cpp.obj"),
     r"upgrade/PackageStorage\.cpp calls StgOpenStorageOnILockBytes \(in OpenPackageFile, its mode 0x12\)"),
    ("UpgradeAgentFileGate", "LumoUpgrade", "DeleteFileW", OWN_ARCHIVE,
     r"\S*/LumoUpgrade\.dir/objects\.a\(GateRouteCalls\.cpp\.obj\) calls DeleteFileW"),
    # The lobby's boxes, opened by the framework after the input a wait held.
    ("LobbyModalGate", "LumoGame", "MessageBoxW", OWN, FIXTURE + " calls MessageBoxW"),
    # The picture decoders.
    ("LobbyPictureGate", "LumoGame", "OleLoadPicture", OWN, FIXTURE + " calls OleLoadPicture"),
    ("LobbyModalGate", "LumoGame", "DialogBoxParamW", member("ui/liblumo_ui.a", "SkinDialog.cpp.obj"),
     "lobby/ui/skin/SkinDialog.cpp calls DialogBoxParamW"),
    # The one reader of addresses, in every program and DLL.
    ("NetAddressReaderGate", "LumoGame", "UrlFixupW", OWN, FIXTURE + " calls UrlFixupW"),
    ("NetAddressReaderGate", "LumoGame", "LookUpUrlFixupW", OWN, FIXTURE + r" calls UrlFixupW \(looked up by name\)"),
    ("NetAddressReaderGate", "LumoGame", "UrlFixupW", member("framework/liblumo_framework.a", "Window.cpp.obj"),
     "framework/Window.cpp calls UrlFixupW"),
    ("NetAddressReaderGate", "Engine", "InternetCrackUrlW", member("libengine_core.a", "DibSurface.cpp.obj"),
     "public/Engine/Engine/DibSurface.cpp calls InternetCrackUrlW"),
    ("NetAddressReaderGate", "LumogameAdaptor", "UrlFixupW", OWN_ARCHIVE,
     r"\S*/LumogameAdaptor\.dir/objects\.a\(GateRouteCalls\.cpp\.obj\) calls UrlFixupW"),
    # A host taken out of an address's reading, to be judged alone.
    ("NetAddressHostGate", "LumoGame", "ConnectHost", OWN, FIXTURE + r" calls ConnectHost\S*\(stHttpAddress const&\)"),
    ("NetAddressHostGate", "LumogameAdaptor", "ConnectHost", OWN_ARCHIVE,
     r"\S*/LumogameAdaptor\.dir/objects\.a\(GateRouteCalls\.cpp\.obj\) calls ConnectHost\S*\(stHttpAddress const&\)"),
]

# A link the check cannot read: what is changed, and what it must say.
BROKEN = [
    ("the map is missing", lambda args, scratch: swap_map(args, os.path.join(scratch, "gone.map")),
     "cannot read the link map"),
    ("an object the map names is missing",
     lambda args, scratch: swap_map(args, scratch_map(args, scratch, "LOAD /nowhere/Gone.cpp.obj\n")),
     "/nowhere/Gone.cpp.obj, which is missing"),
    ("a member the map names is not in its archive",
     lambda args, scratch: swap_map(args, scratch_map(args, scratch, "", missing_member=True)),
     r"\(Gone\.cpp\.obj\), which the archive does not hold"),
    ("the map names only the platform's objects",
     lambda args, scratch: swap_map(args, platform_only_map(args, scratch)), "name no object outside the platform"),
    ("the gate's folder has no object in the link", lambda args, scratch: args + ["--allow", "lobby/gone"],
     "no object of the gate's folder lobby/gone is linked"),
    ("an allowed call names an object that is not linked",
     lambda args, scratch: args + ["--allow-call", "^nowhere/Gone\\.cpp$=fopen"], "no object linked is the one"),
    ("an allowed call is made by no object",
     lambda args, scratch: args + ["--allow-call", "^lobby/net/util/AsciiText\\.cpp$=connect"],
     "allows a call that no object linked makes"),
]

# The headings of a map as the linker writes them under the suite's own
# locale (zh_CN.GB2312), with ld's own translation.
TRANSLATED_HEADINGS = [
    ("Archive member included to satisfy reference by file (symbol)", "由于文件 (符号) 而包含了归档成员"),
    ("Linker script and memory map", "链结器命令稿和内存映射"),
]


def read_args(gates, gate):
    with open(os.path.join(gates, gate + ".args"), encoding="utf-8") as file:
        return [line for line in file.read().splitlines() if line]


def option(args, name):
    return [args[at + 1] for at, word in enumerate(args[:-1]) if word == name]


def map_of(args, program):
    found = [path for path in option(args, "--map") if os.path.basename(path) == program + ".map"]
    if not found:
        raise AssertionError("the gate's check reads no map of %s" % program)
    return found[0]


def swap_map(args, new, old=None):
    old = old or option(args, "--map")[0]
    return [new if word == old else word for word in args]


def scratch_map(args, scratch, extra, program=None, replace=None, missing_member=False):
    """A copy of the program's map, beside it (its relative paths start at
    its folder), with extra lines, an archive's path replaced, or a member
    that its archive does not hold."""
    original = map_of(args, program) if program else option(args, "--map")[0]
    with open(original, encoding="utf-8", errors="replace") as file:
        text = file.read()
    if replace:
        old, new = replace
        text = re.sub(r"(?m)(^|(?<=\s))%s(?=\(|$)" % re.escape(old), lambda _: new, text)
    if missing_member:
        found = re.search(r"(?m)^(\S+\.a)\([^()]+\)", text)
        text = text.replace(found.group(0), found.group(1) + "(Gone.cpp.obj)", 1)
    descriptor, path = tempfile.mkstemp(prefix=".gate-test-", suffix=".map", dir=os.path.dirname(original))
    with os.fdopen(descriptor, "w", encoding="utf-8") as file:
        file.write(text + "\n" + extra)
    return path


def platform_only_map(args, scratch):
    """A map that links one startup object of the toolchain and nothing else."""
    path = os.path.join(scratch, "platform.map")
    crt = next(os.path.join(folder, name) for folder in option(args, "--platform")
               for name in sorted(os.listdir(folder)) if name.endswith(".o"))
    with open(path, "w", encoding="utf-8") as file:
        file.write("LOAD %s\n" % crt)
    return path


def archive_paths(map_path):
    with open(map_path, encoding="utf-8", errors="replace") as file:
        return set(re.findall(r"(?m)^(\S+\.a)\([^()]+\)", file.read()))


def placed(args, program, route_object, where, scratch, ar):
    """The gate's arguments with the program's map swapped for one that links
    the route's object where the row puts it."""
    original = map_of(args, program)
    if where == OWN:
        path = scratch_map(args, scratch, "LOAD %s\n" % route_object, program)
        return swap_map(args, path, original)
    if where == OWN_ARCHIVE:
        old = next(a for a in archive_paths(original) if a.endswith("/objects.a"))
        copy = os.path.join(scratch, os.path.basename(os.path.dirname(old)), "objects.a")
        name = os.path.basename(route_object)
    else:
        _, suffix, name = where
        old = next((a for a in archive_paths(original) if a.endswith("/" + suffix) or a == suffix), None)
        if not old:
            raise AssertionError("%s links no archive %s" % (program, suffix))
        copy = os.path.join(scratch, os.path.basename(old))
    os.makedirs(os.path.dirname(copy), exist_ok=True)
    shutil.copyfile(os.path.join(os.path.dirname(original), old), copy)
    stand_in = os.path.join(scratch, "members", name)
    os.makedirs(os.path.dirname(stand_in), exist_ok=True)
    shutil.copyfile(route_object, stand_in)
    subprocess.run([ar, "r", copy, stand_in], check=True)
    extra = ""
    if where == OWN_ARCHIVE:
        # The whole archive of the program's own objects is linked.
        extra = "%s(%s)\n                              (--whole-archive)\n" % (copy, name)
    path = scratch_map(args, scratch, "", program, replace=(old, copy))
    if extra:
        with open(path, encoding="utf-8") as file:
            text = file.read()
        with open(path, "w", encoding="utf-8") as file:
            file.write(text.replace("Archive member included to satisfy reference by file (symbol)\n\n",
                                    "Archive member included to satisfy reference by file (symbol)\n\n" + extra, 1))
    return swap_map(args, path, original)


def run_check(args):
    done = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class GateChecks(unittest.TestCase):
    gates = None
    routes = None

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="gate-table-")

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def runs(self, prepares):
        """Each prepared run of the check, four at a time: (status, output),
        or the error that kept it from running. A scratch map beside a
        program's own goes as soon as its run is over."""
        def run(prepare):
            scratch = tempfile.mkdtemp(dir=self.scratch)
            args, made = prepare(scratch), []
            try:
                made = [path for path in option(args, "--map") if os.path.basename(path).startswith(".gate-test-")]
                return run_check(args)
            finally:
                for path in made:
                    os.remove(path)

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            futures = [pool.submit(run, prepare) for prepare in prepares]
            return [future.exception() or future.result() for future in futures]

    def test_programs_as_built_pass(self):
        gates = ("LobbyNetworkGate", "UpgradeAgentFileGate", "NetAddressReaderGate")
        results = self.runs([lambda scratch, gate=gate: read_args(self.gates, gate) for gate in gates])
        for gate, result in zip(gates, results):
            with self.subTest(gate=gate):
                status, out = result
                self.assertEqual(status, 0, out)
                self.assertRegex(out, r"check_import_gate: [1-9]\d* objects read .* 0 calls outside the gate")

    def test_each_route_fails_its_gate_and_is_named(self):
        def prepare(scratch, gate, program, route, where):
            args = read_args(self.gates, gate)
            ar = re.sub(r"nm$", "ar", option(args, "--nm")[0])
            return placed(args, program, self.routes[route], where, scratch, ar)

        results = self.runs([functools.partial(prepare, gate=row[0], program=row[1], route=row[2], where=row[3])
                             for row in ROWS])
        for (gate, _, route, where, line), result in zip(ROWS, results):
            with self.subTest(gate=gate, route=route, where=" ".join(where)):
                if isinstance(result, Exception):
                    raise result
                status, out = result
                self.assertEqual(status, 1, out)
                self.assertRegex(out, r"(?m)^outside the gate: %s$" % line)

    def test_a_link_it_cannot_read_fails_loudly(self):
        results = self.runs([lambda scratch, change=change: change(read_args(self.gates, "LobbyNetworkGate"), scratch)
                             for _, change, _ in BROKEN])
        for (what, _, message), result in zip(BROKEN, results):
            with self.subTest(what):
                if isinstance(result, Exception):
                    raise result
                status, out = result
                self.assertEqual(status, 2, out)
                self.assertRegex(out, message)


class MapInAnyLocale(unittest.TestCase):
    gates = None

    def test_a_map_written_under_the_suites_locale_reads_alike(self):
        for gate in ("LobbyNetworkGate", "UpgradeAgentFileGate"):
            with self.subTest(gate=gate):
                args = read_args(self.gates, gate)
                original = option(args, "--map")[0]
                with open(original, encoding="utf-8", errors="replace") as file:
                    text = file.read()
                for english, chinese in TRANSLATED_HEADINGS:
                    self.assertIn(english, text)
                    text = text.replace(english, chinese)
                descriptor, path = tempfile.mkstemp(prefix=".gate-test-", suffix=".map",
                                                    dir=os.path.dirname(original))
                try:
                    with os.fdopen(descriptor, "wb") as file:
                        file.write(text.encode("gb2312", errors="replace"))
                    english_status, english_out = run_check(args)
                    status, out = run_check(swap_map(args, path, original))
                finally:
                    os.remove(path)
                self.assertEqual(english_status, status, out)
                read = re.search(r"check_import_gate: \d+ objects read", english_out)
                self.assertTrue(read, english_out)
                self.assertIn(read.group(0), out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gates", required=True, help="the build's folder of gate arguments")
    parser.add_argument("--routes", required=True, help="a file of ROUTE=OBJECT lines")
    args = parser.parse_args()
    GateChecks.gates = MapInAnyLocale.gates = args.gates
    with open(args.routes, encoding="utf-8") as file:
        GateChecks.routes = dict(line.split("=", 1) for line in file.read().splitlines() if line)
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
