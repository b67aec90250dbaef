# The layer check itself: a copy of src/ with planted includes against the order must fail, naming
# each file and include; the unchanged copy must pass.
# Use: cmake -DSRC=<src folder> -DLAYERS=<layers file> -DWORK=<scratch folder> -P TestCheckLayers.cmake
set(copy ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/ DESTINATION ${copy})

function(run_check result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${copy} -DLAYERS=${LAYERS} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}") # the message wraps long lines
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${text}" PARENT_SCOPE)
endfunction()

run_check(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the unchanged copy of src/ fails the check: ${text}")
endif()

# An upward include, a sibling include within one layer, and a folder missing from the list.
file(APPEND ${copy}/base/NumberTexts.cpp "#include \"mainwindow/frmMain.h\"\n")
file(WRITE ${copy}/editors/keys/KeyTexts.h "#pragma once\n")
file(WRITE ${copy}/editors/products/ProductTexts.cpp "#include \"editors/keys/KeyTexts.h\"\n")
file(WRITE ${copy}/unlisted/Thing.h "#pragma once\n")
run_check(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a copy with includes against the layer order")
endif()
foreach(expected
        "src/base/NumberTexts.cpp: includes \"mainwindow/frmMain.h\" of mainwindow/, a layer above base/"
        "src/editors/products/ProductTexts.cpp: includes \"editors/keys/KeyTexts.h\" of editors/keys/, a sibling folder of editors/products/ in one layer"
        "src/unlisted/Thing.h: its folder unlisted/ is not listed in the layers")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check's report lacks: ${expected}\nreport: ${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
