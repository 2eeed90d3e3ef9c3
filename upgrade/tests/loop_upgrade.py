#!/usr/bin/env python3
"""Runs the benchmark's plain upgrade (200 -> 202, two packages of about
10 MB, a fresh component folder each time) with the real LumoUpgrade.exe
over and over, for a bounded time, to catch a failure that comes once in
many runs. Every other run comes right after another copy of the agent
(as another build's agent) upgraded the same component in the same prefix.
Downloads are left from run to run, as a user's temporary folder keeps
them. A run fails when the agent does not end in time (after a failure it
waits for a click) or VERSION is not 202; the agent's failure log beside
the component's folder is printed then, and the agent is ended.

From the top folder, after the cross-build:

    bash -c 'source scripts/wine-env.sh && wine_env_start build/win &&
             python3 upgrade/tests/loop_upgrade.py build/win --minutes 30; wine_env_stop'

Prints one line per failure and a summary: runs, failures, load average.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "portal"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from bench_upgrade import COMPONENT, INSTALLED, KEY, VERSIONS, fresh, installed_version, package_elements, wine  # noqa: E402
from upgrade_fixtures import Fixtures, to_windows, upgrade_list  # noqa: E402
from web_base import WebBase  # noqa: E402

AGENT_TIMEOUT = 90  # seconds; a whole upgrade takes 2 to 10 here, at any load seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/win")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--agent", help="the agent to loop (default: the build's)")
    parser.add_argument("--pictures", help="a folder for a picture of the screen at each failure")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    tools = os.path.join(build, "upgrade", "tests")
    start_agent = os.path.join(tools, "StartAgent.exe")
    work = tempfile.mkdtemp(prefix="lumo-upgrade-loop-")
    runs = failures = 0
    try:
        skins = os.path.join(build, "installed-lobby", "skin")
        programs = []
        for name in ("program", "other-build"):
            folder = os.path.join(work, name)
            if os.path.isdir(skins):
                shutil.copytree(skins, os.path.join(folder, "skin"))
            os.makedirs(folder, exist_ok=True)
            programs.append(shutil.copy(options.agent or os.path.join(build, "upgrade", "LumoUpgrade.exe"), folder))
        agent_program, other_program = programs
        fixtures = Fixtures(work, os.path.join(tools, "MakePackage.exe"))
        rng = random.Random(20)
        for version in VERSIONS:
            elements, _ = package_elements(version, rng)
            pak = fixtures.make_package(fixtures.path("paks", "%d.pak" % version), elements)
            fixtures.make_cabinet(fixtures.path("web", "pkg", COMPONENT, "%d.cab" % version),
                                  [("%d.pak" % version, pak)], compress=True)
        folder = os.path.join(work, "agent-dest")
        log = folder + ".~lumo-log"
        load_before = os.getloadavg()
        deadline = time.time() + options.minutes * 60
        with WebBase(os.path.join(work, "web")) as web:
            list_url = web.url + "hallconfig/%s/upgrade.xml" % COMPONENT
            fixtures.write("web/hallconfig/%s/upgrade.xml" % COMPONENT,
                           upgrade_list(web.url + "pkg/" + COMPONENT, list(VERSIONS)))
            wine("reg", "add", KEY, "/v", "EXEPATH", "/d", to_windows(folder) + "\\Game.exe", "/f", "/reg:64")

            outcome = {}

            def upgrade(program):
                """True when the program upgraded the component from a fresh folder; what
                happened goes into outcome."""
                fresh(folder)
                wine("reg", "add", KEY, "/v", "VERSION", "/t", "REG_DWORD", "/d", str(INSTALLED), "/f", "/reg:64")
                started = time.time()
                agent = subprocess.Popen(["wine64", start_agent, to_windows(program),
                                          "%s;1;%s" % (COMPONENT, list_url)],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                # A failed install writes its log and then waits for a click.
                end = time.time() + AGENT_TIMEOUT
                while agent.poll() is None and time.time() < end and not os.path.exists(log):
                    time.sleep(0.1)
                outcome.clear()
                outcome["seconds"] = time.time() - started
                outcome["ended"] = agent.poll() is not None
                if agent.poll() is None:
                    time.sleep(0.5)
                    if options.pictures:
                        os.makedirs(options.pictures, exist_ok=True)
                        outcome["picture"] = os.path.join(options.pictures, "failure-%d.png" % runs)
                        subprocess.run(["import", "-window", "root", outcome["picture"]],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    outcome["processes"] = subprocess.run(
                        ["wine64", "tasklist"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL).stdout.decode("latin-1", "replace")
                    subprocess.run(["wine64", "taskkill", "/f", "/im", os.path.basename(program)],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    agent.wait()
                    outcome["version"] = installed_version()
                    return False
                outcome["version"] = installed_version()
                return outcome["version"] == VERSIONS[-1]

            while runs < options.runs and time.time() < deadline:
                after_other = runs % 2 == 1
                if os.path.exists(log):
                    os.remove(log)
                if after_other and not upgrade(other_program):
                    print("the other agent failed before run %d" % runs, flush=True)
                runs += 1
                if os.path.exists(log):
                    os.remove(log)
                if upgrade(agent_program):
                    continue
                failures += 1
                print("run %d failed (%s), load %.2f; %s after %.1f s, VERSION %s; beside the folder: %s; log:" %
                      (runs, "after another agent" if after_other else "alone", os.getloadavg()[0],
                       "ended" if outcome.get("ended") else "still running", outcome.get("seconds", 0),
                       outcome.get("version"), sorted(n for n in os.listdir(work) if n.startswith("agent-dest"))),
                      flush=True)
                for key in ("picture", "processes"):
                    if key in outcome:
                        print(outcome[key], flush=True)
                if os.path.exists(log):
                    with open(log, "rb") as text:
                        print(text.read().decode("gb2312", "replace"), flush=True)
                else:
                    print("(no log)", flush=True)
            wine("reg", "delete", KEY, "/f", "/reg:64")
        print("%d runs, %d failed; load average before: %.2f %.2f %.2f, after: %.2f %.2f %.2f" %
              ((runs, failures) + load_before + os.getloadavg()))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
