#!/usr/bin/env bash
# Installs what is missing, builds the lobby for Windows and starts it under
# Wine against the local test portal (tests/portal, on 127.0.0.1).
#
# With $DISPLAY set the lobby shows there with its login dialog until it is
# closed: any name and password log in to the portal's login server (names
# beginning with "refuse" are refused). Without one it runs on a virtual
# display and logs in as "player" from its command line: pictures of the
# logged-in main window (maximised, and restored at 1024 x 768) are written
# into the build folder, their paths printed, and the lobby is closed again.
# Either way the lobby opens the portal's table room in a tab, where the
# room server seats the user at table 1: the room starts the game (the
# portal's stand-in game client, which only holds its connection).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
lobby=$top/build/win/installed-lobby
probe=$top/build/win/lobby/hall/tests/LumoWindowProbe.exe

# The part that runs while the portal serves (see below).
if [ "${1:-}" = "--session" ]; then
  gb() { printf '%s' "$1" | iconv -f utf-8 -t gb2312; }
  title=$(gb "Lumo游戏大厅")
  # The lobby opens the portal's table room (tests/portal/portal_rooms.py)
  # once its window is up.
  export LUMO_WEB_ROOM="2003|0|127.0.0.1|$LUMO_TABLE_ROOM_PORT|$(gb "棋牌房间")||standgame"
  cd "$lobby"
  if [ -n "${LUMO_USER_DISPLAY:-}" ]; then
    wine LumoGame.exe
    exit 0
  fi
  wine LumoGame.exe "0;0;player;secret;" </dev/null >/dev/null 2>&1 &
  wine "$probe" wait "$title" "" 30000
  sleep 3
  folder="Z:${lobby//\//\\}"
  wine "$probe" picture "$title" "$folder" lobby-maximised.bmp
  wine "$probe" show "$title" restore
  sleep 1
  wine "$probe" place "$title" 0 0 1024 768
  sleep 2
  wine "$probe" picture "$title" "$folder" lobby-1024x768.bmp
  # A lobby whose room runs a game does not close: the game ends first.
  wine taskkill /f /im standgame.exe </dev/null >/dev/null 2>&1 || true
  sleep 1
  wine "$probe" close "$title"
  wine "$probe" press "$title" "$(gb "关闭大厅")" 6
  wine "$probe" gone "$title" 15000 || true
  echo "Pictures of the lobby's main window:"
  echo "  $lobby/pictures/lobby-maximised.bmp"
  echo "  $lobby/pictures/lobby-1024x768.bmp"
  exit 0
fi

scripts/setup.sh
cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win -j"$(nproc)" --target lumo_installed_lobby LumoWindowProbe WineFontSubstitutes \
  lumo_portal_game AppendIntegrityTag

user_display=${DISPLAY:-}
source scripts/wine-env.sh
trap wine_env_stop EXIT
wine_env_start build/win
if [ -n "$user_display" ]; then
  # The prefix is ready; its programs now run on the user's display.
  wineserver -k
  export DISPLAY=$user_display LUMO_USER_DISPLAY=$user_display
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
fi
python3 tests/portal/with_lobby_portal.py --lobby "$lobby" --timeout 86400 -- "$0" --session
