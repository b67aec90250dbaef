# What the self-tests of the source checks share: a scratch copy of src/, a run of a check over it
# with its report on one line, and the lines a report must or must not hold.
# Included by a self-test run with -DSRC=<src folder> -DWORK=<scratch folder>; sets `copy`.
set(copy ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/ DESTINATION ${copy})

# Runs the check script beside this file over the copy, with any further -D arguments.
function(run_check script result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${copy} ${ARGN} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}") # the message wraps long lines
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${text}" PARENT_SCOPE)
endfunction()

function(expect_passes result text)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the unchanged copy of src/ fails the check: ${text}")
  endif()
endfunction()

function(expect_reported text)
  foreach(expected ${ARGN})
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the check's report lacks: ${expected}\nreport: ${text}")
    endif()
  endforeach()
endfunction()
