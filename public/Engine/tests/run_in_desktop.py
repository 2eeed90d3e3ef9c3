#!/usr/bin/env python3
"""Runs a Windows test program inside a Wine virtual desktop of 1024 x 768,
where programs may set the display mode (the bare X display refuses it).
The desktop does not pass the program's exit code on, so the result is
read from the program's GoogleTest XML report.

    run_in_desktop.py WINE PROGRAM.exe [ARGS...]
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main(wine, program, *args):
    report = os.path.abspath(os.path.splitext(os.path.basename(program))[0] + "-desktop.xml")
    if os.path.exists(report):
        os.remove(report)
    command = [wine, "explorer", "/desktop=LumoFullScreen,1024x768", windows_path(program),
               "--gtest_output=xml:" + windows_path(report), *args]
    subprocess.run(command, timeout=240, check=False)
    if not os.path.exists(report):
        print("no report from", program)
        return 1
    root = ElementTree.parse(report).getroot()
    failed = 0
    for case in root.iter("testcase"):
        failures = [f.get("message", "") for f in case.findall("failure")]
        print("%-8s %s.%s" % ("FAILED" if failures else "OK", case.get("classname"), case.get("name")))
        for message in failures:
            print(message)
        failed += bool(failures)
    tests = int(root.get("tests", "0"))
    print("%d tests, %d failed" % (tests, failed))
    return 1 if failed or tests == 0 or int(root.get("errors", "0")) else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
