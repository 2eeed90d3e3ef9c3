#!/usr/bin/env python3
"""Benchmark: LumoUpgrade.exe upgrading a component end to end, against the
same work done with Debian's tools.

Run from the top of the tree, after the cross-build (build/win or any build
folder of it):

    bash -c 'source scripts/wine-env.sh && wine_env_start build/win &&
             python3 upgrade/tests/bench_upgrade.py build/win; wine_env_stop'

Options after the build folder: --package bench or --package small for one
package shape alone (both by default), and --other-agent PATH to time a
LumoUpgrade.exe of another build as one more side (given again, one side
each), alternating with the others; --rounds N for each side's runs other
than at least 5.

The test portal's web base serves an upgrade list naming two versions, each
a package in an MSZIP cabinet made by gcab, in one of two shapes:
- bench: about 10 MB each in 94 files of about 100 KiB, two folders deep (half
  compressible text, half random bytes);
- small: 2,000 files of 5 KiB each, five folders deep (32 folders at the
  bottom), the second version replacing every file of the first.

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

Every side starts from a fresh folder and no downloaded file; they alternate
so that each side runs right after every other side equally often, with a
program's window open under Wine throughout, as the lobby's is when it
starts the agent (without either, the side after the anchor paid for
Wine's desktop starting again). A first run of the agent, not counted,
comes before them. Printed for each shape:
each side's min, median and max, the ratios of the medians, and the
machine's load average before and after.
"""

import argparse
import contextlib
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


def bench_elements(version, rng):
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


SMALL_FILES = 2000
SMALL_FILE_BYTES = 5 * 1024


def small_elements(version, rng):
    """2,000 files of 5 KiB, each five folders deep, two ways at each level."""
    elements = {}
    words = [b"lumo", b"game", b"level", b"map", b"tile", b"sprite", b"%d" % version]
    for index in range(SMALL_FILES):
        folders = "/".join("d%d%d" % (level, (index >> level) & 1) for level in range(5))
        if index % 2:
            data = rng.randbytes(SMALL_FILE_BYTES)
        else:
            data = b" ".join(rng.choice(words) for _ in range(SMALL_FILE_BYTES))[:SMALL_FILE_BYTES]
        elements["%s/f%04d.dat" % (folders, index)] = data
    return elements, SMALL_FILES * SMALL_FILE_BYTES


# Each shape: its packages' elements and a file that the install leaves.
PACKAGES = {
    "bench": (bench_elements, os.path.join("data1", "sub1", "file001.dat")),
    "small": (small_elements, os.path.join("d01", "d10", "d20", "d30", "d40", "f0001.dat")),
}


