# Cross-build for 32-bit Windows: only the DLLs that 32-bit host programs load
# are built with it (compile and link; 32-bit programs cannot run here).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
