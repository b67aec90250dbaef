# Run by the palquin_editions target: gives PROGRAM each name of NAMES in FOLDER. A hard link keeps the
# name the program is started by (a symbolic link would resolve to the program's own name) without a copy
# of the executable per edition; a file system without hard links gets copies.
foreach(name IN LISTS NAMES)
  file(CREATE_LINK ${PROGRAM} ${FOLDER}/${name} COPY_ON_ERROR)
endforeach()
