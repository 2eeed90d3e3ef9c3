#!/usr/bin/env python3
"""Benchmark: the agent extracting and installing a 20 MB upgrade, against
two anchors: Debian's cabextract extracting the same cabinets, and the
whole job done with Debian's tools, cabextract extracting the packages and
python3-olefile writing every stream of them into a folder.

Run from the top of the tree, after the cross-build (build/win or any
build folder of it):

    bash -c 'source scripts/wine-env.sh && wine_env_start build/win &&
             python3 upgrade/tests/bench_upgrade.py build/win; wine_env_stop'

Two versions of about 10 MB each (many files, half compressible text, half
random bytes) go into MSZIP cabinets made by gcab. Each side runs five
times into fresh folders; the best times are compared. The agent's time is
measured inside its process (Wine's start-up is not counted), and so is the
second anchor's (one run of Debian's Python, its start-up not counted): the
agent stages each package beside the destination and then moves it in, the
anchor writes straight into the destination.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from upgrade_fixtures import Fixtures, to_windows

RUNS = 5
DEBIAN_PYTHON = "/usr/bin/python3"  # the interpreter python3-olefile is installed for


def write_streams(cabinets, work, destination):
    """The second anchor, run inside Debian's Python: extract the cabinets
    with cabextract, then write every stream of each package into the
    destination, storages as folders. Prints its milliseconds."""
    import olefile
    start = time.perf_counter()
    subprocess.run(["cabextract", "-q", "-d", work] + cabinets, check=True)
    for cabinet in cabinets:
        package = os.path.join(work, os.path.splitext(os.path.basename(cabinet))[0] + ".pak")
        with olefile.OleFileIO(package) as ole:
            for entry in ole.listdir(streams=True, storages=False):
                target = os.path.join(destination, *entry)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as out:
                    out.write(ole.openstream(entry).read())
    print("%.1f" % ((time.perf_counter() - start) * 1000))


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


def best_time(run):
    times = []
    for _ in range(RUNS):
        times.append(run())
    return min(times)


def main():
    if sys.argv[1:2] == ["--write-streams"]:
        write_streams(sys.argv[4:], sys.argv[2], sys.argv[3])
        return 0
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/win")
    tools = os.path.join(build, "upgrade", "tests")
    work = tempfile.mkdtemp(prefix="lumo-upgrade-bench-")
    try:
        fixtures = Fixtures(work, os.path.join(tools, "MakePackage.exe"))
        rng = random.Random(20)
        cabinets, total, files = [], 0, 0
        for version in (201, 202):
            elements, size = package_elements(version, rng)
            total += size
            files += len(elements)
            pak = fixtures.make_package(fixtures.path("paks", "%d.pak" % version), elements)
            cabinets.append(fixtures.make_cabinet(fixtures.path("cabs", "%d.cab" % version),
                                                  [("%d.pak" % version, pak)], compress=True))

        def cabextract():
            target = os.path.join(work, "cabextract")
            shutil.rmtree(target, ignore_errors=True)
            os.makedirs(target)
            start = time.perf_counter()
            subprocess.run(["cabextract", "-q", "-d", target] + cabinets, check=True)
            return (time.perf_counter() - start) * 1000

        def cabextract_olefile():
            for folder in ("anchor-work", "anchor-dest"):
                shutil.rmtree(os.path.join(work, folder), ignore_errors=True)
                os.makedirs(os.path.join(work, folder))
            output = subprocess.run([DEBIAN_PYTHON, os.path.abspath(__file__), "--write-streams",
                                     os.path.join(work, "anchor-work"), os.path.join(work, "anchor-dest")] +
                                    cabinets, check=True, stdout=subprocess.PIPE).stdout
            return float(output.decode().strip())

        extraction = []

        def agent():
            for folder in ("agent-work", "agent-dest"):
                shutil.rmtree(os.path.join(work, folder), ignore_errors=True)
                os.makedirs(os.path.join(work, folder))
            output = subprocess.run(["wine", os.path.join(tools, "UpgradeBench.exe"),
                                     to_windows(os.path.join(work, "agent-work")),
                                     to_windows(os.path.join(work, "agent-dest"))] +
                                    [to_windows(c) for c in cabinets],
                                    check=True, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout
            lines = output.decode().split("\n")
            extraction.append(float(lines[0].split()[1]))
            return float(lines[1])

        reference = best_time(cabextract)
        whole_job = best_time(cabextract_olefile)
        ours = best_time(agent)
        print("upgrade of %.1f MB in 2 MSZIP cabinets, %d files" % (total / 1048576.0, files))
        print("cabextract, extraction only:           %8.1f ms" % reference)
        print("cabextract and olefile, whole job:     %8.1f ms" % whole_job)
        print("agent, extraction and staged install:  %8.1f ms" % ours)
        print("  of which extraction:                 %8.1f ms" % min(extraction))
        print("ratio agent / cabextract: %.2f" % (ours / reference))
        print("ratio agent / cabextract and olefile: %.2f" % (ours / whole_job))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
