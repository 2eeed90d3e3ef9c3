# Fuzz targets of the readers of outside input.
#
# lumo_fuzz_target(NAME <name> SOURCES <files> LINK <targets> CORPUS <folder> RUNS <count>)
#
# Each target defines LLVMFuzzerTestOneInput and keeps a small corpus of
# seeds in the repository. What is built depends on the configuration:
#  - the native g++ build (sanitizers): <name>_replay, which feeds every file
#    of the corpus to the target once, as the test <name>_replay;
#  - the clang fuzz build (-DLUMO_FUZZ=ON): the libFuzzer program <name>_fuzz
#    and the test <name>_fuzz, which runs it for <count> inputs with a fixed
#    seed. It starts from the corpus; what it finds goes to a scratch folder
#    in the build tree, never into the repository;
#  - the Windows build: nothing.
# Both kinds of test carry the label "fuzz"; the target lumo_fuzz builds all
# fuzz programs and nothing else.

set(LUMO_FUZZ_SEED 1 CACHE STRING "Seed of every fuzz run, fixed so that runs repeat")
set(LUMO_FUZZ_RUNS_SCALE 1 CACHE STRING "Factor on every target's run count")

if(NOT WIN32 AND NOT TARGET lumo_fuzz)
  add_custom_target(lumo_fuzz)
endif()

function(lumo_fuzz_target)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;CORPUS;RUNS" "SOURCES;LINK")
  if(NOT arg_NAME OR NOT arg_SOURCES OR NOT arg_CORPUS OR NOT arg_RUNS)
    message(FATAL_ERROR "lumo_fuzz_target needs NAME, SOURCES, CORPUS and RUNS")
  endif()
  get_filename_component(corpus ${arg_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})

  if(LUMO_FUZZ)
    set(program ${arg_NAME}_fuzz)
    add_executable(${program} ${arg_SOURCES})
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  else()
    set(program ${arg_NAME}_replay)
    add_executable(${program} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  endif()
  target_link_libraries(${program} PRIVATE ${arg_LINK})
  # FuzzBytes.h, the targets' input helper, and the tables the tests share.
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz ${PROJECT_SOURCE_DIR}/tests/common)
  add_dependencies(lumo_fuzz ${program})

  if(LUMO_FUZZ)
    math(EXPR runs "${arg_RUNS} * ${LUMO_FUZZ_RUNS_SCALE}")
    add_test(NAME ${program}
      COMMAND ${CMAKE_COMMAND}
              -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${arg_NAME} -DCORPUS=${corpus}
              -DRUNS=${runs} -DSEED=${LUMO_FUZZ_SEED} -DWORK=${CMAKE_BINARY_DIR}/fuzz-runs/${arg_NAME}
              -P ${PROJECT_SOURCE_DIR}/tests/fuzz/RunFuzzTarget.cmake)
  else()
    add_test(NAME ${program} COMMAND ${program} ${corpus})
  endif()
  set_tests_properties(${program} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
