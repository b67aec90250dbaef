# The files shipped beside the program: the reference database, the workgroup file and the working
# database of every edition that names one, made by makedb from the text sources in data/ whenever
# one of them changes.
add_executable(makedb src/app/makedb.cpp)
target_link_libraries(makedb PRIVATE palquin_core)
set_target_properties(makedb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(PALQUIN_SHIPPED_SOURCES
  ${CMAKE_SOURCE_DIR}/data/base_v0.sql
  ${CMAKE_SOURCE_DIR}/data/dbUpdates.sql
  ${CMAKE_SOURCE_DIR}/data/settings.ini)
# The database files that the program's edition table names (a shipped-files test checks each one).
set(PALQUIN_WORKING_DATABASES Palquin.mdb Taviklink.mdb KelvoConfig.mdb)
set(PALQUIN_SHIPPED_FILES ${CMAKE_BINARY_DIR}/bin/dbUpdates.mdb ${CMAKE_BINARY_DIR}/bin/Kelvoran.mdw)
foreach(database IN LISTS PALQUIN_WORKING_DATABASES)
  list(APPEND PALQUIN_SHIPPED_FILES ${CMAKE_BINARY_DIR}/bin/${database})
endforeach()

add_custom_command(
  OUTPUT ${PALQUIN_SHIPPED_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:makedb> ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/bin
  DEPENDS makedb ${PALQUIN_SHIPPED_SOURCES}
  COMMENT "Making the shipped databases"
  VERBATIM)
add_custom_target(shipped_databases ALL DEPENDS ${PALQUIN_SHIPPED_FILES})
add_dependencies(Palquin shipped_databases)
