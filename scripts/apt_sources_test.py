#!/usr/bin/env python3
"""The deb-src entry that setup.sh takes from a machine's package sources
(apt_sources.sh), against sample APT folders in a temporary folder: the
one-line and deb822 forms, entries that already have sources, disabled
ones, and the entry written again only when it changes. Nothing outside the
temporary folder is read or written."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "apt_sources.sh")
OWN = "sources.list.d/lumo-src.sources"

DEBIAN_SOURCES = """Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

DEBIAN_SOURCES_ENTRY = """Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

INLINE_KEY = """Types: deb
URIs: http://mirror.internal/debian
Suites: bookworm
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ0000BYJKwYBBAHaRw8BAQdA
 -----END PGP PUBLIC KEY BLOCK-----
"""

# (what, files under the APT folder, the entry printed)
CASES = [
    ("deb822, as on this machine", {"sources.list.d/debian.sources": DEBIAN_SOURCES}, DEBIAN_SOURCES_ENTRY),
    ("one-line, with options, comments and a second mirror",
     {"sources.list": "# the machine's mirror\n"
                      "deb http://mirror.internal/debian bookworm main contrib  # trailing note\n"
                      "\n"
                      "deb [ arch=amd64 signed-by=/etc/apt/keyrings/internal.gpg ] "
                      "http://mirror.internal/security bookworm-security main\n"},
     "Types: deb-src\nURIs: http://mirror.internal/debian\nSuites: bookworm\nComponents: main contrib\n\n"
     "Types: deb-src\nURIs: http://mirror.internal/security\nSuites: bookworm-security\nComponents: main\n"
     "Signed-By: /etc/apt/keyrings/internal.gpg\n"),
    ("one-line in sources.list.d, options without spaces",
     {"sources.list.d/internal.list": "deb [signed-by=/k.gpg,/l.gpg arch=amd64] http://m.internal/d bookworm main\n"},
     "Types: deb-src\nURIs: http://m.internal/d\nSuites: bookworm\nComponents: main\nSigned-By: /k.gpg,/l.gpg\n"),
    ("one-line whose deb-src is there already",
     {"sources.list": "deb http://mirror.internal/debian bookworm main\n"
                      "deb-src http://mirror.internal/debian/ bookworm main\n"}, ""),
    ("deb822 with both types", {"sources.list.d/both.sources": DEBIAN_SOURCES.replace("Types: deb", "Types: deb deb-src")},
     ""),
    ("deb822 disabled, names in small letters",
     {"sources.list.d/d.sources": "types: deb\nuris: http://a.internal/debian\nsuites: bookworm\ncomponents: main\n"
                                  "enabled: no\n\n"
                                  "types: deb\nuris: http://b.internal/debian\nsuites: bookworm\ncomponents: main\n"},
     "Types: deb-src\nURIs: http://b.internal/debian\nSuites: bookworm\nComponents: main\n"),
    ("deb822 whose key is written out in it", {"sources.list.d/inline.sources": INLINE_KEY},
     INLINE_KEY.replace("Types: deb", "Types: deb-src")),
    ("the entry's own file and files apt does not read are not read",
     {OWN: "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n",
      "sources.list.d/old.list.disabled": "deb http://old.internal/debian bookworm main\n",
      "sources.list.d/debian.sources": DEBIAN_SOURCES}, DEBIAN_SOURCES_ENTRY),
    ("no sources at all", {}, ""),
]


def write_folder(root, files):
    os.makedirs(os.path.join(root, "sources.list.d"), exist_ok=True)
    for relative, text in files.items():
        with open(os.path.join(root, relative), "w") as f:
            f.write(text)


def run(function, root):
    return subprocess.run(["bash", "-c", 'set -euo pipefail; as_root() { "$@"; }; . "$0"; %s "$1" "$2"' % function,
                           SCRIPT, root, os.path.join(root, OWN)],
                          capture_output=True, text=True, check=True).stdout


class DebSrcEntryTest(unittest.TestCase):
    def test_entry_from_each_form(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_folder(root, files)
                self.assertEqual(run("deb_src_entry", root), expected)

    def test_written_only_when_it_changes(self):
        with tempfile.TemporaryDirectory() as root:
            own = os.path.join(root, OWN)
            write_folder(root, {OWN: "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\n",
                                "sources.list.d/debian.sources": DEBIAN_SOURCES})
            run("write_deb_src_entry", root)
            with open(own) as f:
                self.assertEqual(f.read(), DEBIAN_SOURCES_ENTRY)
            os.utime(own, (1, 1))
            run("write_deb_src_entry", root)
            self.assertEqual(os.stat(own).st_mtime, 1, "written again although nothing changed")
            # The machine's own sources come to have them: the entry goes.
            write_folder(root, {"sources.list.d/debian.sources": DEBIAN_SOURCES.replace("Types: deb", "Types: deb deb-src")})
            run("write_deb_src_entry", root)
            self.assertFalse(os.path.exists(own))
            run("write_deb_src_entry", root)
            self.assertFalse(os.path.exists(own))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
