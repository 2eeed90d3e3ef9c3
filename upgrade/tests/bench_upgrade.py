#!/usr/bin/env python3
"""Benchmark: LumoUpgrade.exe upgrading a component end to end, against the
same work done with Debian's tools.

Run from the top of the tree, after the cross-build (build/win or any build
folder of it):

    bash -c 'source scripts/wine-env.sh && wine_env_start build/win &&
             python3 upgrade/tests/bench_upgrade.py build/win; wine_env_stop'

The test portal's web base serves an upgrade list naming two versions of
about 10 MB each (many files, half compressible text, half random bytes),
each a package in an MSZIP cabinet made by gcab.

- The agent's side: LumoUpgrade.exe (with the lobby's skins when the build
  installed them) started under Wine as the lobby starts it, on the
  component ("benchbench;1;<list address>"), with its dialog on the
  display; StartAgent.exe times it from the process's creation to its end: it reads the list, asks the cabinets'
  sizes, downloads and unpacks them, installs both packages into the
  component's folder (staged, all or nothing), starts its own program
  once after each package as it always does, writes VERSION, and ends
  (the component's program is missing, so nothing is started).
- The anchor: the same requests and writes plus what the agent's rules
  require and no program can avoid. One run of Debian's Python from the
  process's start to its end: it reads the list, asks each cabinet's size
  (a GET whose headers alone are read, as the agent asks) and downloads
  the cabinets from the same web base, extracts them with cabextract,
  writes every stream of each package into the folder with python3-olefile
  (storages as folders), waits the fixed 500 ms after each package that
  the agent waits after its start test, and writes the version into a
  file. Added to it: one start of a program that ends at once
  (MinimalProgram.exe) under Wine, timed by StartAgent.exe as the agent is.

Both sides start from a fresh folder and no downloaded file; they alternate
in rounds, each going first in every other round. Printed: each side's
min, median and max, the ratio of the medians, and the machine's load
average before and after.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "portal"))

from upgrade_fixtures import Fixtures, to_windows, upgrade_list  # noqa: E402
from web_base import WebBase  # noqa: E402

ROUNDS = 5
AGENT_TIMEOUT = 120  # seconds; the agent waits for a click after a failure
COMPONENT = "benchbench"
VERSIONS = (201, 202)
INSTALLED = 200
DEBIAN_PYTHON = "/usr/bin/python3"  # the interpreter python3-olefile is installed for
KEY = "HKLM\\SOFTWARE\\Corvantis\\LumoGame\\" + COMPONENT
FIXED_WAIT = 0.5  # seconds the agent waits after the start test of each package


def anchor(list_url, work, destination):
    """The anchor's whole job, run inside Debian's Python."""
    import urllib.request
    import xml.etree.ElementTree as ElementTree

    import olefile
    with urllib.request.urlopen(list_url) as answer:
        root = ElementTree.fromstring(answer.read())
    base = root.get("SrcPath").rstrip("/") + "/"
    versions = sorted(int(v.get("ID")) for v in root.findall("version"))
    # The same requests as the agent's: each cabinet's size first (its
    # headers only), then each cabinet.
    for version in versions:
        with urllib.request.urlopen(base + "%d.cab" % version) as answer:
            int(answer.headers.get("Content-Length", "0"))
    cabinets = []
    for version in versions:
        cabinet = os.path.join(work, "%d.cab" % version)
        with urllib.request.urlopen(base + "%d.cab" % version) as answer, open(cabinet, "wb") as out:
            shutil.copyfileobj(answer, out)
        cabinets.append(cabinet)
    subprocess.run(["cabextract", "-q", "-d", work] + cabinets, check=True)
    for version in versions:
        with olefile.OleFileIO(os.path.join(work, "%d.pak" % version)) as ole:
            for entry in ole.listdir(streams=True, storages=False):
                target = os.path.join(destination, *entry)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as out:
                    out.write(ole.openstream(entry).read())
        time.sleep(FIXED_WAIT)
        with open(os.path.join(destination, "VERSION"), "w") as out:
            out.write(str(version))


def package_elements(version, rng):
    elements = {}
    size = 0
    index = 0
    while size < 10 * 1024 * 1024:
        folder = "data%d/sub%d" % (index % 4, index % 3)
        if index % 2:
            data = rng.randbytes(96 * 1024)
        else:
            words = [b"lumo", b"game", b"level", b"map", b"tile", b"sprite", b"%d" % version]
            data = b" ".join(rng.choice(words) for _ in range(24 * 1024))
        elements["%s/file%03d.dat" % (folder, index)] = data
        size += len(data)
        index += 1
    return elements, size


def wine(*arguments):
    return subprocess.run(["wine"] + list(arguments), check=True, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout


def installed_version():
    answer = wine("reg", "query", KEY, "/v", "VERSION").decode("latin-1")
    for line in answer.splitlines():
        if "VERSION" in line:
            return int(line.split()[-1], 16)
    return None


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def summary(times):
    ordered = sorted(times)
    return ordered[0], ordered[len(ordered) // 2], ordered[-1]


def main():
    if sys.argv[1:2] == ["--anchor"]:
        anchor(*sys.argv[2:5])
        return 0
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/win")
    tools = os.path.join(build, "upgrade", "tests")
    start_agent = os.path.join(tools, "StartAgent.exe")
    minimal_program = os.path.join(tools, "MinimalProgram.exe")
    work = tempfile.mkdtemp(prefix="lumo-upgrade-bench-")
    try:
        # The agent in a program folder of its own, with the lobby's skins
        # when the build installed them.
        program_folder = os.path.join(work, "program")
        skins = os.path.join(build, "installed-lobby", "skin")
        if os.path.isdir(skins):
            shutil.copytree(skins, os.path.join(program_folder, "skin"))
        os.makedirs(program_folder, exist_ok=True)
        agent_program = shutil.copy(os.path.join(build, "upgrade", "LumoUpgrade.exe"), program_folder)
        fixtures = Fixtures(work, os.path.join(tools, "MakePackage.exe"))
        rng = random.Random(20)
        total = files = 0
        for version in VERSIONS:
            elements, size = package_elements(version, rng)
            total += size
            files += len(elements)
            pak = fixtures.make_package(fixtures.path("paks", "%d.pak" % version), elements)
            fixtures.make_cabinet(fixtures.path("web", "pkg", COMPONENT, "%d.cab" % version),
                                  [("%d.pak" % version, pak)], compress=True)
        agent_folder = os.path.join(work, "agent-dest")
        anchor_folder, anchor_work = os.path.join(work, "anchor-dest"), os.path.join(work, "anchor-work")
        load_before = os.getloadavg()
        with WebBase(os.path.join(work, "web")) as web:
            list_url = web.url + "hallconfig/%s/upgrade.xml" % COMPONENT
            fixtures.write("web/hallconfig/%s/upgrade.xml" % COMPONENT,
                           upgrade_list(web.url + "pkg/" + COMPONENT, list(VERSIONS)))
            temp_folder = wine("cmd", "/c", "echo", "%TEMP%").decode("latin-1").strip()
            temp_folder = subprocess.run(["winepath", "-u", temp_folder], check=True, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL).stdout.decode().strip()
            downloads = os.path.join(temp_folder, "LUMOGAME_UPGRADE", COMPONENT)

            def run_agent():
                fresh(agent_folder)
                shutil.rmtree(downloads, ignore_errors=True)
                wine("reg", "add", KEY, "/v", "VERSION", "/t", "REG_DWORD", "/d", str(INSTALLED), "/f")
                wine("reg", "add", KEY, "/v", "EXEPATH", "/d", to_windows(agent_folder) + "\\Game.exe", "/f")
                elapsed = start_program(agent_program, "%s;1;%s" % (COMPONENT, list_url))
                if installed_version() != VERSIONS[-1] or not os.path.exists(
                        os.path.join(agent_folder, "data1", "sub1", "file001.dat")):
                    raise SystemExit("bench_upgrade: the agent did not install version %d" % VERSIONS[-1])
                return elapsed

            def start_program(program, fields):
                """Milliseconds of the program under Wine, started and timed by StartAgent."""
                try:
                    output = subprocess.run(["wine", start_agent, to_windows(program), fields], check=True,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, timeout=AGENT_TIMEOUT).stdout
                except subprocess.TimeoutExpired:
                    raise SystemExit("bench_upgrade: the agent ran longer than %d s (a message box?)" % AGENT_TIMEOUT)
                return float(output.decode().strip())

            def run_anchor():
                fresh(anchor_folder)
                fresh(anchor_work)
                start = time.perf_counter()
                subprocess.run([DEBIAN_PYTHON, os.path.abspath(__file__), "--anchor", list_url, anchor_work,
                                anchor_folder], check=True)
                return (time.perf_counter() - start) * 1000 + start_program(minimal_program, "")

            # Each side goes first in every other round.
            agent_times, anchor_times = [], []
            for round_number in range(ROUNDS):
                if round_number % 2:
                    anchor_times.append(run_anchor())
                agent_times.append(run_agent())
                if not round_number % 2:
                    anchor_times.append(run_anchor())
            wine("reg", "delete", KEY, "/f")
        load_after = os.getloadavg()
        print("upgrade of %.1f MB in %d MSZIP cabinets, %d files, %d rounds" %
              (total / 1048576.0, len(VERSIONS), files, ROUNDS))
        print("load average before: %.2f %.2f %.2f, after: %.2f %.2f %.2f" % (load_before + load_after))
        print("                                      min    median       max (ms)")
        for name, times in (("LumoUpgrade.exe, end to end", agent_times),
                            ("anchor: same work, waits, a start", anchor_times)):
            print("%-34s %8.0f  %8.0f  %8.0f" % ((name,) + summary(times)))
        print("ratio of the medians, agent / anchor: %.2f" % (summary(agent_times)[1] / summary(anchor_times)[1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
