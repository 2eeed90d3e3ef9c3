#!/usr/bin/env bash
# Installs what is missing, builds the suite for Windows and the portable core
# natively, and runs every test: the Windows programs under Wine, the native
# ones under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)

scripts/setup.sh

cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win -j"$jobs"
# The DLLs that other programs load also ship for 32-bit hosts, with the
# tests that load them as a 32-bit host does.
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$jobs" --target LumogameAdaptor Engine \
  WineFontSubstitutes WebStartTest CurRoomInfoTest ScriptHostTest EngineTwinGame
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j"$jobs"
# The fuzz targets of the readers of outside input, with clang's libFuzzer;
# only what they need is built.
cmake -S . -B build/fuzz -DLUMO_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/fuzz -j"$jobs" --target lumo_fuzz

# Every run below fails when it finds no tests, as it would where a
# selection's label or a build's tests were lost.
echo "== native tests (sanitizers) =="
ctest --test-dir build/native --no-tests=error --output-on-failure -j"$jobs"

echo "== fuzz targets (fixed runs and seed, from the kept corpus) =="
ctest --test-dir build/fuzz -L fuzz --no-tests=error --output-on-failure -j"$jobs"
cat build/fuzz/fuzz-runs/*/summary.txt

echo "== Windows tests (Wine) =="
source scripts/wine-env.sh
trap wine_env_stop EXIT
wine_env_start build/win
# The window tests share one X display and a busy machine's timing: a test
# that fails runs once more (its first failure stays in the log above).
ctest --test-dir build/win --no-tests=error --output-on-failure -j"$jobs" --repeat until-pass:2
wine_env_stop

# The 32-bit hosts, in a WoW64 prefix of their own: the 64-bit registrations
# of the prefix above are no part of what they test.
if wine32_runs; then
  echo "== 32-bit host tests (Wine's 32-bit half) =="
  wine_env_start build/win32
  ctest --test-dir build/win32 -L x86-host --no-tests=error --output-on-failure
else
  echo "== 32-bit host tests NOT RUN: Wine's 32-bit loader does not start on this machine:" \
    "$(LC_ALL=C bash -c '"$1" --version' loader "$LUMO_WINE32_LOADER" 2>&1 | tail -1) =="
fi
