# Run by the palquin_editions target: copies PROGRAM into FOLDER under each name of NAMES.
foreach(name IN LISTS NAMES)
  file(COPY_FILE ${PROGRAM} ${FOLDER}/${name} ONLY_IF_DIFFERENT)
  file(CHMOD ${FOLDER}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()
