# Runs one libFuzzer program for a fixed number of inputs with a fixed seed,
# starting from the kept corpus; new inputs go to a scratch folder that is
# emptied first, so every run starts alike. Prints one line with the
# executions; on a failure the fuzzer's log and the input that failed.
#
# cmake -DPROGRAM=... -DNAME=... -DCORPUS=... -DRUNS=... -DSEED=... -DWORK=... -P RunFuzzTarget.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/scratch)
string(TIMESTAMP started "%s")
# Verbosity 0: no line per new input, only the run's figures and any report.
# The targets skip no input for its size: the memory limits stop a reader
# whose allocations follow a size from the input rather than its bytes.
execute_process(
  COMMAND ${PROGRAM} -runs=${RUNS} -seed=${SEED} -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -verbosity=0
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/scratch ${CORPUS}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
file(WRITE ${WORK}/fuzz.log "${log}")

string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" ignored "${log}")
set(executions "${CMAKE_MATCH_1}")
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
file(GLOB kept ${CORPUS}/*)
list(LENGTH kept kept_count)
file(GLOB found ${WORK}/scratch/*)
list(LENGTH found found_count)

if(NOT result EQUAL 0 OR executions STREQUAL "")
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message("${log}")
  message(FATAL_ERROR "${NAME}: the fuzzer failed (exit ${result}); failing input: ${artifacts}\n"
                      "Copy it into ${CORPUS} once the fault is mended.")
endif()
set(summary "${NAME}: ${executions} executions in ${seconds} s from ${kept_count} seeds; ${found_count} new inputs in the scratch folder")
file(WRITE ${WORK}/summary.txt "${summary}\n")
message("${summary}")
