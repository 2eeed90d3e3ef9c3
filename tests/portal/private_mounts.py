"""A mount namespace of the program's own, with fresh folders in it.

What a test puts into /dev/shm, /run or /tmp there is seen by the test and
what it starts only, never by tests running beside it, and goes with the
namespace. Only root can make one; a program that cannot exits NOT_RUN,
which CTest reports as a skipped test (SKIP_RETURN_CODE).
"""

import contextlib
import os
import shutil
import subprocess
import sys

NOT_RUN = 77
INSIDE = "LUMO_OWN_MOUNT_NAMESPACE"


def enter_mount_namespace():
    """Runs this program again, in place (the same process), in a mount
    namespace of its own, and returns there."""
    if os.environ.pop(INSIDE, None) == "1":
        return
    # What the rows do, in a namespace that goes at once.
    probe = ["unshare", "--mount", "--propagation", "private", "mount", "-t", "tmpfs", "lumo-probe", "/dev/shm"]
    if os.geteuid() != 0 or not shutil.which("unshare") or subprocess.run(probe, stderr=subprocess.DEVNULL).returncode:
        print("%s: no mount namespace of its own (root only): not run" % os.path.basename(sys.argv[0]))
        sys.exit(NOT_RUN)
    os.environ[INSIDE] = "1"
    os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", "--",
                          sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]])


@contextlib.contextmanager
def fresh_folders(folders):
    """An empty tmpfs over each folder (open to all, as /dev/shm and /tmp are)
    while the block runs; what was there before shows again after it."""
    mounted = []
    try:
        for folder in folders:
            subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "lumo-private", folder], check=True)
            mounted.append(folder)
        yield
    finally:
        for folder in reversed(mounted):
            subprocess.run(["umount", "--lazy", folder], check=True)
