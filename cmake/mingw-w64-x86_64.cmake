# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Test programs run under Wine's 64-bit loader, named outright: Debian's
# plain `wine` starts the 32-bit loader whenever wine32 is installed.
# scripts/wine-env.sh prepares the prefix.
find_program(LUMO_WINE64 NAMES wine64 PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_WINE64})
