# Cross-build for 32-bit Windows: the DLLs that 32-bit host programs load,
# and the test programs that load them as such hosts do.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Test programs run under Wine's 32-bit loader (Debian's wine32:i386), named
# outright, in the WoW64 prefix that scripts/wine-env.sh prepares.
find_program(LUMO_WINE32 NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMO_WINE32})
