# Writes a delay-import library for one system DLL: every function its
# import library names, bound when it is first called.
#
#   cmake -DCOMPILER=<c++> -DNM=<nm> -DDLLTOOL=<dlltool> -DDLL=user32
#         -DOUT=<folder>/libuser32.a -P MakeDelayImport.cmake
#
# -DIMPORT=<import library> reads the functions from that library instead
# of the toolchain's.
if(IMPORT)
  set(import "${IMPORT}")
else()
  execute_process(COMMAND ${COMPILER} -print-file-name=lib${DLL}.a
                  OUTPUT_VARIABLE import OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
execute_process(COMMAND ${NM} -g --defined-only ${import}
                OUTPUT_VARIABLE symbols ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT EXISTS "${import}")
  message(FATAL_ERROR "no import library for ${DLL}: ${import}")
endif()
# An import library holds a thunk ("T") for each function; data exports
# have none and cannot be delay-loaded.
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" thunks "${symbols}")
set(functions)
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE "^[0-9a-f]+ T " "" name "${thunk}")
  list(APPEND functions "${name}")
endforeach()
list(REMOVE_DUPLICATES functions)
list(JOIN functions "\n" exports)
file(WRITE "${OUT}.def" "LIBRARY ${DLL}.dll\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def "${OUT}.def" --dllname ${DLL}.dll --output-delaylib "${OUT}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dlltool could not write ${OUT}")
endif()
