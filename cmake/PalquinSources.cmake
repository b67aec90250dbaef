# Splits src/ into the core and gui libraries by file name, so a new file needs no CMake edit.
include(${CMAKE_CURRENT_LIST_DIR}/PalquinFileKinds.cmake)

function(palquin_collect_sources core_var gui_var)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.ui
       ${CMAKE_SOURCE_DIR}/src/*.qrc)
  set(core "")
  set(gui "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${f})
    palquin_file_kind(${rel} kind)
    if(kind STREQUAL "gui")
      list(APPEND gui ${f})
    elseif(kind STREQUAL "core")
      list(APPEND core ${f})
    endif()
  endforeach()
  set(${core_var} ${core} PARENT_SCOPE)
  set(${gui_var} ${gui} PARENT_SCOPE)
endfunction()
