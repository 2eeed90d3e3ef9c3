#!/usr/bin/env python3
"""Benchmark: the agent extracting and applying a 20 MB upgrade, against
Debian's cabextract extracting the same cabinets.

Run from the top of the tree, after the cross-build (build/win or any
build folder of it):

    bash -c 'source scripts/wine-env.sh && wine_env_start build/win &&
             python3 upgrade/tests/bench_upgrade.py build/win; wine_env_stop'

Two versions of about 10 MB each (many files, half compressible text, half
random bytes) go into MSZIP cabinets made by gcab. Each side runs three
times into fresh folders; the best times are compared. The agent's time is
measured inside its process (Wine's start-up is not counted).
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from upgrade_fixtures import Fixtures, to_windows

RUNS = 3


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
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/win")
    tools = os.path.join(build, "upgrade", "tests")
    work = tempfile.mkdtemp(prefix="lumo-upgrade-bench-")
    try:
        fixtures = Fixtures(work, os.path.join(tools, "MakePackage.exe"))
        rng = random.Random(20)
        cabinets, total = [], 0
        for version in (201, 202):
            elements, size = package_elements(version, rng)
            total += size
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
        ours = best_time(agent)
        print("upgrade of %.1f MB in 2 MSZIP cabinets" % (total / 1048576.0))
        print("cabextract, extraction only:       %8.1f ms" % reference)
        print("agent, extraction and application: %8.1f ms" % ours)
        print("  of which extraction:             %8.1f ms" % min(extraction))
        print("ratio agent / cabextract: %.2f" % (ours / reference))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
