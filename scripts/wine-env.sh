# The environment the Windows programs run in: a private Wine prefix inside
# the build folder, code page 936, a virtual X display and a persistent
# wineserver, so that each test program starts in a fraction of a second.
#
#   source scripts/wine-env.sh
#   wine_env_start BUILD_DIR     # BUILD_DIR holds the cross-build
#   ...                          # run programs with `wine64` (or `wine32`)
#   wine_env_stop
#
# The display and the server end with the shell that started them, however
# it ends: each is kept by tests/portal/peer_keeper.py, which watches that
# shell. The server's end ends every program of the prefix.
#
# Every command names the half of Wine it means: Debian's plain `wine` starts
# the 32-bit loader whenever wine32 is installed, and the 32-bit reg, cscript
# and regsvr32 see the registry's 32-bit view. `wine64` and, where wine32 is
# installed and runs, `wine32` are put on PATH for the scripts and tests.

LUMO_WINE_ENV_KEEPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/portal" && pwd)
# Debian's interpreter, which starts in a few hundredths of a second.
LUMO_WINE_ENV_PYTHON=/usr/bin/python3

wine_env_start() {
  local build
  build=$(cd "$1" && pwd)
  export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
  wine_env_name_halves "$build" || return 1
  export LC_ALL=zh_CN.GB2312 2>/dev/null  # code page 936 inside Wine; no glibc locale needed
  # No Mono, no Gecko: their installers would ask on first start.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # WinInet honours these; tests talk to 127.0.0.1 only.
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy all_proxy ALL_PROXY
  export no_proxy="localhost;127.0.0.1"
  # Sound without a sound card: an ALSA configuration of our own, read after
  # the system's (and the user's, which stay untouched), makes the null
  # device the default PCM, so DirectSound and the MCI sequencer open.
  printf 'pcm.!default { type null }\n' >"$build/wine-alsa.conf"
  export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$build/wine-alsa.conf"

  # This shell, read here: inside the background command below it would
  # name that command.
  local displayfile starter=$BASHPID
  displayfile=$(mktemp)
  "$LUMO_WINE_ENV_PYTHON" "$LUMO_WINE_ENV_KEEPERS/peer_keeper.py" --watch "$starter" --pass-fd 3 -- \
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  LUMO_XVFB_PID=$!
  local i
  for i in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
  [ -s "$displayfile" ] || { echo "wine-env: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$displayfile")"
  rm -f "$displayfile"

  # Detached stdio: otherwise callers wait on Wine's service processes.
  # The server needs the prefix folder; wineboot fills it on the first start.
  mkdir -p "$WINEPREFIX"
  wine_env_serve || { echo "wine-env: wineserver did not start" >&2; return 1; }
  wine64 wineboot </dev/null >/dev/null 2>&1
  wine64 "$build/tests/tools/WineFontSubstitutes.exe" </dev/null >/dev/null 2>&1 ||
    { echo "wine-env: cannot map the CJK font" >&2; return 1; }
  # The virtual display has no window manager: Wine would wait 2 s for one
  # each time a managed top-level window is hidden or destroyed.
  wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  # The web-start control, registered once for the prefix: a lobby that
  # finds it missing starts regsvr32 for it, which a test that ends the
  # lobby would end half-way.
  local adaptor="$build/installed-lobby/LumogameAdaptor.dll"
  if [ -f "$adaptor" ]; then
    wine64 regsvr32 /s "Z:${adaptor//\//\\}" </dev/null >/dev/null 2>&1 ||
      { echo "wine-env: cannot register the web-start control" >&2; return 1; }
  fi
}

# The prefix's server, persistent until wine_env_stop or the end of the
# shell that calls this, whichever comes first; it serves on return.
wine_env_serve() {
  "$LUMO_WINE_ENV_PYTHON" "$LUMO_WINE_ENV_KEEPERS/kept_wineserver.py" --watch "$BASHPID" </dev/null >/dev/null 2>&1
}

# The loaders by the half they start, in a folder of the build's own on PATH;
# WINELOADER tells Wine which loader starts the 64-bit programs' children.
wine_env_name_halves() {
  local halves="$1/wine-halves" wine64
  wine64=$(readlink -f "$(command -v wine64 || echo /usr/lib/wine/wine64)")
  [ -x "$wine64" ] || { echo "wine-env: Wine's 64-bit loader is not installed" >&2; return 1; }
  mkdir -p "$halves"
  ln -sfn "$wine64" "$halves/wine64"
  if wine32_runs; then ln -sfn "$LUMO_WINE32_LOADER" "$halves/wine32"; else rm -f "$halves/wine32"; fi
  case ":$PATH:" in *":$halves:"*) ;; *) export PATH="$halves:$PATH" ;; esac
  export WINELOADER="$wine64"
}

# Wine's 32-bit loader (Debian's wine32:i386). Installed is not enough: a
# kernel without 32-bit support refuses to start it.
LUMO_WINE32_LOADER=/usr/lib/wine/wine
wine32_runs() {
  "$LUMO_WINE32_LOADER" --version >/dev/null 2>&1
}

# The server's keeper ends once the server has.
wine_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${LUMO_XVFB_PID:-}" ]; then
    kill "$LUMO_XVFB_PID" 2>/dev/null || true
    wait "$LUMO_XVFB_PID" 2>/dev/null || true
    LUMO_XVFB_PID=
  fi
}
