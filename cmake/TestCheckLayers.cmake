# The layer check itself: a copy of src/ with planted includes against the order must fail, naming
# each file and include; the unchanged copy must pass.
# Use: cmake -DSRC=<src folder> -DLAYERS=<layers file> -DWORK=<scratch folder> -P TestCheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/CheckSelfTest.cmake)

run_check(CheckLayers.cmake result text -DLAYERS=${LAYERS})
expect_passes(${result} "${text}")

# An upward include, a sibling include within one layer, and a folder missing from the list.
file(APPEND ${copy}/base/NumberTexts.cpp "#include \"mainwindow/frmMain.h\"\n")
file(WRITE ${copy}/editors/keys/KeyTexts.h "#pragma once\n")
file(WRITE ${copy}/editors/products/ProductTexts.cpp "#include \"editors/keys/KeyTexts.h\"\n")
file(WRITE ${copy}/unlisted/Thing.h "#pragma once\n")
run_check(CheckLayers.cmake result text -DLAYERS=${LAYERS})
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a copy with includes against the layer order")
endif()
expect_reported("${text}"
  "src/base/NumberTexts.cpp: includes \"mainwindow/frmMain.h\" of mainwindow/, a layer above base/"
  "src/editors/products/ProductTexts.cpp: includes \"editors/keys/KeyTexts.h\" of editors/keys/, a sibling folder of editors/products/ in one layer"
  "src/unlisted/Thing.h: its folder unlisted/ is not listed in the layers")
file(REMOVE_RECURSE ${WORK})
