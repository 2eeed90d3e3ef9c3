#!/usr/bin/env bash
# Installs what building and testing the suite needs on a Debian machine and
# fetches the third-party sources that are compiled but never committed.
# Safe to run again: it only does what is missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/.deps"

packages=(
  cmake make g++ python3 dpkg-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-x86-64
  libwine-dev  # the platform's .idl files (oaidl.idl, ocidl.idl) that widl imports
  wine wine64 xvfb xauth
  wine32:i386  # the 32-bit loader, whose hosts load the 32-bit DLLs in the tests
  fonts-arphic-uming fonts-wqy-microhei  # Song and Hei outline fonts whose 12-pixel Chinese Wine draws whole
  locales  # the zh_CN.GB2312 locale, so Wine keeps GB2312 command lines and file names
  googletest
  # real peers and third-party tools the tests check against
  dante-server tinyproxy python3-dbf libdbd-xbase-perl tcl8.6
  libnss-wrapper  # Dante's SOCKS5 password check reads the tests' own passwd and shadow files
  squid  # HTTP CONNECT behind Basic authorisation, run unprivileged from the tests' own configuration
  gcab cabextract osslsigncode openssl  # the upgrade agent's cabinets and signatures
  imagemagick giflib-tools libgif-dev  # the engine's image fixtures and the GIF decoder's reference
  sox  # the sound tests' WAV files
  python3-olefile  # the upgrade benchmark's second anchor writes the packages' streams
  clang libclang-rt-14-dev  # libFuzzer and the sanitizers of the fuzz build
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Another package installation (the machine's own updates, or a second
# command of this project started beside this one) may hold apt's or dpkg's
# lock for minutes: each apt-get call waits for it, saying so, instead of
# failing at once. apt-get's own DPkg::Lock::Timeout waits for dpkg's lock
# only, not for the package lists' lock that an update takes.
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
lock_wait_seconds=1800

# The process that holds one of the locks, from the kernel's list of file
# locks (apt and dpkg take POSIX locks); nothing when none is held.
package_lock_holder() {
  local file dev id
  for file in "${package_locks[@]}"; do
    [ -e "$file" ] || continue
    dev=$(stat -c %d "$file")
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
      "$(stat -c %i "$file")")
    awk -v id="$id" '$2 != "->" && $6 == id { print $5; found = 1; exit } END { exit !found }' /proc/locks && return
  done
  return 0
}

wait_for_package_locks() {
  local holder waited=0
  while holder=$(package_lock_holder) && [ -n "$holder" ]; do
    if [ "$waited" -ge "$lock_wait_seconds" ]; then
      echo "setup: apt's lock is still held by process $holder after $waited s; giving up" >&2
      return 1
    fi
    if [ $((waited % 60)) = 0 ]; then
      echo "setup: another package installation holds apt's lock (process $holder," \
        "$(cat "/proc/$holder/comm" 2>/dev/null || echo gone)); waiting for it to finish"
    fi
    sleep 5
    waited=$((waited + 5))
  done
  if [ "$waited" -gt 0 ]; then echo "setup: apt's lock is free after $waited s; going on"; fi
}

apt_get() {
  wait_for_package_locks
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@"
}

# The 32-bit half of Wine comes from the machine's own Debian sources as
# their i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
need_tinyxml=
[ -f "$deps/tinyxml/tinyxml.h" ] || need_tinyxml=yes
need_sqlite=
[ -f "$deps/sqlite3/sqlite3.c" ] || need_sqlite=yes

# Source packages need deb-src entries: those of the machine's own deb
# entries, with their mirrors and keys.
. "$top/scripts/apt_sources.sh"
if [ -n "$need_tinyxml$need_sqlite" ]; then
  write_deb_src_entry /etc/apt /etc/apt/sources.list.d/lumo-src.sources
fi

if [ ${#missing[@]} -gt 0 ] || [ -n "$need_tinyxml$need_sqlite" ]; then
  apt_get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Without this glibc locale Wine garbles GB2312 command-line arguments and
# cannot create files with Chinese names.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gb2312$'; then
  as_root localedef -i zh_CN -f GB2312 zh_CN.GB2312
fi

# TinyXML, from Debian's source package (patches applied).
if [ -n "$need_tinyxml" ]; then
  work=$(mktemp -d)
  chmod 755 "$work"
  (cd "$work" && apt-get source -qq --download-only tinyxml && dpkg-source -x --no-check ./*.dsc tree >/dev/null)
  mkdir -p "$deps" && rm -rf "$deps/tinyxml" && mv "$work/tree" "$deps/tinyxml"
  rm -rf "$work"
fi

# SQLite, from Debian's source package: its build makes the single-file
# sqlite3.c/sqlite3.h (needs tclsh), which is all the suite compiles.
if [ -n "$need_sqlite" ]; then
  work=$(mktemp -d)
  chmod 755 "$work"
  (cd "$work" && apt-get source -qq --download-only sqlite3 && dpkg-source -x --no-check ./*.dsc tree >/dev/null)
  (cd "$work/tree" && ./configure >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$deps/sqlite3" && cp "$work/tree/sqlite3.c" "$work/tree/sqlite3.h" "$deps/sqlite3/"
  rm -rf "$work"
fi
