#!/usr/bin/env bash
# Installs what is missing, builds the lobby for Windows and starts it under
# Wine against the local test portal (tests/portal, on 127.0.0.1).
#
# With $DISPLAY set the lobby shows there with its login dialog until it is
# closed: any name and password log in to the portal's login server (names
# beginning with "refuse" are refused). Without one it runs on a virtual
# display and logs in as "player" from its command line: pictures of the
# logged-in main window are written into the build folder, their paths
# printed, and the lobby is closed again. Either way the lobby opens the
# portal's table room in a tab, where the room server seats the user at
# table 1: the room starts the game (the portal's stand-in game client,
# which only holds its connection).
#
# Each picture is taken once the lobby shows what it is for: maximised, the
# room with its table view, its user list and the user seated; restored at
# 1024 x 768, the hall's tab with the user's name in the user panel and the
# portal's rooms in the game tree; both with no tip of the lobby over the
# window and nothing left to paint. A state that does not come within
# LUMO_PICTURE_WAIT_SECONDS (180 by default: a loaded machine is slow)
# is named, no picture is taken and the command fails.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# The part that runs while the portal serves (see below); its tests name
# their own Windows build folder.
if [ "${1:-}" = "--session" ]; then
  build=${LUMO_WIN_BUILD:-$top/build/win}
  lobby=$build/installed-lobby
  probe=$build/lobby/hall/tests/LumoWindowProbe.exe
  game_record=$build/standgame/standgame.record
  gb() { printf '%s' "$1" | iconv -f utf-8 -t gb2312; }
  title=$(gb "Lumo游戏大厅")
  room_name=$(gb "棋牌房间")
  # The lobby opens the portal's table room (tests/portal/portal_rooms.py)
  # once it has logged in.
  export LUMO_WEB_ROOM="2003|0|127.0.0.1|$LUMO_TABLE_ROOM_PORT|$room_name||standgame"
  cd "$lobby"
  if [ -n "${LUMO_USER_DISPLAY:-}" ]; then
    wine64 LumoGame.exe
    exit 0
  fi

  # Controls of the main window the pictures wait for.
  room_tabs=1000 nickname=1050 game_tree=1147 room_users=1009 table_view=9803
  seconds=${LUMO_PICTURE_WAIT_SECONDS:-180}
  folder="Z:${lobby//\//\\}"
  rm -f "$game_record" "$lobby"/pictures/lobby-maximised.bmp "$lobby"/pictures/lobby-1024x768.bmp

  wine64 LumoGame.exe "0;0;player;secret;" </dev/null >/dev/null 2>&1 &
  lobby_process=$!

  # The lobby's game ends first: a lobby whose room runs a game does not
  # close. The lobby the command started is ended if it does not close.
  close_lobby() {
    wine64 taskkill /f /im standgame.exe </dev/null >/dev/null 2>&1 || true
    wine64 "$probe" close "$title" || true
    wine64 "$probe" press "$title" "$(gb "关闭大厅")" 6 || true
    wine64 "$probe" gone "$title" 15000 || kill "$lobby_process" 2>/dev/null || true
  }
  # "state WHAT VERB ARGS...": waits, within what is left of the picture's
  # time, for one thing the picture shows; names it when it never came.
  state() {
    local what=$1 verb=$2
    shift 2
    local left=$((deadline - $(date +%s%3N)))
    if ! wine64 "$probe" "$verb" "$title" "$@" $((left > 0 ? left : 0)); then
      echo "run-lobby: within $seconds s the lobby never showed $what; no picture taken." >&2
      close_lobby
      exit 1
    fi
  }
  game_started() {
    until [ -s "$game_record" ]; do
      if [ "$(date +%s%3N)" -ge "$deadline" ]; then
        echo "run-lobby: within $seconds s the room never seated the user and started the game; no picture taken." >&2
        close_lobby
        exit 1
      fi
      sleep 0.1
    done
  }

  deadline=$(($(date +%s%3N) + seconds * 1000))
  state "its main window" wait ""
  state "the table room's table view" showing $table_view
  state "the table room's user list" rows $room_users 4
  game_started
  state "itself clear of its tips and painted" clear
  wine64 "$probe" picture "$title" "$folder" lobby-maximised.bmp

  # The hall's tab, first in the strip, brings back the pane of the user
  # panel and the game tree.
  wine64 "$probe" click "$title" $room_tabs 40 12
  wine64 "$probe" show "$title" restore
  wine64 "$probe" place "$title" 0 0 1024 768
  deadline=$(($(date +%s%3N) + seconds * 1000))
  state "the user's name in the user panel" filled $nickname "$(gb "昵称：")"
  state "the portal's rooms in the game tree" tree $game_tree "$room_name"
  state "itself clear of its tips and painted" clear
  wine64 "$probe" picture "$title" "$folder" lobby-1024x768.bmp

  close_lobby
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
  wine_env_serve
  wine64 wineboot </dev/null >/dev/null 2>&1
fi
# The portal and the lobby end with this script too, however it ends.
python3 tests/portal/peer_keeper.py --watch $$ -- \
  python3 tests/portal/with_lobby_portal.py --lobby build/win/installed-lobby --timeout 86400 -- "$0" --session
