# The gate checks: every object linked into a program, read from the
# linker's own map of that program, so the list cannot drift from the build.

# lumo_link_map(TARGET): the linker writes TARGET's map into the folder it
# links in, where the map's relative paths start.
function(lumo_link_map target)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(folder ${CMAKE_BINARY_DIR})
  else()
    get_target_property(folder ${target} BINARY_DIR)
  endif()
  set(map ${folder}/${target}.map)
  target_link_options(${target} PRIVATE "LINKER:-Map=${map}")
  set_target_properties(${target} PROPERTIES LUMO_LINK_MAP ${map})
endfunction()

# lumo_gate_check(NAME test ROUTES family... ALLOW folder... PROGRAMS target...
#                 [ALLOW_CALL "source-regex=function-regex[=wrapper-regex]"...]):
# a test that fails when an object linked into one of the PROGRAMS, outside
# the gate's source folders (ALLOW), calls a function of the ROUTES families
# (tests/common/gate_routes.py). Each ALLOW_CALL lets one object call what
# it names: with a wrapper, only from that one function of the object, in
# the read-only form the wrapper fixes, any other call of the object in
# code the program never reaches (tests/common/gate_wrappers.py);
# without, from anywhere in the object and in any mode, for what has no
# such form. Say why beside it. The arguments are kept in
# <build>/gates/<test>.args, which the checks' own test reads too.
function(lumo_gate_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "ROUTES;ALLOW;PROGRAMS;ALLOW_CALL")
  string(REGEX REPLACE "nm$" "c++filt" cxxfilt ${CMAKE_NM})
  set(lines --nm ${CMAKE_NM} --objdump ${CMAKE_OBJDUMP} --cxxfilt ${cxxfilt} --source ${PROJECT_SOURCE_DIR}
            --compile-commands ${CMAKE_BINARY_DIR}/compile_commands.json)
  # The toolchain's own runtime and import libraries are the platform: what
  # our code calls in them is named among the routes instead.
  foreach(folder ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
    list(APPEND lines --platform ${folder})
  endforeach()
  foreach(family ${arg_ROUTES})
    list(APPEND lines --routes ${family})
  endforeach()
  foreach(folder ${arg_ALLOW})
    list(APPEND lines --allow ${folder})
  endforeach()
  foreach(call ${arg_ALLOW_CALL})
    list(APPEND lines --allow-call ${call})
  endforeach()
  foreach(program ${arg_PROGRAMS})
    list(APPEND lines --map $<TARGET_PROPERTY:${program},LUMO_LINK_MAP>)
  endforeach()
  list(JOIN lines "\n" content)
  set(args ${CMAKE_BINARY_DIR}/gates/${arg_NAME}.args)
  file(GENERATE OUTPUT ${args} CONTENT "${content}\n")
  add_test(NAME ${arg_NAME}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/common/check_import_gate.py @${args})
  set_tests_properties(${arg_NAME} PROPERTIES LABELS gate)
endfunction()