def wine(*arguments):
    return subprocess.run(["wine64"] + list(arguments), check=True, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout


@contextlib.contextmanager
def window_held():
    """A program with a window open under Wine while the sides run, as the
    lobby is when it starts the agent: Wine ends its desktop's process a
    moment after the last window goes, and a program that opens a window
    then waits for a new one (an agent's run after the anchor's took a few
    hundred ms more)."""
    holder = subprocess.Popen(["wine64", "notepad"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        yield
    finally:
        holder.terminate()
        holder.wait()


def installed_version():
    answer = wine("reg", "query", KEY, "/v", "VERSION", "/reg:64").decode("latin-1")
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


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/win")
    parser.add_argument("--package", choices=sorted(PACKAGES), action="append",
                        help="one package shape (both by default)")
    parser.add_argument("--other-agent", action="append", default=[],
                        help="another LumoUpgrade.exe, timed as one more side (may be given again)")
    parser.add_argument("--rounds", type=int, default=ROUNDS, help="least runs of each side (%d)" % ROUNDS)
    return parser.parse_args()


def main():
    if sys.argv[1:2] == ["--anchor"]:
        anchor(*sys.argv[2:5])
        return 0
    arguments = parse_arguments()
    for shape in arguments.package or sorted(PACKAGES):
        bench_shape(os.path.abspath(arguments.build), shape, arguments.other_agent, arguments.rounds)
    return 0


def turns(sides, rounds):
    """The order of the sides' runs: every ordered pair of two sides follows
    once in each pass (a circuit through all of them), passes repeated until
    each side has run at least `rounds` times."""
    unused = {side: [other for other in range(sides) if other != side] for side in range(sides)}
    path, circuit = [0], []
    while path:  # Hierholzer's walk
        if unused[path[-1]]:
            path.append(unused[path[-1]].pop())
        else:
            circuit.append(path.pop())
    circuit.reverse()
    passes = -(-rounds // (sides - 1))
    return circuit[1:] * passes


def bench_shape(build, shape, other_agents, rounds):
    tools = os.path.join(build, "upgrade", "tests")
    start_agent = os.path.join(tools, "StartAgent.exe")
    minimal_program = os.path.join(tools, "MinimalProgram.exe")
    make_elements, installed_file = PACKAGES[shape]
    work = tempfile.mkdtemp(prefix="lumo-upgrade-bench-")
    try:
        # Each agent in a program folder of its own, with the lobby's skins
        # when the build installed them.
        skins = os.path.join(build, "installed-lobby", "skin")

        def program_folder(name, program):
            folder = os.path.join(work, name)
            if os.path.isdir(skins):
                shutil.copytree(skins, os.path.join(folder, "skin"))
            os.makedirs(folder, exist_ok=True)
            return shutil.copy(program, folder)

        agents = [("LumoUpgrade.exe, end to end", program_folder("program", os.path.join(build, "upgrade",
                                                                                          "LumoUpgrade.exe")))]
        for number, other in enumerate(other_agents, 1):
            agents.append(("other agent %d, the same" % number, program_folder("other%d" % number, other)))
        fixtures = Fixtures(work, os.path.join(tools, "MakePackage.exe"))
        rng = random.Random(20)
        total = files = 0
        for version in VERSIONS:
            elements, size = make_elements(version, rng)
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
            temp_folder = subprocess.run(["wine64", "winepath", "-u", temp_folder], check=True, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL).stdout.decode().strip()
            downloads = os.path.join(temp_folder, "LUMOGAME_UPGRADE", COMPONENT)

            def start_program(program, fields):
                """Milliseconds of the program under Wine, started and timed by StartAgent."""
                try:
                    output = subprocess.run(["wine64", start_agent, to_windows(program), fields], check=True,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, timeout=AGENT_TIMEOUT).stdout
                except subprocess.TimeoutExpired:
                    raise SystemExit("bench_upgrade: %s ran longer than %d s (a message box?)" % (program, AGENT_TIMEOUT))
                return float(output.decode().strip())

            def agent_side(agent_program):
                def run_agent():
                    fresh(agent_folder)
                    shutil.rmtree(downloads, ignore_errors=True)
                    wine("reg", "add", KEY, "/v", "VERSION", "/t", "REG_DWORD", "/d", str(INSTALLED), "/f", "/reg:64")
                    wine("reg", "add", KEY, "/v", "EXEPATH", "/d", to_windows(agent_folder) + "\\Game.exe", "/f", "/reg:64")
                    elapsed = start_program(agent_program, "%s;1;%s" % (COMPONENT, list_url))
                    if installed_version() != VERSIONS[-1] or not os.path.exists(
                            os.path.join(agent_folder, installed_file)):
                        raise SystemExit("bench_upgrade: %s did not install version %d" % (agent_program, VERSIONS[-1]))
                    return elapsed
                return run_agent

            def run_anchor():
                fresh(anchor_folder)
                fresh(anchor_work)
                start = time.perf_counter()
                subprocess.run([DEBIAN_PYTHON, os.path.abspath(__file__), "--anchor", list_url, anchor_work,
                                anchor_folder], check=True)
                return (time.perf_counter() - start) * 1000 + start_program(minimal_program, "")

            sides = [(name, agent_side(program)) for name, program in agents]
            sides.append(("anchor: same work, waits, a start", run_anchor))
            times = {name: [] for name, _ in sides}
            with window_held():
                sides[0][1]()  # the first run, which follows none, is not counted
                for side in turns(len(sides), rounds):
                    name, run = sides[side]
                    times[name].append(run())
            wine("reg", "delete", KEY, "/f", "/reg:64")
        load_after = os.getloadavg()
        print("%s package: upgrade of %.1f MB in %d MSZIP cabinets, %d files, %d runs of each side" %
              (shape, total / 1048576.0, len(VERSIONS), files, len(times[sides[0][0]])))
        print("load average before: %.2f %.2f %.2f, after: %.2f %.2f %.2f" % (load_before + load_after))
        print("                                      min    median       max (ms)")
        for name, _ in sides:
            print("%-34s %8.0f  %8.0f  %8.0f" % ((name,) + summary(times[name])))
        medians = [summary(times[name])[1] for name, _ in sides]
        print("ratio of the medians, agent / anchor: %.2f" % (medians[0] / medians[-1]))
        for number, other in enumerate(other_agents, 1):
            print("other agent %d: %s" % (number, other))
            print("ratio of the medians, other agent %d / anchor: %.2f" % (number, medians[number] / medians[-1]))
            print("ratio of the medians, agent / other agent %d: %.2f" % (number, medians[0] / medians[number]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
