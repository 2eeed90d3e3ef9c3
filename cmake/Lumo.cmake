# Compiler settings and helpers shared by every target of the suite.

option(LUMO_FUZZ "Build the fuzz targets with clang's libFuzzer (native only)" OFF)

add_compile_options(-Wall -Wextra)
if(LUMO_FUZZ)
  # Clang knows no execution character set but UTF-8: in the fuzz build the
  # Chinese literals stay UTF-8, which no reader's checks depend on.
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMO_FUZZ needs a native build with CMAKE_CXX_COMPILER=clang++")
  endif()
else()
  # Sources are UTF-8; every narrow string literal becomes code page 936
  # bytes, the encoding of the lobby's texts, files and wire strings.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP936)
endif()

if(WIN32)
  enable_language(RC)
  # Resource scripts are UTF-8 too (#pragma code_page(65001) in each);
  # windres turns their texts into the UTF-16 the resources hold.
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # No MinGW runtime DLL ships next to the programs.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  option(LUMO_SANITIZE "Build the portable core with ASan and UBSan" ON)
  if(LUMO_FUZZ)
    # Everything is instrumented for libFuzzer; only the fuzz programs link
    # its main (lumo_fuzz_target).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all -O1 -g)
    add_link_options(-fsanitize=address,undefined)
  elseif(LUMO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Build steps and test peers are Python scripts.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# lumo_test(NAME source...): one test program, one CTest entry. Under the
# cross-build CTest starts it through Wine.
function(lumo_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE gtest_main)
  # Support shared by the tests of several folders.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# lumo_fixtures(TARGET SCRIPT FOLDER MARKER [DEPENDS file...]): a build step
# that runs the Python SCRIPT with FOLDER as its argument to write test
# fixtures; MARKER, one of the files it writes, tells when it has run.
function(lumo_fixtures target script folder marker)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "DEPENDS")
  add_custom_command(OUTPUT ${folder}/${marker}
    COMMAND Python3::Interpreter ${script} ${folder}
    DEPENDS ${script} ${arg_DEPENDS}
    COMMENT "Writing the fixtures of ${target}")
  add_custom_target(${target} DEPENDS ${folder}/${marker})
endfunction()

include(LumoFuzz)
include(LumoGate)
