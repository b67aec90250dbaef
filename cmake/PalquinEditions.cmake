# The edition follows from the running executable's name, so every edition of the edition table
# gets the program under its own name.
set(PALQUIN_EDITION_NAMES TavikLink Quenlith KelvoLink KelvoConfig Worbel Tessop Brask KelvoKeys)

set(_palquin_edition_outputs "")
foreach(edition IN LISTS PALQUIN_EDITION_NAMES)
  list(APPEND _palquin_edition_outputs ${CMAKE_BINARY_DIR}/bin/${edition})
endforeach()

add_custom_command(
  OUTPUT ${_palquin_edition_outputs}
  DEPENDS Palquin
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Palquin> -DFOLDER=${CMAKE_BINARY_DIR}/bin
          "-DNAMES=${PALQUIN_EDITION_NAMES}" -P ${CMAKE_CURRENT_LIST_DIR}/PalquinEditionCopies.cmake
  COMMENT "Linking the program under the names of the other editions"
  VERBATIM)
add_custom_target(palquin_editions ALL DEPENDS ${_palquin_edition_outputs})
