#!/bin/sh
# Runs one benchmark of two builds in strict turns, the first build first,
# PAIRS times, so that a change of the machine's load falls on both alike:
#
#   alternate_builds.sh FIRST_BUILD SECOND_BUILD PAIRS PROGRAM [ARGS...]
#
# PROGRAM is the benchmark's path inside each build folder, for example
# lobby/room/tests/RoomUserListBench.exe 25. Run it with the environment of
# scripts/wine-env.sh started; every run's output comes after a line naming
# its build and turn.
set -eu
if [ $# -lt 4 ]; then
  echo "usage: $0 FIRST_BUILD SECOND_BUILD PAIRS PROGRAM [ARGS...]" >&2
  exit 2
fi
first=$(cd "$1" && pwd)
second=$(cd "$2" && pwd)
pairs=$3
program=$4
shift 4
for build in "$first" "$second"; do
  [ -f "$build/$program" ] || { echo "$0: no $program in $build" >&2; exit 2; }
done
turn=1
while [ "$turn" -le "$pairs" ]; do
  for build in "$first" "$second"; do
    echo "=== $build, turn $turn"
    (cd "$build" && wine64 "$program" "$@")
  done
  turn=$((turn + 1))
done
