# Fails when a file of SRC opens, at file level, a named namespace that is not its folder's, naming the
# file and the namespace. A file anywhere under src/<folder>/ opens `<folder>` or a namespace nested in it
# (`database::upgrade` in database/upgrade/, `editors::keys` in editors/keys/); inside it, nested
# namespaces are free, and so are anonymous namespaces. A block that only forward-declares classes
# (`namespace platform { class FlexGrid; }`) is free too. The folders that keep another name are in
# the table below, with the reason.
# Use: cmake -DSRC=<src folder> -P CheckNamespaces.cmake

# <folder>=<its namespace>: a namespace named like the folder would clash at global scope.
set(renamed
    "send=sending" # with POSIX ::send() of <sys/socket.h>
    "link=comms"   # with POSIX ::link() of <unistd.h>
)

# The value of `key` in a table of key=value rows, in the variable named by `out`.
function(table_value table key out)
  set(value "")
  foreach(row IN LISTS ${table})
    if(row MATCHES "^${key}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

get_filename_component(SRC ${SRC} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(bad "")
foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  if(folder STREQUAL rel)
    continue() # a file directly in src/
  endif()
  table_value(renamed ${folder} own)
  if(own STREQUAL "")
    set(own ${folder})
  endif()

  file(READ ${SRC}/${rel} text)
  # Comments, string and character literals can hold braces; forward declarations are free.
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)'" "' '" text "${text}")
  string(REGEX REPLACE "namespace[ \t\n]+[A-Za-z_:]+[ \t\n]*{([ \t\n]*(class|struct)[ \t\n]+[A-Za-z_]+[ \t\n]*;)+[ \t\n]*}"
                       "" text "${text}")
  string(REGEX MATCHALL "namespace[ \t\n]+[A-Za-z_:]+[ \t\n]*{|{|}" tokens "${text}")
  set(depth 0)
  foreach(token IN LISTS tokens)
    if(token STREQUAL "}")
      math(EXPR depth "${depth} - 1")
      continue()
    endif()
    if(depth EQUAL 0 AND token MATCHES "^namespace[ \t\n]+([A-Za-z_]+)(::[A-Za-z_:]+)?")
      set(name ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
      set(first ${CMAKE_MATCH_1})
      if(NOT first STREQUAL own)
        list(APPEND bad "src/${rel}: opens namespace ${name}, not ${own}")
      endif()
    endif()
    math(EXPR depth "${depth} + 1")
  endforeach()
endforeach()
if(bad)
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Namespaces that do not follow their folders:\n${text}")
endif()
